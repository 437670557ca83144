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
    // Locked: a colleague locked the item after it was read.
    enum class Kind { None, Newer, Deleted, Locked };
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

// Inside the save's transaction: whether the row's `flags` column now holds
// `flag` (a lock set since the item was read, as the caller knows): Kind::
// Locked, naming who saved the row last (the lock is stored by a save), or
// Kind::None; nullopt when the query failed.
std::optional<SaveConflict> CheckLockFlag(database::Connection &connection, database::Identifier table,
                                          database::Identifier key, database::Identifier flags, int32_t flag,
                                          int32_t itemType, int32_t reference);

// The row's stamp now, read in the save's transaction after it wrote; 0 when
// it cannot be read.
int64_t ReadStamp(database::Connection &connection, database::Identifier table, database::Identifier key,
                  database::Identifier stamp, int32_t reference);

// The question the windows ask: "<user> saved this story at <time> after you
// opened it. Save your version over it?", or that it was deleted and that
// saving makes it again, or that it was locked and can be saved as a copy
// only. `item` is "story" or "bulletin".
QString Question(const SaveConflict &conflict, const QString &item);

// What came in between: "<user> saved (deleted) this story at <time> after
// you opened it."
QString Happened(const SaveConflict &conflict, const QString &item);

// "<user> locked this story at <time> after you opened it" (no stop).
QString LockedSentence(const SaveConflict &conflict, const QString &item);

// The title of a copy saved beside a colleague's: "<title> (copy)".
QString CopyTitle(const QString &title);

} // namespace SaveConflicts

} // namespace newscore
