#include "DatabaseConnection.h"

#include "Connection.h"

#include <QStringList>
#include <algorithm>

namespace database {

namespace {

// libpq's own defaults, for showing where a connection goes.
constexpr int kDefaultPort = 5432;
const QString kDefaultHost = QStringLiteral("localhost");
// libpq takes a connection time-out below 2 seconds as 2.
constexpr int kLeastTimeoutSeconds = 2;
const QString kConnectTimeout = QStringLiteral("connect_timeout");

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

bool DatabaseConnection::TestConnection(int timeoutSeconds)
{
    m_lastError.clear();
    QString why;
    auto server = Parameters(&why);
    if (!server) {
        m_lastError = QStringLiteral("The server settings cannot be used: ") + why;
        return false;
    }
    // The test's own time-out replaces any of the settings'.
    server->options.erase(std::remove_if(server->options.begin(), server->options.end(),
                                         [](const auto &option) { return option.first == kConnectTimeout; }),
                          server->options.end());
    server->options.append({kConnectTimeout, QString::number(std::max(timeoutSeconds, kLeastTimeoutSeconds))});
    const std::shared_ptr<Connection> connection =
        Connection::openServer(*server, server->administrationDatabase(), &why);
    if (!connection) {
        m_lastError = QStringLiteral("The PostgreSQL server %1 could not be reached: %2")
                          .arg(ServerPlace(*server), why.trimmed());
        return false;
    }
    connection->close();
    return true;
}

} // namespace database
