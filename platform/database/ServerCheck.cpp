/*
 * Tries a connection to a PostgreSQL server through libpq and sorts the outcome into a
 * ServerAnswer. CheckServer passes the settings as keyword and value arrays, starts the connection
 * without blocking and lets WaitForConnection drive it against a deadline. On failure it takes
 * libpq's error text, draws the SQLSTATE code from it and has AnswerForCode judge that code
 * together with whether a password was lacking. The remaining functions work out the user name and
 * the password file line for the same settings.
 */
#include "ServerCheck.h"

#include "PersonCommandText.h"
#include "ServerWait.h"

#include <QByteArray>
#include <QDeadlineTimer>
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

} // namespace

QString TidyDriverText(const QString &text)
{
    return text.simplified();
}

QString EffectiveUser(const ServerParameters &server)
{
    // The order is the settings, then PGUSER, then the account of the effective user id; an empty
    // result means none of them gave a name.
    if (!server.user.isEmpty())
        return server.user;
    if (const QString fromEnvironment = qEnvironmentVariable("PGUSER"); !fromEnvironment.isEmpty())
        return fromEnvironment;
    if (const passwd *account = getpwuid(geteuid()); account && account->pw_name)
        return QString::fromLocal8Bit(account->pw_name);
    return {};
}

std::optional<QString> PasswordFileLine(const ServerParameters &server, QString *error)
{
    // A host that is a socket folder is "localhost" in the password file.
    const QString host =
        server.host.isEmpty() || server.host.startsWith(QLatin1Char('/')) ? QStringLiteral("localhost") : server.host;
    const int port = server.port > 0 ? server.port : kDefaultPort;
    // The asterisk stands for any database, and the empty last field is the password still to be
    // filled in. With no host and port 0, the fields are localhost, 5432, *, the user and nothing.
    return PasswordFileEntry({host, QString::number(port), QStringLiteral("*"), EffectiveUser(server), QString()},
                             error);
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
    // A connect_timeout among the options is left out, so that the one computed from
    // `timeoutSeconds` is the only one sent.
    for (const auto &[key, value] : server.options)
        if (key != kConnectTimeout)
            add(key, value);
    const int seconds = std::max(timeoutSeconds, kLeastTimeoutSeconds);
    add(kConnectTimeout, QString::number(seconds));
    // These arrays only point into `keys` and `values`, which must stay alive and unchanged until
    // libpq has been called. A null pointer marks the end of each.
    std::vector<const char *> keyPointers;
    std::vector<const char *> valuePointers;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        keyPointers.push_back(keys.at(i).constData());
        valuePointers.push_back(values.at(i).constData());
    }
    keyPointers.push_back(nullptr);
    valuePointers.push_back(nullptr);

    ServerCheck check;
    // The last argument 0 keeps libpq from expanding dbname, so a database name containing "=" is
    // taken as a name and not as a connection string.
    PGconn *connection = PQconnectStartParams(keyPointers.data(), valuePointers.data(), 0);
    // libpq returns null only when it cannot allocate the connection; other failures come as an
    // object with a bad status, which must still be finished.
    if (!connection) {
        check.reason = QStringLiteral("The PostgreSQL client library is out of memory");
        return check;
    }
    // The server's refusal then comes as its severity and SQLSTATE code
    // only, whatever language the server speaks.
    PQsetErrorVerbosity(connection, PQERRORS_SQLSTATE);
    const bool connected = WaitForConnection(connection, seconds);
    if (connected) {
        check.answer = ServerAnswer::Connected;
        PQfinish(connection);
        return check;
    }
    // The text, the code and the password state are all read before PQfinish, which frees the
    // connection they come from.
    check.reason = TidyDriverText(QString::fromUtf8(PQerrorMessage(connection)));
    check.sqlState = ConnectionSqlState(PQerrorMessage(connection));
    const bool needsPassword = PQconnectionNeedsPassword(connection) != 0;
    PQfinish(connection);
    check.answer = AnswerForCode(check.sqlState, needsPassword);
    check.noPassword = needsPassword;
    return check;
}

bool WaitForConnection(pg_conn *connection, int seconds)
{
    if (PQstatus(connection) == CONNECTION_BAD)
        return false;
    // One deadline covers all the rounds together. It is needed because libpq does not apply
    // connect_timeout to a connection driven by PQconnectPoll. A `seconds` of 1 is raised to 2.
    const QDeadlineTimer deadline(std::chrono::seconds(std::max(seconds, kLeastTimeoutSeconds)));
    // libpq asks for the first wait to be for writing, as if PQconnectPoll had already returned
    // that.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        // The socket is asked for anew in each round, since libpq may change it between polls, for
        // instance when it goes on to another address.
        if (WaitForSocket(PQsocket(connection), status == PGRES_POLLING_WRITING, deadline) == SocketWait::TimedOut)
            return false;
        status = PQconnectPoll(connection);
    }
    return status == PGRES_POLLING_OK && PQstatus(connection) == CONNECTION_OK;
}

QString ConnectionSqlState(const char *errorMessage)
{
    // libpq's terse form of a server's error: "<severity>:  <code>" on a line
    // of its own, after "connection to server ... failed: "; the last one is
    // the answer of the last server tried.
    static const QRegularExpression code(QStringLiteral("\\S+:  ([0-9A-Z]{5})\\s*(?:\\n|\\z)"));
    QString found;
    // Each match replaces the one before: a text with "FATAL:  57P03" and, on a later line,
    // "FATAL:  28P01" gives 28P01.
    for (const QRegularExpressionMatch &match : code.globalMatch(QString::fromUtf8(errorMessage)))
        found = match.captured(1);
    return found;
}

ServerAnswer AnswerForCode(const QString &sqlState, bool needsPassword)
{
    // The lacking password is tested first because libpq then stops by itself and there may be no
    // code; the empty code would otherwise be taken for Unreachable below. A code such as 28000
    // matches none of the tests and ends as Refused.
    if (needsPassword || sqlState == QLatin1String("28P01"))
        return ServerAnswer::PasswordRefused;
    // No answer of the server's own, a server shutting down or starting up,
    // or one that broke the exchange off.
    if (sqlState.isEmpty() || sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01") ||
        sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        return ServerAnswer::Unreachable;
    if (sqlState == QLatin1String("3D000"))
        return ServerAnswer::DatabaseMissing;
    return ServerAnswer::Refused;
}

} // namespace database
