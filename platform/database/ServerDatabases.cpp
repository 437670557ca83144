/*
 * Lists, makes and drops the databases of a PostgreSQL server, and spells the command line that
 * makes one by hand. List, Create and Drop each get a connection from OpenAdministration and run
 * one statement on it. CreateCommand contacts no server: it builds text from the same encoding and
 * locale constants as Create, so both ways give the same kind of database. Failures come back as
 * the return value plus a text in `error`, except in Drop, which stays silent.
 */
#include "ServerDatabases.h"

#include "Connection.h"
#include "DatabaseConnection.h"
#include "ServerCheck.h"
#include "Dialect.h"
#include "PersonCommandText.h"


namespace database::ServerDatabases {

namespace {

constexpr char kEncoding[] = "UTF8";
constexpr char kLocale[] = "C.UTF-8";

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

std::shared_ptr<Connection> OpenAdministration(const ServerParameters &server, QString *error)
{
    QString driverText;
    std::shared_ptr<Connection> admin = Connection::openServer(server, server.administrationDatabase(), &driverText);
    if (admin)
        return admin;
    // The driver's failure carries no code: the server is asked again, so
    // that the reason is told by the server's code in the program's words.
    const ServerCheck check =
        CheckServer(server, server.administrationDatabase(), DatabaseConnection::kTestTimeoutSeconds);
    // The second attempt may connect where the first failed, for instance when the server has just
    // finished starting. There is then no server code to explain, and the driver's text from the
    // first attempt is the reason given.
    fail(error, check.answer == ServerAnswer::Connected
                    ? driverText
                    : ServerCheckText(server, server.administrationDatabase(), check));
    return nullptr;
}

std::optional<QStringList> List(const ServerParameters &server, QString *error)
{
    QString why;
    std::shared_ptr<Connection> admin = OpenAdministration(server, &why);
    if (!admin) {
        fail(error, why);
        return std::nullopt;
    }
    // template1 takes connections but is a template, so datallowconn alone would leave it in the
    // list.
    Query rows = admin->query(QStringLiteral("SELECT datname FROM pg_database WHERE datallowconn AND NOT "
                                             "datistemplate AND has_database_privilege(datname, 'CONNECT') "
                                             "ORDER BY datname"));
    if (!rows.isOk()) {
        fail(error, QStringLiteral("The PostgreSQL server %1 did not list its databases (code %2).")
                        .arg(ServerPlace(server), admin->lastErrorCode()));
        return std::nullopt;
    }
    QStringList names;
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

bool Create(const ServerParameters &server, const QString &name, QString *error, const QString &owner,
            QString *sqlState)
{
    // Cleared before connecting, so that no stale code is left for the caller when the
    // administration connection does not open.
    if (sqlState)
        sqlState->clear();
    QString why;
    std::shared_ptr<Connection> admin = OpenAdministration(server, &why);
    if (!admin)
        return fail(error, why);
    const QString ownedBy = owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + Dialect::quoteName(owner);
    // %4 follows the name directly because the owner clause brings its own leading blank or is
    // empty. One arg call fills in the values in a single pass, so a name holding "%2" is not
    // expanded again. PostgreSQL takes an encoding and locale that differ from the template's only
    // with template0.
    if (admin->exec(QStringLiteral("CREATE DATABASE %1%4 ENCODING '%2' LC_COLLATE '%3' LC_CTYPE '%3' TEMPLATE template0")
                        .arg(Dialect::quoteName(name), QLatin1String(kEncoding), QLatin1String(kLocale), ownedBy)))
        return true;
    const QString code = admin->lastErrorCode();
    if (sqlState)
        *sqlState = code;
    const QString place = ServerPlace(server);
    // Giving the database to another role needs membership of that role too.
    if (code == QLatin1String("42501") && !owner.isEmpty())
        return fail(error, QStringLiteral("user '%1' may not create databases on the PostgreSQL server %2, or may not "
                                          "give them to the role '%3' (it must be a member of that role).")
                               .arg(EffectiveUser(server), place, owner));
    if (code == QLatin1String("42501"))
        return fail(error, QStringLiteral("user '%1' may not create databases on the PostgreSQL server %2.")
                               .arg(EffectiveUser(server), place));
    if (code == QLatin1String("42P04"))
        return fail(error, QStringLiteral("the database '%1' already exists on the PostgreSQL server %2.").arg(name, place));
    // Without an owner in the statement the missing object cannot be that role, so the code falls
    // through to the general message.
    if (code == QLatin1String("42704") && !owner.isEmpty())
        return fail(error, QStringLiteral("there is no role '%1' on the PostgreSQL server %2 to own the database '%3'.")
                               .arg(owner, place, name));
    return fail(error, QStringLiteral("the PostgreSQL server %1 did not make the database '%2' (code %3).")
                           .arg(place, name, code));
}

void Drop(const ServerParameters &server, const QString &name)
{
    QString why;
    // PostgreSQL refuses to drop the database a session is connected to, so `name` must not be the
    // administration database; that refusal would go unnoticed here.
    if (std::shared_ptr<Connection> admin = OpenAdministration(server, &why))
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::quoteName(name)));
}

// Host "newsdb", port 5432, user "news" and name "archive" give: createdb -h newsdb -p 5432 -U
// news -E UTF8 -l C.UTF-8 -T template0 archive. Unset settings are left out, and createdb then
// uses its own defaults.
QString CreateCommand(const ServerParameters &server, const QString &name, const QString &owner, QString *error)
{
    QStringList words{QStringLiteral("createdb")};
    bool ok = true;
    // A refused value adds neither option nor word and leaves `ok` false for good, so a later good
    // value cannot hide it.
    const auto add = [&](const QString &option, const QString &value, const QString &field) {
        const std::optional<QString> word = ShellWord(value, field, error);
        ok = ok && word.has_value();
        if (word)
            words << option << *word;
    };
    if (!server.host.isEmpty())
        add(QStringLiteral("-h"), server.host, QStringLiteral("server's host"));
    if (server.port > 0)
        words << QStringLiteral("-p") << QString::number(server.port);
    if (!server.user.isEmpty())
        add(QStringLiteral("-U"), server.user, QStringLiteral("user name"));
    words << QStringLiteral("-E") << QLatin1String(kEncoding) << QStringLiteral("-l") << QLatin1String(kLocale)
          << QStringLiteral("-T") << QStringLiteral("template0");
    if (!owner.isEmpty())
        add(QStringLiteral("-O"), owner, QStringLiteral("owner"));
    // A name starting with "-" would be read as an option.
    if (name.startsWith(QLatin1Char('-')))
        words << QStringLiteral("--");
    // After an earlier refusal the name is checked without `error`, which keeps the message about
    // the earlier field.
    const std::optional<QString> database = ShellWord(name, QStringLiteral("database name"), ok ? error : nullptr);
    if (!ok || !database)
        return {};
    words << *database;
    return words.join(QLatin1Char(' '));
}

} // namespace database::ServerDatabases
