#pragma once
// The databases of a PostgreSQL server as a whole: which ones there are,
// making and dropping one, and the command line an administrator types to
// make one by hand. Everything goes through the server's administration
// database (ServerParameters::administrationDatabase) with the settings'
// own role; names are always quoted, never joined into SQL as they are.
//
// Every database is made the same way: UTF-8 with the C.UTF-8 collation
// from template0, so text folds alike for every letter on every server.

#include "ServerParameters.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace database {

class Connection;

namespace ServerDatabases {

// A connection to the server's administration database; null, with `error`
// saying why in the program's words, when it does not open.
std::shared_ptr<Connection> OpenAdministration(const ServerParameters &server, QString *error);

// The databases the settings' role may connect to, templates left out,
// sorted; nothing, with `error` set, when the server cannot be asked.
std::optional<QStringList> List(const ServerParameters &server, QString *error);

// Makes the empty database, owned by `owner` when one is named (the
// settings' role must be a member of it) and else by the settings' role;
// false, with `error` giving the reason in the program's words and
// `sqlState` the server's code, when it cannot (the role may not create
// databases: 42501; it exists: 42P04; the owner is not there).
bool Create(const ServerParameters &server, const QString &name, QString *error, const QString &owner = {},
            QString *sqlState = nullptr);
// Drops the database if it is there, closing other sessions on it; what
// fails is not reported (it only undoes a half-made database).
void Drop(const ServerParameters &server, const QString &name);

// The `createdb` command that makes the database as Create does, for a
// server's administrator to run: host, port and user of the settings, each
// value quoted for a POSIX shell where it needs to be, "-O" with the owner
// when one is named; "", with `error` naming the field, when a value holds a
// control character.
QString CreateCommand(const ServerParameters &server, const QString &name, const QString &owner = {},
                      QString *error = nullptr);

} // namespace ServerDatabases
} // namespace database
