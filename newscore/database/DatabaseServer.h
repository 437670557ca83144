#pragma once
// The news databases at one location: the folder that holds one folder per
// news database, and the server settings they share (empty: SQLite files).
// The database named N lives in the folder <location>/N.
//
// With SQLite files, counting and listing walk the sub-folders of the
// location and read each one's description through the catalogue. On a
// server they ask the server: its databases that carry a news database's
// description count (so the directory, the station databases and anything
// else on the server never do), and one that has no folder here yet gets
// its folder, so a second workstation finds the station's databases. Look-up
// and creation are the catalogue's.

#include "DatabaseInfo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace newscore {

// The kind of database the news program works with.
inline constexpr int32_t kNewsDatabaseKind = 20;
// The kind of the playout system's station databases.
inline constexpr int32_t kStationDatabaseKind = 22;

class DatabaseServer {
public:
    DatabaseServer(const QString &location, const QString &connectText);

    const QString &Location() const { return m_location; }
    const QString &ConnectText() const { return m_connectText; }

    // The folder of the database named `name`: <location>/<name>; "" for a
    // name that cannot be a folder name (empty, "." or "..", holding "/").
    QString DatabaseFolder(const QString &name) const;
    static bool IsValidDatabaseName(const QString &name);

    // The names of the news databases found at the location, sorted. On a
    // server that cannot be asked: none, with LastError saying why.
    QStringList ListDatabases() const;
    // How many there are; `onlyName` becomes the name when there is exactly one.
    int32_t CountDatabases(QString *onlyName = nullptr) const;
    // What is known of the named database; null when it does not exist.
    std::shared_ptr<DatabaseInfo> GetDatabaseInfo(const QString &name) const;
    // Creates the database in its folder; 0 on success, else an error number
    // with LastError saying why. `description` and `flags` are the callers'
    // and change nothing here; a station name already known (the set-up
    // names the station) is stored with it, so nobody is asked again.
    int32_t CreateDatabase(const QString &name, const QString &description = {}, int32_t flags = -1,
                           const QString &stationName = {});

    QString LastError() const { return m_lastError; }

private:
    QStringList listServerDatabases() const;

    QString m_location;
    QString m_connectText;
    mutable QString m_lastError;
};

} // namespace newscore
