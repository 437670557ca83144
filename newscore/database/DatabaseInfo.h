#pragma once
// What is known of one news database: where it is (folder, server settings,
// name), its file, station name and structure version, and which role its
// engine plays. The catalogue reads it; the news database object holds it
// while that database is open, and its close empties it, so whoever still
// holds it afterwards sees no database.

#include <QString>

namespace newscore {

class DatabaseInfo {
public:
    const QString &DatabaseLocation() const { return m_location; }
    void setDatabaseLocation(const QString &v) { m_location = v; }
    // The server's settings without the database name; empty for a SQLite file.
    const QString &ConnectText() const { return m_connectText; }
    void setConnectText(const QString &v) { m_connectText = v; }
    const QString &DatabaseName() const { return m_name; }
    void setDatabaseName(const QString &v) { m_name = v; }
    const QString &DatabaseFileName() const { return m_fileName; }
    void setDatabaseFileName(const QString &v) { m_fileName = v; }
    const QString &StationName() const { return m_stationName; }
    void setStationName(const QString &v) { m_stationName = v; }
    float Version() const { return m_version; }
    void setVersion(float v) { m_version = v; }
    bool IsSQLServer() const { return m_isSQLServer; }
    void setIsSQLServer(bool v) { m_isSQLServer = v; }

    // Empties every value but the database name.
    void Reset()
    {
        const QString name = m_name;
        *this = DatabaseInfo();
        m_name = name;
    }

private:
    QString m_location;
    QString m_connectText;
    QString m_name;
    QString m_fileName;
    QString m_stationName;
    float m_version = 0;
    bool m_isSQLServer = false;
};

} // namespace newscore
