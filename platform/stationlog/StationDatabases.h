#pragma once
// The station databases of the playout system at one place: the station
// databases' folder, and the playout server's settings (empty: SQLite files).
// Each station database has a folder of its own in the station databases'
// folder, named after the database; a SQLite database is the file
// "<name>.sqlite" in it, a server database the database of that name on the
// server. Listing walks the folders and reads each database's station name,
// so other databases on the same server never count.

#include <QList>
#include <QString>
#include <optional>

namespace stationlog {

// What is known of one station database.
struct StationDatabaseInfo {
    QString databaseName;
    QString stationName;
};

class StationDatabases {
public:
    StationDatabases(const QString &folder, const QString &connectText);

    // The station databases found, sorted by station name (then database
    // name, without regard to case); those that cannot be read are left out.
    QList<StationDatabaseInfo> DatabaseList() const;
    // The station database of that name (without regard to case); nothing
    // when it is not there or cannot be read.
    std::optional<StationDatabaseInfo> DatabaseInfo(const QString &name) const;

    // Makes a station database for the station: its folder, its SQLite file
    // or server database, its tables and its station row. Refuses a name
    // that cannot be a folder name and a database that already exists.
    // False, with LastError saying why and nothing left of it, when it fails.
    bool CreateDatabase(const QString &name, const QString &stationName);

    static bool IsValidDatabaseName(const QString &name);
    QString LastError() const { return m_lastError; }

private:
    std::optional<StationDatabaseInfo> read(const QString &name) const;
    bool fail(const QString &text);

    QString m_folder;
    QString m_connectText;
    QString m_lastError;
};

} // namespace stationlog
