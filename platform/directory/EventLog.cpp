/*
 * Writes and reads the directory's event table over a shared connection. Program start and end go
 * through WriteEntry, which adds the current user's name, to WriteEntryFor, where the one INSERT
 * is. Writing and reading each clear m_lastError first, so it describes the latest call only.
 * Times are stored and compared in UTC, and the overload taking local times converts them before
 * it queries.
 */
#include "EventLog.h"

#include "Directory.h"
#include "SystemAccount.h"
#include "store/DirectorySchema.h"

#include "database/Connection.h"
#include "services/Clock.h"

#include <QSysInfo>

namespace directory {

namespace E = schema::Events;
using database::Connection;

namespace {

// Shorter text passes unchanged; longer text loses its end, so "abcdef" cut to 4 is stored as
// "abcd".
QString cut(const QString &text, int32_t size)
{
    return text.left(size);
}

// The columns every statement names, in this order.
QString columns()
{
    // ReadEvents fetches values by position in this list, 0 for the entry number up to 10 for the
    // system event flag. Moving or inserting a column means renumbering there too.
    return QStringList{Connection::quote(E::EntryNumber), Connection::quote(E::EventTime),
                       Connection::quote(E::ApplicationCode), Connection::quote(E::ActionNumber),
                       Connection::quote(E::ActionText), Connection::quote(E::LoginName),
                       Connection::quote(E::ComputerName), Connection::quote(E::SystemLogin),
                       Connection::quote(E::Notes), Connection::quote(E::Result), Connection::quote(E::SystemEvent)}
        .join(QStringLiteral(", "));
}

} // namespace

EventLog::EventLog(std::shared_ptr<database::Connection> connection, const Directory *directory)
    : m_connection(std::move(connection)), m_directory(directory)
{
}

int32_t EventLog::WriteEntry(int32_t application, int32_t actionReference, const QString &action,
                             const QString &notes, int32_t success, int32_t flags)
{
    // Without a directory, or with nobody logged in, the entry is written with an empty login
    // name.
    const std::shared_ptr<DirectoryUser> user = m_directory ? m_directory->CurrentUser() : nullptr;
    return WriteEntryFor(user ? user->Name() : QString(), application, actionReference, action, notes, success,
                         flags);
}

int32_t EventLog::WriteEntryFor(const QString &loginName, int32_t application, int32_t actionReference,
                                const QString &action, const QString &notes, int32_t success, int32_t flags)
{
    m_lastError.clear();
    // The first arg call fills %1 to %10 and the second the two markers left, %11 and %12. The
    // values follow the column order from %2 to %11. RETURNING hands back the new number in the
    // same statement, so another program's insert cannot come between. Only the lowest bit of
    // `flags` marks a system event: 3 sets it, 2 does not.
    database::Query q = m_connection->query(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING %12")
            .arg(Connection::quote(E::Table), Connection::quote(E::EventTime), Connection::quote(E::ApplicationCode),
                 Connection::quote(E::ActionNumber), Connection::quote(E::ActionText), Connection::quote(E::LoginName),
                 Connection::quote(E::ComputerName), Connection::quote(E::SystemLogin), Connection::quote(E::Notes),
                 Connection::quote(E::Result))
            .arg(Connection::quote(E::SystemEvent), Connection::quote(E::EntryNumber)),
        {services::nowUtc(), application, actionReference, cut(action, schema::kEventActionSize),
         cut(loginName, schema::kLoginNameSize), cut(QSysInfo::machineHostName(), schema::kEventComputerSize),
         cut(SystemAccount::Current(), schema::kAccountSize), cut(notes, schema::kEventNotesSize),
         success == 1 ? 1 : success, (flags & 1) != 0});
    // A statement that succeeds but returns no row also counts as a failure, so 0 always comes
    // with an error text.
    if (!q.isOk() || !q.next()) {
        m_lastError = q.isOk() ? QStringLiteral("The event log gave no entry number") : q.error();
        return 0;
    }
    return q.value(0).toInt();
}

int32_t EventLog::LogProgramStart(int32_t application, const QString &productName)
{
    // The last two arguments are the result, 1 for success, and the flag bit that marks a system
    // event.
    return WriteEntry(application, kProgramStartAction, QStringLiteral("Program Started"), productName, 1, 1);
}

int32_t EventLog::LogProgramEnd(int32_t application, const QString &productName)
{
    return WriteEntry(application, kProgramEndAction, QStringLiteral("Program Ended"), productName, 1, 1);
}

bool EventLog::ReadEvents(const QDateTime &from, const QDateTime &to, int32_t application,
                          QList<DirectoryEvent> *events)
{
    m_lastError.clear();
    events->clear();
    // Both ends are inclusive: an event at exactly `to` is returned. A `from` later than `to`
    // matches nothing and still returns true with an empty list.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 <= ?")
                      .arg(columns(), Connection::quote(E::Table), Connection::quote(E::EventTime));
    QVariantList values{from, to};
    // Application 0 means every program here, while ReadActionList answers it with an empty list.
    // The value is appended last because its placeholder comes last in the statement.
    if (application != 0) {
        sql += QStringLiteral(" AND %1 = ?").arg(Connection::quote(E::ApplicationCode));
        values << application;
    }
    // Ordering by number rather than time keeps the sequence of entries even if a computer's clock
    // was set back between them.
    sql += QStringLiteral(" ORDER BY %1").arg(Connection::quote(E::EntryNumber));
    database::Query q = m_connection->query(sql, values);
    if (!q.isOk()) {
        m_lastError = q.error();
        return false;
    }
    while (q.next()) {
        DirectoryEvent e;
        e.EntryNumber = q.value(0).toInt();
        e.Time = q.dateValue(1);
        e.ApplicationCode = q.value(2).toInt();
        e.ActionNumber = q.value(3).toInt();
        e.ActionText = q.value(4).toString();
        e.LoginName = q.value(5).toString();
        e.ComputerName = q.value(6).toString();
        e.SystemLogin = q.value(7).toString();
        e.Notes = q.value(8).toString();
        e.Result = q.value(9).toInt();
        e.SystemEvent = q.value(10).toBool();
        events->append(e);
    }
    // The loop ends both after the last row and on a broken read; this tells them apart. Rows
    // already read stay in the list, so callers must check the result before using it.
    if (q.readFailed()) {
        m_lastError = q.error();
        return false;
    }
    return true;
}

bool EventLog::ReadEvents(const DateTimeRecord &from, const DateTimeRecord &to, int32_t application,
                          QList<DirectoryEvent> *events)
{
    // The column holds UTC, so the local bounds are converted first: 14:00 in a zone two hours
    // ahead of UTC searches from 12:00.
    return ReadEvents(LocalMomentOf(from).toUTC(), LocalMomentOf(to).toUTC(), application, events);
}

bool EventLog::ReadActionList(int32_t application, QList<DirectoryAction> *actions)
{
    m_lastError.clear();
    actions->clear();
    if (application == 0)
        return true;
    // DISTINCT works on the pair, so one action number logged with two texts gives two entries.
    // They are sorted by text, then by number.
    database::Query q = m_connection->query(
        QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %2, %1")
            .arg(Connection::quote(E::ActionNumber), Connection::quote(E::ActionText), Connection::quote(E::Table),
                 Connection::quote(E::ApplicationCode)),
        {application});
    if (!q.isOk()) {
        m_lastError = q.error();
        return false;
    }
    while (q.next())
        actions->append({q.value(0).toInt(), q.value(1).toString()});
    if (q.readFailed()) {
        m_lastError = q.error();
        return false;
    }
    return true;
}

} // namespace directory
