#pragma once
// Whether a PostgreSQL server can be used with the given settings, told
// apart as a station engineer needs it: the server could not be reached,
// it was reached but did not take the password (none in the password file,
// or a wrong one), it has no database of that name, it refused for another
// reason, or the connection was made. Each is told by the server's SQLSTATE
// code and libpq's own state, never by the server's words, which come in the
// server's language; the driver's text comes with it for the trace, on one
// line, without its runs of blanks.

#include "ServerParameters.h"

#include <QString>
#include <optional>

struct pg_conn;

namespace database {

enum class ServerAnswer {
    Connected,
    Unreachable,     // nothing answered (no server, wrong host or port, a firewall, the time-out)
    PasswordRefused, // the server asked for a password: none was found, or it was wrong
    DatabaseMissing, // the server has no database of that name
    Refused,         // the server answered with another refusal (no entry in its access rules, no rights)
};

struct ServerCheck {
    ServerAnswer answer = ServerAnswer::Unreachable;
    QString reason; // the driver's text; "" when connected
    QString sqlState; // the server's code for its refusal; "" when it gave none
    // Whether the server asked for a password and none was supplied (else
    // the password given was not accepted), for PasswordRefused.
    bool noPassword = false;
};

// Connects to `databaseName` on the server, waiting at most `timeoutSeconds`
// (at least 2, the driver's least) for it, and closes again.
ServerCheck CheckServer(const ServerParameters &server, const QString &databaseName, int timeoutSeconds);

// Waits for a connection begun by PQconnectStartParams, at most `seconds`
// (at least 2) whatever the server does; true when it is made.
bool WaitForConnection(pg_conn *connection, int seconds);

// The SQLSTATE code of the server's refusal in libpq's error text of a
// connection set to PQERRORS_SQLSTATE; "" when the server gave none.
QString ConnectionSqlState(const char *errorMessage);

// What a failed connection means: by the server's code, and by libpq's
// knowledge that the server asked for a password none was given for.
ServerAnswer AnswerForCode(const QString &sqlState, bool needsPassword);

// A driver's text on one line: every run of blanks and line ends one blank.
QString TidyDriverText(const QString &text);

// The login name the driver uses when the settings name no user: the
// account's own.
QString EffectiveUser(const ServerParameters &server);

// The line of PostgreSQL's password file (~/.pgpass) that gives the
// password for this server and user, the password itself left for the
// person to add: "host:port:*:user:"; nothing, with `error` set, when a
// field cannot be written there (PersonCommandText.h).
std::optional<QString> PasswordFileLine(const ServerParameters &server, QString *error = nullptr);

} // namespace database
