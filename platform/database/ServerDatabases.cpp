#include "ServerDatabases.h"

#include "Connection.h"
#include "Dialect.h"

#include <QRegularExpression>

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

// A word for a POSIX shell: as it is when it holds only harmless
// characters, else in single quotes (a quote inside closed and escaped).
QString shellWord(const QString &word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.,:/@%+=-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

std::shared_ptr<Connection> OpenAdministration(const ServerParameters &server, QString *error)
{
    return Connection::openServer(server, server.administrationDatabase(), error);
}

std::optional<QStringList> List(const ServerParameters &server, QString *error)
{
    QString why;
    std::shared_ptr<Connection> admin = OpenAdministration(server, &why);
    if (!admin) {
        fail(error, why);
        return std::nullopt;
    }
    Query rows = admin->query(QStringLiteral("SELECT datname FROM pg_database WHERE datallowconn AND NOT "
                                             "datistemplate AND has_database_privilege(datname, 'CONNECT') "
                                             "ORDER BY datname"));
    if (!rows.isOk()) {
        fail(error, admin->lastError());
        return std::nullopt;
    }
    QStringList names;
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

bool Create(const ServerParameters &server, const QString &name, QString *error, const QString &owner)
{
    QString why;
    std::shared_ptr<Connection> admin = OpenAdministration(server, &why);
    if (!admin)
        return fail(error, why);
    const QString ownedBy = owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + Dialect::quoteName(owner);
    if (!admin->exec(QStringLiteral("CREATE DATABASE %1%4 ENCODING '%2' LC_COLLATE '%3' LC_CTYPE '%3' TEMPLATE template0")
                         .arg(Dialect::quoteName(name), QLatin1String(kEncoding), QLatin1String(kLocale), ownedBy)))
        return fail(error, admin->lastError());
    return true;
}

void Drop(const ServerParameters &server, const QString &name)
{
    QString why;
    if (std::shared_ptr<Connection> admin = OpenAdministration(server, &why))
        admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Dialect::quoteName(name)));
}

QString CreateCommand(const ServerParameters &server, const QString &name, const QString &owner)
{
    QStringList words{QStringLiteral("createdb")};
    if (!server.host.isEmpty())
        words << QStringLiteral("-h") << shellWord(server.host);
    if (server.port > 0)
        words << QStringLiteral("-p") << QString::number(server.port);
    if (!server.user.isEmpty())
        words << QStringLiteral("-U") << shellWord(server.user);
    words << QStringLiteral("-E") << QLatin1String(kEncoding) << QStringLiteral("-l") << QLatin1String(kLocale)
          << QStringLiteral("-T") << QStringLiteral("template0");
    if (!owner.isEmpty())
        words << QStringLiteral("-O") << shellWord(owner);
    words
          // A name starting with "-" would be read as an option.
          << (name.startsWith(QLatin1Char('-')) ? QStringLiteral("-- ") : QString()) + shellWord(name);
    return words.join(QLatin1Char(' '));
}

} // namespace database::ServerDatabases
