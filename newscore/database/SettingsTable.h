#pragma once
// The [Settings] table store: database-wide settings and change stamps, one
// row per key ("Stories.ReadWordsPerMinute", "Settings.LastChanged"). A
// missing row means the default; writing the default deletes the row. Keys
// are trimmed and matched as the database compares text (without case).
// Values travel as bound values, and the write is an upsert, so no statement
// fails inside a transaction and, when two workstations write one new key at
// once, the later write wins.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace database {
class Connection;
}

namespace ADO_DatabaseFunctions {

// True when the connection's dialect plays the server role (PostgreSQL);
// false for the file-database role and for no connection.
bool IsSQLServerConnection(const database::Connection *connection);

// The stored value (a NULL column reads as a null QVariant, not the default),
// or the default when there is no row or the table cannot be read; an invalid
// QVariant (empty) without a connection or key.
QVariant ReadSettingFromTableADO(database::Connection *connection, const QString &itemName,
                                 const QVariant &defaultValue);

// 0 on success (and without a connection or key, writing nothing); the error
// number of a failed delete; -1 when the value could not be stored. Numbers
// are stored as their text; a null value is stored as NULL and never counts
// as the default.
int32_t WriteSettingToTableADO(database::Connection *connection, const QString &itemName, const QVariant &value,
                               const QVariant &defaultValue);

} // namespace ADO_DatabaseFunctions
