#pragma once
// Makes bulletin objects: new empty ones, and stored ones rebuilt from their
// [Bulletins] row and the [BulletinItems] rows of their running order; and
// hands the bulletin lists the rows they draw their lines from. Every object
// and row set handed out belongs to the caller; nothing is cached.
//
// A stored bulletin's running order holds full stories and audio items read
// afresh, and advert breaks; each carries its lock inside this bulletin, and
// a story the amendment it has here. A row whose story or audio item no
// longer exists, or whose item type is no story, audio item or advert break,
// is left out, so the running order closes up. A row without an item
// reference gives a new placeholder item that still carries the row's values.
//
// Dates are stored in UTC and handed out as local OLE dates; NULL leaves the
// new bulletin's value. The display rows are handed out raw, dates in UTC.

#include "StorageContext.h"

#include "database/Query.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace newscore {

class cNewsBulletin;

class BulletinReader {
public:
    using BulletinPtr = std::shared_ptr<cNewsBulletin>;

    explicit BulletinReader(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // A new, unsaved bulletin (Reference 0, category 0, not edited).
    static BulletinPtr NewBulletin();

    // The stored bulletin with its running order, not edited; null for a
    // reference of 0 or less, no open database or no such row. Throws
    // EngineError when a query fails, a column holds a value of the wrong
    // kind or out of range, or an item cannot be read.
    BulletinPtr Bulletin(int32_t reference) const;

    // [Reference], [Category], [Title], [Created], [LastModified], [Locked]
    // of the rows the caller's fragments choose: `where` and `order` without
    // their keywords (either may be empty), `values` bound to their "?"
    // marks in order. A query that fails is reported ("reading the Bulletins
    // for Display from the database", unless SilentMode) and gives nothing;
    // so does a missing connection.
    std::optional<database::Query> DisplayRows(const QString &where, const QString &order,
                                               const QVariantList &values) const;

    // The same columns of one bulletin, standing on its row; nothing for a
    // reference of 0 or less, no open database or no such row. Throws
    // EngineError when the query fails.
    std::optional<database::Query> DisplayRow(int32_t reference) const;

private:
    bool databaseOpen() const;
    // The [Bulletins] columns of the row the query stands on.
    static void fill(cNewsBulletin &bulletin, int32_t reference, const database::Query &row);
    void readRunningOrder(cNewsBulletin &bulletin) const;

    StorageContext m_context;
};

} // namespace newscore
