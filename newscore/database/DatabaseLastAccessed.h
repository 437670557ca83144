#pragma once
// Stamps when a news database was last used and by which program, in its
// description record, through a connection of its own (so it does not depend
// on the state of the news database connection).

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace ADO_DatabaseFunctions {

// `DBLocation` is the database's folder; `DBConnect` the server's settings
// without the database name (empty for a SQLite file); `DBName` the database
// name (for a file, ".sqlite" is appended unless it ends so). `When` is stored
// as a date by its own fields; `SubType` 0 or less names the main record
// (SubType NULL or 0), others that sub-record. True when the record was
// written; a missing database or connection that does not open gives false
// without a message, a failed update is reported (unless `Silent`).
bool UpdateDatabaseLastAccessed(const QString &DBLocation, const QString &DBConnect, const QString &DBName,
                                const QDateTime &When, const QString &Software, bool Silent, int32_t SubType);

} // namespace ADO_DatabaseFunctions
