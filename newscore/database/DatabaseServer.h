#pragma once
// The news databases at one location: the folder that holds one folder per
// news database, and the server settings they share (empty: SQLite files).
// The database named N lives in the folder <location>/N. Counting and
// listing walk the sub-folders of the location and read each one's
// DatabaseInfo through the catalogue, so other databases on the same server
// never count; look-up and creation are the catalogue's.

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

    // The names of the news databases found at the location, sorted.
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
    QString m_location;
    QString m_connectText;
    QString m_lastError;
};

} // namespace newscore
