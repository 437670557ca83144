#pragma once
// Whether a PostgreSQL server can be used with the given settings, told
// apart as a station engineer needs it: the server could not be reached,
// it was reached but did not take the password (none in the password file,
// or a wrong one), it has no database of that name, it refused for another
// reason, or the connection was made. The driver's own text comes with it,
// on one line, without its runs of blanks.

#include "ServerParameters.h"

#include <QString>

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
    // Whether the server asked for a password and none was supplied (else
    // the password given was not accepted), for PasswordRefused.
    bool noPassword = false;
};

// Connects to `databaseName` on the server, waiting at most `timeoutSeconds`
// (at least 2, the driver's least) for it, and closes again.
ServerCheck CheckServer(const ServerParameters &server, const QString &databaseName, int timeoutSeconds);

// A driver's text on one line: every run of blanks and line ends one blank.
QString TidyDriverText(const QString &text);

// The login name the driver uses when the settings name no user: the
// account's own.
QString EffectiveUser(const ServerParameters &server);

// The line of PostgreSQL's password file (~/.pgpass) that gives the
// password for this server and user, the password itself left for the
// person to add: "host:port:*:user:".
QString PasswordFileLine(const ServerParameters &server);

} // namespace database
