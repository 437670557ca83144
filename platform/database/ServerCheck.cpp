#include "ServerCheck.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

namespace database {

namespace {

constexpr int kLeastTimeoutSeconds = 2;
constexpr int kDefaultPort = 5432;
const QString kConnectTimeout = QStringLiteral("connect_timeout");

// A ":" or "\" inside a field of the password file is written with "\".
QString passwordFileField(const QString &value)
{
    QString field = value;
    field.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    field.replace(QLatin1Char(':'), QStringLiteral("\\:"));
    return field;
}

// Whether the text is the server's own answer (libpq puts the server's
// severity before it) rather than the driver's failure to reach it.
bool serverAnswered(const QString &text)
{
    static const QRegularExpression severity(QStringLiteral("\\b(FATAL|ERROR|PANIC):"));
    return severity.match(text).hasMatch();
}

} // namespace

QString TidyDriverText(const QString &text)
{
    return text.simplified();
}

QString EffectiveUser(const ServerParameters &server)
{
    if (!server.user.isEmpty())
        return server.user;
    if (const QString fromEnvironment = qEnvironmentVariable("PGUSER"); !fromEnvironment.isEmpty())
        return fromEnvironment;
    if (const passwd *account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return {};
}

QString PasswordFileLine(const ServerParameters &server)
{
    // A host that is a socket folder is "localhost" in the password file.
    const QString host =
        server.host.isEmpty() || server.host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : server.host;
    const int port = server.port > 0 ? server.port : kDefaultPort;
    return QStringLiteral("%1:%2:*:%3:").arg(passwordFileField(host)).arg(port).arg(passwordFileField(EffectiveUser(server)));
}

ServerCheck CheckServer(const ServerParameters &server, const QString &databaseName, int timeoutSeconds)
{
    // Every value travels on its own, as the driver's keyword and value.
    QList<QByteArray> keys;
    QList<QByteArray> values;
    const auto add = [&](const QString &key, const QString &value) {
        keys << key.toUtf8();
        values << value.toUtf8();
    };
    if (!server.host.isEmpty())
        add(QStringLiteral("host"), server.host);
    if (server.port > 0)
        add(QStringLiteral("port"), QString::number(server.port));
    if (!server.user.isEmpty())
        add(QStringLiteral("user"), server.user);
    add(QStringLiteral("dbname"), databaseName);
    for (const auto &[key, value] : server.options)
        if (key != kConnectTimeout)
            add(key, value);
    add(kConnectTimeout, QString::number(std::max(timeoutSeconds, kLeastTimeoutSeconds)));
    std::vector<const char *> keyPointers;
    std::vector<const char *> valuePointers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys.at(i).constData());
        valuePointers.push_back(values.at(i).constData());
    }
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);

    ServerCheck check;
    PGconn *connection = PQconnectdbParams(keyPointers.data(), valuePointers.data(), 0);
    if (!connection) {
        check.reason = QStringLiteral("The PostgreSQL client library is out of memory");
        return check;
    }
    if (PQstatus(connection) == CONNECTION_OK) {
        check.answer = ServerAnswer::Connected;
        PQfinish(connection);
        return check;
    }
    check.reason = TidyDriverText(QString::fromUtf8(PQerrorMessage(connection)));
    const bool needsPassword = PQconnectionNeedsPassword(connection) != 0;
    PQfinish(connection);

    if (needsPassword) {
        check.answer = ServerAnswer::PasswordRefused;
        check.noPassword = true;
    } else if (!serverAnswered(check.reason)) {
        check.answer = ServerAnswer::Unreachable;
    } else if (check.reason.contains(QStringLiteral("password authentication failed"))) {
        check.answer = ServerAnswer::PasswordRefused;
    } else if (check.reason.contains(QStringLiteral("database \"%1\" does not exist").arg(databaseName))) {
        check.answer = ServerAnswer::DatabaseMissing;
    } else {
        check.answer = ServerAnswer::Refused;
    }
    return check;
}

} // namespace database
