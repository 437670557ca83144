#pragma once
// The rows the story lists draw from: the list columns of [Stories] with the
// story's carts joined into one text by the database, so a whole list costs
// one query however many stories it shows. Every row set handed out belongs
// to the caller; nothing is cached.
//
// Columns of a row: Reference, Category, Priority, HasHighlightWords, Flags,
// Title, Created, LastModified (the stored values; dates in UTC, which the
// list converts itself) and HDReferences: the story's cart numbers in
// Position order joined with "," and no spaces, NULL for a story without
// carts.

#include "ListQuery.h"
#include "StorageContext.h"

#include "database/Identifier.h"
#include "database/Query.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
}

namespace newscore {

class StoryLists {
public:
    // The output column of the joined cart numbers; quote it with
    // database::Connection::quote in an outer condition or an order.
    static constexpr database::Identifier HDReferences{"HDReferences"};

    explicit StoryLists(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // The list rows chosen and ordered by the caller's fragments, each
    // without its keyword and each may be empty: `where` applies to the rows
    // of [Stories] (any of its columns), `outerWhere` to the output rows (the
    // output columns only, HDReferences among them), `order` comes last (the
    // output columns only when `outerWhere` is used). `values` are bound to
    // the "?" marks of the fragments in the order where, outerWhere, order.
    // A query that fails (or no connection) is reported ("reading the Stories
    // for Display from the database", unless SilentMode) and gives nothing.
    std::optional<database::Query> DisplayRows(const QString &where, const QString &order, const QString &outerWhere,
                                               const QVariantList &values) const;

    // The list rows the filter (of kind nitStory) chooses, in its order, read
    // from `source` as they arrive. A filter stories cannot take, a query
    // that fails (or no connection) is reported as above and gives nothing;
    // a reading cut short is reported and tells so (ListReading).
    std::optional<ListReading> DisplayRows(const ItemListFilter &filter, const ListSource &source) const;

    // The list row of one story, standing on it; nothing for a reference of
    // 0 or less, no open database or no such story. Throws EngineError when
    // the query fails.
    std::optional<database::Query> DisplayRow(int32_t reference) const;

    // The condition, for `outerWhere`, that a story has the cart among its
    // carts: whole comma-separated entries compare, so 123 does not match
    // 1234 or 5123. Appends the pattern to `values` for its one "?" mark.
    // The caller passes the cart number in the form the news database stores
    // (StoredCartNumber.h).
    static QString CartSearchCondition(const QString &cart, QVariantList &values);

    // The list statement, ending with the table name, in the engine's form.
    static QString ListStatement(const database::Connection &connection);

private:
    // The list statement completed by the clauses (see DisplayRows).
    static QString statement(const database::Connection &connection, const QString &where, const QString &order,
                             const QString &outerWhere);

    StorageContext m_context;
};

} // namespace newscore
