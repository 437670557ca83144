#pragma once
// The catalogue of news databases. A news database is one folder (its
// "Temp", "Logs" and "StoryFiles", and for the embedded default its SQLite
// file "<name>.sqlite") plus, for shared use, the PostgreSQL database of that
// name on the server its connection text describes (empty: the SQLite file).
// The catalogue finds a database and reads what is known of it, stores its
// station name and creates new ones.

#include "DatabaseInfo.h"

#include "database/DatabaseAddress.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace database {
class Connection;
}

namespace newscore::NewsDatabaseCatalogue {

// What a look-up found.
struct Entry {
    // What is known of the database; null when it does not exist or cannot
    // be read.
    std::shared_ptr<newscore::DatabaseInfo> info;
    // The open connection it was read through, while `info` is set.
    std::shared_ptr<database::Connection> connection;
    // Not 0 when no connection could be made (a server that refuses, a
    // connection text with a password): its number and text.
    int32_t errorNumber = 0;
    QString error;
};

// Finds the database: its folder must exist, and a SQLite file must be in
// it; then reads its main description record (version, station name) and
// the role of its engine.
Entry Find(const database::DatabaseAddress &address);
// What is known of the database; null when it does not exist or cannot be read.
std::shared_ptr<newscore::DatabaseInfo> ReadDatabaseInfo(const database::DatabaseAddress &address);

// Whether the database the server holds at the address is a news database:
// its main description record can be read (one connection, one query, with
// the settings' own role). The folder is not looked at.
bool IsServerNewsDatabase(const database::DatabaseAddress &address);
// Gives a news database the server holds its folder on this workstation:
// the folder, its working folders and its mark, when the folder has none.
// False, with `error` set, when it cannot be made or belongs to another
// database.
bool MakeServerDatabaseFolder(const database::DatabaseAddress &address, QString *error);

// Stores the station name in the main description record. False when the
// database cannot be reached or the write fails.
bool StoreStationName(const database::DatabaseAddress &address, const QString &stationName);

// Creates a news database: its folder and working folders, the SQLite file
// or the server database (UTF-8, case folding as everywhere), the whole
// structure and the main description record at the current version with the
// station name. Refuses a folder that belongs to another news database and
// a database that already exists. False, with `error` saying why and
// nothing left of the new database, when it fails.
bool CreateNewsDatabase(const database::DatabaseAddress &address, const QString &stationName, QString *error);

// The connection text with the value of any password replaced by asterisks.
QString MaskPasswords(const QString &connectText);

} // namespace newscore::NewsDatabaseCatalogue
