/*
 * Gives a login role the rights to read and write rows in PostgreSQL databases. grantStatements
 * builds one list of statements for both uses: GrantRowRights runs it over a connection in one
 * transaction, and Commands prints it as a psql script. The rights cover the tables and sequences
 * there now and, through default privileges, those made later.
 */
#include "WorkstationRole.h"

#include "Connection.h"
#include "Dialect.h"

namespace database::WorkstationRole {

namespace {

// The statements that give `role` the rows, for tables made later by the
// roles `makers` too; every name quoted, none joined in as it is.
QStringList grantStatements(const QString &role, const QStringList &makers)
{
    const QString grantee = Dialect::quoteName(role);
    QStringList statements{
        // Before PostgreSQL 15 everyone may make tables in "public".
        QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"),
        QStringLiteral("GRANT USAGE ON SCHEMA public TO %1").arg(grantee),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO %1").arg(grantee),
        QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO %1").arg(grantee),
    };
    for (const QString &maker : makers) {
        // PostgreSQL ties default privileges to the role that creates an object, so each maker
        // needs its own pair. The maker's name is already filled in here; the rest is joined with
        // +, as another arg() would replace a %1 inside that name.
        const QString forRole = QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE %1 IN SCHEMA public ")
                                    .arg(Dialect::quoteName(maker));
        statements << forRole + QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO ") + grantee
                   << forRole + QStringLiteral("GRANT USAGE, SELECT ON SEQUENCES TO ") + grantee;
    }
    return statements;
}

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool GrantRowRights(const ServerParameters &server, const QString &databaseName, const QString &role,
                    QString *error)
{
    QString why;
    std::shared_ptr<Connection> connection = Connection::openServer(server, databaseName, &why);
    if (!connection)
        return fail(error, why);
    Query makers = connection->query(QStringLiteral("SELECT pg_get_userbyid(datdba), current_user FROM pg_database "
                                                    "WHERE datname = current_database()"));
    if (!makers.isOk() || !makers.next())
        return fail(error, connection->lastError());
    QStringList makerNames{makers.value(0).toString()};
    // Connected as the owner, the list holds one name and yields six statements; connected as
    // another role, two names and eight.
    if (makers.value(1).toString() != makerNames.first())
        makerNames << makers.value(1).toString();
    if (!connection->beginTransaction())
        return fail(error, connection->lastError());
    for (const QString &statement : grantStatements(role, makerNames)) {
        if (!connection->exec(statement)) {
            // The reason is copied first, because the rollback is itself a call on the connection
            // and could replace it.
            const QString text = connection->lastError();
            connection->rollback();
            return fail(error, text);
        }
    }
    return connection->commit() || fail(error, connection->lastError());
}

QString Commands(const QString &role, const QString &owner, const QStringList &databaseNames)
{
    const QString name = Dialect::quoteName(role);
    QStringList lines{QStringLiteral("CREATE ROLE %1 LOGIN;").arg(name), QStringLiteral("\\password %1").arg(name)};
    for (const QString &database : databaseNames) {
        // Rights on a schema and its tables belong to one database, so the script connects to each
        // before granting.
        lines << QStringLiteral("\\connect %1").arg(Dialect::quoteName(database));
        for (const QString &statement : grantStatements(role, {owner}))
            lines << statement + QLatin1Char(';');
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace database::WorkstationRole
