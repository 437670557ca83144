#pragma once
// A save that would overwrite a colleague's: the change stamp (the
// LastModified column) an item's row had when the item was read, compared
// with the row's stamp inside the save's transaction, the row held there so
// that no other save comes in between. What came in between is told from the
// item's edit history: who saved (or deleted) it and when.
//
// Only a save that asks for the check makes it: the windows, where a person
// can answer the question. Programs without a person save as they always did.

#include "database/Identifier.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace database {
class Connection;
class Query;
} // namespace database

namespace newscore {

struct SaveConflict {
    enum class Kind { None, Newer, Deleted };
    Kind kind = Kind::None;
    // The login name behind the save or deletion that came in between, and
    // its time (local OLE date); empty and 0 when the history has none.
    QString savedBy;
    double savedAt = 0;
};

namespace SaveConflicts {

// The stamp of a row as an item keeps it: milliseconds since 1970 (UTC) of
// its LastModified, 0 for none.
int64_t StampOf(const QDateTime &stored);

// Inside the save's transaction: reads `column` of the row and holds it
// (PostgreSQL; SQLite's write transaction holds the whole file), so no other
// save comes in before this one's commit.
database::Query HoldRow(database::Connection &connection, database::Identifier table, database::Identifier key,
                        database::Identifier column, int32_t reference);

// Inside the save's transaction: holds the row (PostgreSQL; SQLite's write
// transaction holds the whole file) and compares its stamp with `expected`.
// Kind::None when they agree; nullopt when the query failed (the
// connection's lastError says why). `itemType` names the item in the edit
// history.
std::optional<SaveConflict> Check(database::Connection &connection, database::Identifier table,
                                  database::Identifier key, database::Identifier stamp, int32_t itemType,
                                  int32_t reference, int64_t expected);

// The row's stamp now, read in the save's transaction after it wrote; 0 when
// it cannot be read.
int64_t ReadStamp(database::Connection &connection, database::Identifier table, database::Identifier key,
                  database::Identifier stamp, int32_t reference);

// The question the windows ask: "<user> saved this story at <time> after you
// opened it. Save your version over it?", or that it was deleted and that
// saving makes it again. `item` is "story" or "bulletin".
QString Question(const SaveConflict &conflict, const QString &item);

} // namespace SaveConflicts

} // namespace newscore
