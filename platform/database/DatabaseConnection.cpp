#include "DatabaseConnection.h"

#include <QStringList>

namespace database {

namespace {

// libpq's own defaults, for showing where a connection goes.
constexpr int kDefaultPort = 5432;
const QString kDefaultHost = QStringLiteral("localhost");

} // namespace

QString ServerPlace(const ServerParameters &server)
{
    const QString host = server.host.isEmpty() ? kDefaultHost : server.host;
    return host + QLatin1Char(':') + QString::number(server.port > 0 ? server.port : kDefaultPort);
}

DatabaseConnection::DatabaseConnection(QString defaultText) : m_defaultText(std::move(defaultText)) {}

DatabaseConnection DatabaseConnection::FromLocation(const QString &text)
{
    DatabaseConnection connection;
    connection.setCurrentText(text);
    connection.setUseServer(!connection.CurrentText().isEmpty());
    return connection;
}

std::optional<ServerParameters> DatabaseConnection::Parameters(QString *error) const
{
    if (m_text.isEmpty()) {
        if (error)
            *error = QStringLiteral("No PostgreSQL server has been configured");
        return std::nullopt;
    }
    return ServerParameters::parse(m_text, error);
}

QString DatabaseConnection::Problem() const
{
    QString why;
    return Parameters(&why) ? QString() : why;
}

QString DatabaseConnection::ServerText() const
{
    const auto server = Parameters();
    return server ? server->toText() : QString();
}

void DatabaseConnection::setServerText(const QString &text)
{
    auto server = ServerParameters::parse(text);
    if (!server) {
        // Unusable settings stay unusable; they are never shown.
        setCurrentText(text);
        return;
    }
    const auto current = Parameters();
    server->databaseName = current ? current->databaseName : QString();
    m_text = server->toTextWithDatabase();
}

QString DatabaseConnection::DisplayText() const
{
    const auto server = Parameters();
    if (!server)
        return QStringLiteral("(server settings that cannot be used)");
    QStringList details;
    if (!server->databaseName.isEmpty())
        details << QStringLiteral("database ") + server->databaseName;
    if (!server->user.isEmpty())
        details << QStringLiteral("user ") + server->user;
    for (const auto &[key, value] : server->options)
        details << key + QLatin1Char('=') + value;
    const QString place = ServerPlace(*server);
    return details.isEmpty() ? place : place + QStringLiteral(" (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString ServerCheckText(const ServerParameters &server, const QString &databaseName, const ServerCheck &check)
{
    const QString place = ServerPlace(server);
    switch (check.answer) {
    case ServerAnswer::Connected:
        return {};
    case ServerAnswer::Unreachable:
        if (check.sqlState.startsWith(QLatin1String("57P")))
            return QStringLiteral("The PostgreSQL server %1 is starting up or shutting down; try again in a moment.")
                .arg(place);
        if (!check.sqlState.isEmpty())
            return QStringLiteral("The PostgreSQL server %1 could not be reached: it broke the connection off (code "
                                  "%2).")
                .arg(place, check.sqlState);
        // No answer of the server's own: libpq's account of the network.
        return QStringLiteral("The PostgreSQL server %1 could not be reached: %2").arg(place, check.reason);
    case ServerAnswer::PasswordRefused: {
        QString why;
        const std::optional<QString> line = PasswordFileLine(server, &why);
        return (check.noPassword
                    ? QStringLiteral("The PostgreSQL server %1 was reached, but it asks for the password of user "
                                     "'%2' and none was found.")
                    : QStringLiteral("The PostgreSQL server %1 was reached, but it did not accept the password of "
                                     "user '%2'."))
                   .arg(place, EffectiveUser(server)) +
               QStringLiteral("\n\nPut the password in the password file ~/.pgpass of this computer's account "
                              "(readable by you only: chmod 600 ~/.pgpass), as this line followed by the "
                              "password:\n\n") +
               (line ? *line : why);
    }
    case ServerAnswer::DatabaseMissing:
        return QStringLiteral("The PostgreSQL server %1 was reached, but it has no database '%2'.")
            .arg(place, databaseName);
    case ServerAnswer::Refused:
        break;
    }
    if (check.sqlState == QLatin1String("28000"))
        return QStringLiteral("The PostgreSQL server %1 was reached, but it does not let user '%2' in from this "
                              "computer: the user does not exist there, or the server's access rules (pg_hba.conf) "
                              "have no entry for it.")
            .arg(place, EffectiveUser(server));
    if (check.sqlState == QLatin1String("42501"))
        return QStringLiteral("The PostgreSQL server %1 was reached, but user '%2' may not connect to database '%3'.")
            .arg(place, EffectiveUser(server), databaseName);
    if (check.sqlState == QLatin1String("53300"))
        return QStringLiteral("The PostgreSQL server %1 was reached, but it takes no more connections at the moment; "
                              "try again in a moment.")
            .arg(place);
    return QStringLiteral("The PostgreSQL server %1 was reached, but it refused the connection (code %2).")
        .arg(place, check.sqlState);
}

bool DatabaseConnection::TestConnection(int timeoutSeconds)
{
    m_lastError.clear();
    m_lastAnswer = ServerAnswer::Connected;
    QString why;
    const auto server = Parameters(&why);
    if (!server) {
        m_lastAnswer = ServerAnswer::Refused;
        m_lastError = QStringLiteral("The server settings cannot be used: ") + why;
        return false;
    }
    const QString database = server->administrationDatabase();
    const ServerCheck check = CheckServer(*server, database, timeoutSeconds);
    m_lastAnswer = check.answer;
    if (check.answer == ServerAnswer::Connected)
        return true;
    m_lastError = ServerCheckText(*server, database, check);
    if (check.answer == ServerAnswer::DatabaseMissing)
        m_lastError += QStringLiteral(" The Database box names the database used to reach the server (\"postgres\" "
                                      "when it is empty), not the news database.");
    return false;
}

} // namespace database
