#pragma once
// The directory's event log: the actions of the station's programs, with the
// user logged in, the computer and the operating-system account, and the
// start and end of each program as system events. Values go to the database
// as bound values; texts are cut to their stored sizes.

#include "DateTimeRecord.h"
#include "DirectoryEvent.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace directory {

class Directory;

// One action a program has logged: its number and its text.
struct DirectoryAction {
    int32_t Number = 0;
    QString Text;
    bool operator==(const DirectoryAction &) const = default;
};

// The action numbers of the programs' own system events.
inline constexpr int32_t kProgramStartAction = 1;
inline constexpr int32_t kProgramEndAction = 2;

// The directory's own entries (application 1): who tried to log in and
// failed, and every change of a login, a password or a right, with each
// change the directory refused. The entry's login name is who did it (for a
// failed login, the name tried); none for the system.
inline constexpr int32_t kLoginFailedAction = 10;
inline constexpr int32_t kPasswordChangedAction = 11;
inline constexpr int32_t kLoginChangedAction = 12;
inline constexpr int32_t kRightsChangedAction = 13;
inline constexpr int32_t kUserCreatedAction = 14;
inline constexpr int32_t kUserDeletedAction = 15;
inline constexpr int32_t kChangeRefusedAction = 16;

class EventLog {
public:
    EventLog(std::shared_ptr<database::Connection> connection, const Directory *directory);

    // Writes an entry for the current user (none: an empty login name):
    // application, action reference, action, notes, success (1 or 0) and
    // flags (1: a system event). Answers the new entry's number, 0 when it
    // was not written (LastError).
    int32_t WriteEntry(int32_t application, int32_t actionReference, const QString &action,
                       const QString &notes, int32_t success, int32_t flags = 0);
    // The same under another login name than the current user's (a failed
    // login: the name tried, cut to its stored size).
    int32_t WriteEntryFor(const QString &loginName, int32_t application, int32_t actionReference,
                          const QString &action, const QString &notes, int32_t success, int32_t flags = 0);
    // The start and end of a program, as system events.
    int32_t LogProgramStart(int32_t application, const QString &productName);
    int32_t LogProgramEnd(int32_t application, const QString &productName);

    // The entries from `from` to `to` (both included) of one application,
    // 0 for all, oldest first; false when they could not be read.
    bool ReadEvents(const QDateTime &from, const QDateTime &to, int32_t application,
                    QList<DirectoryEvent> *events);
    // The same for two local records (the start and end of the span).
    bool ReadEvents(const DateTimeRecord &from, const DateTimeRecord &to, int32_t application,
                    QList<DirectoryEvent> *events);
    // The actions the application's entries carry, each number and text
    // once, by text. Action numbers belong to one program, so application 0
    // has none. False when they could not be read.
    bool ReadActionList(int32_t application, QList<DirectoryAction> *actions);

    QString LastError() const { return m_lastError; }

private:
    std::shared_ptr<database::Connection> m_connection;
    const Directory *m_directory;
    QString m_lastError;
};

} // namespace directory
