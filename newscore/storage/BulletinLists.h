#pragma once
// The rows the bulletin lists draw from: [Reference], [Category], [Title],
// [Created], [LastModified] (stored values, dates in UTC, which the list
// converts itself) and [Locked] of [Bulletins], chosen by a list filter.
// Every reading handed out belongs to the caller; nothing is cached.

#include "ListQuery.h"
#include "StorageContext.h"

#include <QString>
#include <optional>

namespace newscore {

class BulletinLists {
public:
    explicit BulletinLists(StorageContext context)
        : m_context(std::move(context))
    {
    }

    // The rows the filter (of kind nitBulletin) chooses, in its order, read
    // from `source` as they arrive. A filter bulletins cannot take, a query
    // that fails (or no connection) is reported ("reading the Bulletins for
    // Display from the database", unless SilentMode) and gives nothing; a
    // reading cut short is reported and tells so (ListReading).
    std::optional<ListReading> DisplayRows(const ItemListFilter &filter, const ListSource &source) const;

    // The list statement, ending with the table name.
    static QString ListStatement();

private:
    StorageContext m_context;
};

} // namespace newscore
