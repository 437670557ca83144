#pragma once
// The role a station's workstations log in with on a PostgreSQL server: it
// reads and writes the rows of the databases, and may neither change their
// schema nor give rights to anyone. The databases belong to another role
// (the owner), which makes and upgrades their tables; what the workstations
// may do is given here, by the owner or the server's superuser.

#include "ServerParameters.h"

#include <QString>
#include <QStringList>

namespace database::WorkstationRole {

// In the database `databaseName` of the server, as the settings' role:
// nobody but its owner may make objects in its schema any more, and `role`
// may use the schema, read and write the rows of every table and use every
// sequence there now, and those the database's owner or the settings' role
// make later. False, with `error` holding the server's reason, when the
// server refuses (the role is not there, the settings' role is neither the
// owner nor a member of it); nothing is given then.
bool GrantRowRights(const ServerParameters &server, const QString &databaseName, const QString &role,
                    QString *error);

// What an administrator runs in psql, as the server's superuser, to make
// the role (its password asked for by psql, never written here) and give
// it the rows of each database as GrantRowRights does.
QString Commands(const QString &role, const QString &owner, const QStringList &databaseNames);

} // namespace database::WorkstationRole
