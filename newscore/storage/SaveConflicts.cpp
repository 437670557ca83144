/*
 * Detects, inside a save's transaction, that an item's row was changed, deleted or locked since it
 * was read, and words the question put to the user. Check and CheckLockFlag read the row through
 * HoldRow, so on PostgreSQL it stays locked until the transaction ends, and on a conflict they
 * fill in who and when from the edit history. The resulting SaveConflict then goes to Question,
 * which picks the sentence by its kind. After a save has written, ReadStamp gives the row's stamp
 * in the form Check compares with.
 */
#include "SaveConflicts.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"
#include "utility/DateUtility.h"
#include "utility/DayAndTime.h"
#include "utility/UtilityObjects.h"

namespace newscore::SaveConflicts {

namespace E = schema::EditHistory;
using database::Connection;
using database::Identifier;

namespace {

// The last line of the item's history: who and when.
void describe(Connection &connection, int32_t itemType, int32_t reference, SaveConflict &conflict)
{
    // The newest line is the one with the highest history Reference, not the latest date.
    database::Query last =
        connection.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? ORDER BY %6 DESC LIMIT 1")
                             .arg(Connection::quote(E::LoginName), Connection::quote(E::ActionDate),
                                  Connection::quote(E::Table), Connection::quote(E::ItemType),
                                  Connection::quote(E::ItemReference), Connection::quote(E::Reference)),
                         {itemType, reference});
    // Without a history line the conflict still stands: savedBy stays empty and savedAt 0, and the
    // sentences fall back to "Another user" and leave out the time.
    if (!last.isOk() || !last.next())
        return;
    conflict.savedBy = last.value(0).toString();
    const QDateTime when = last.dateValue(1);
    if (when.isValid())
        conflict.savedAt = ql::dateUtility().UtcToLocal(ql::dateTimeToUtcOle(when));
}

} // namespace

// An invalid date gives 0; one and a half seconds after the start of 1970 (UTC) gives 1500.
int64_t StampOf(const QDateTime &stored)
{
    return stored.isValid() ? stored.toMSecsSinceEpoch() : 0;
}

database::Query HoldRow(Connection &connection, Identifier table, Identifier key, Identifier column,
                        int32_t reference)
{
    // SQLite's grammar has no FOR UPDATE, so the clause is added for PostgreSQL only.
    const QString hold =
        connection.engine() == database::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
    return connection.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                    .arg(Connection::quote(column), Connection::quote(table), Connection::quote(key)) +
                                hold,
                            {reference});
}

// The stamps are compared for equality, not order: with 1500 expected, a stored 1500 gives
// Kind::None, while 2500 and 900 both give Kind::Newer.
std::optional<SaveConflict> Check(Connection &connection, Identifier table, Identifier key, Identifier stamp,
                                  int32_t itemType, int32_t reference, int64_t expected)
{
    database::Query row = HoldRow(connection, table, key, stamp, reference);
    if (!row.isOk())
        return std::nullopt;
    SaveConflict conflict;
    if (!row.next()) {
        // No row can also mean that the reading broke off; taking that for a deletion would offer
        // to make the item again while it may still exist.
        if (row.readFailed())
            return std::nullopt;
        conflict.kind = SaveConflict::Kind::Deleted;
    } else if (StampOf(row.dateValue(0)) != expected) {
        conflict.kind = SaveConflict::Kind::Newer;
    } else {
        return conflict;
    }
    describe(connection, itemType, reference, conflict);
    return conflict;
}

std::optional<SaveConflict> CheckLockFlag(Connection &connection, Identifier table, Identifier key, Identifier flags,
                                          int32_t flag, int32_t itemType, int32_t reference)
{
    // Held, so no lock comes in between this check and the save's commit.
    database::Query row = HoldRow(connection, table, key, flags, reference);
    if (!row.isOk())
        return std::nullopt;
    SaveConflict conflict;
    // A row that is gone carries no lock and gives Kind::None here; telling a deletion is left to
    // Check.
    if (!row.next())
        return row.readFailed() ? std::nullopt : std::optional<SaveConflict>(conflict);
    // Only the bit of `flag` counts: with flag 4, a stored 6 is locked and a stored 3 is not.
    if ((row.value(0).toInt() & flag) == 0)
        return conflict;
    conflict.kind = SaveConflict::Kind::Locked;
    describe(connection, itemType, reference, conflict);
    return conflict;
}

int64_t ReadStamp(Connection &connection, Identifier table, Identifier key, Identifier stamp, int32_t reference)
{
    database::Query row = connection.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(Connection::quote(stamp), Connection::quote(table), Connection::quote(key)),
        {reference});
    // A failed query, a missing row and an invalid date all give 0. Passed to Check later as the
    // expected stamp, 0 differs from that of a row with a later date than 1970 and so raises the
    // question.
    return row.isOk() && row.next() ? StampOf(row.dateValue(0)) : 0;
}

QString LockedSentence(const SaveConflict &conflict, const QString &item)
{
    const QString who = conflict.savedBy.trimmed().isEmpty() ? QStringLiteral("Another user") : conflict.savedBy;
    if (conflict.savedAt <= 0)
        return QStringLiteral("%1 locked this %2 after you opened it").arg(who, item);
    return QStringLiteral("%1 locked this %2 at %3 after you opened it")
        .arg(who, item, ql::oleToDateTime(conflict.savedAt).toString(QStringLiteral("HH:mm:ss")));
}

// Only Deleted changes the verb; other kinds read "saved", which is why Question sends Locked to
// LockedSentence before it gets here.
QString Happened(const SaveConflict &conflict, const QString &item)
{
    const QString who = conflict.savedBy.trimmed().isEmpty() ? QStringLiteral("Another user") : conflict.savedBy;
    const QString when = conflict.savedAt > 0
                             ? ql::oleToDateTime(conflict.savedAt).toString(QStringLiteral("HH:mm:ss"))
                             : QString();
    const QString done = conflict.kind == SaveConflict::Kind::Deleted ? QStringLiteral("deleted") : QStringLiteral("saved");
    // The texts go into one arg() call, which fills the places in a single pass, so a "%1" inside
    // a login name is left as it is.
    return when.isEmpty() ? QStringLiteral("%1 %2 this %3 after you opened it.").arg(who, done, item)
                          : QStringLiteral("%1 %2 this %3 at %4 after you opened it.").arg(who, done, item, when);
}

QString Question(const SaveConflict &conflict, const QString &item)
{
    if (conflict.kind == SaveConflict::Kind::Locked)
        return LockedSentence(conflict, item) +
               QStringLiteral(", so your version cannot be saved over it. Save your version as a copy?");
    // The arg() here belongs to the second literal alone and does not touch the sentence from
    // Happened.
    if (conflict.kind == SaveConflict::Kind::Deleted)
        return Happened(conflict, item) +
               QStringLiteral(" Saving makes it again as a new %1. Save your version?").arg(item);
    return Happened(conflict, item) + QStringLiteral(" Save your version over it?");
}

QString CopyTitle(const QString &title)
{
    return title + QStringLiteral(" (copy)");
}

} // namespace newscore::SaveConflicts
