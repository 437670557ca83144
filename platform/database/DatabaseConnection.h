#pragma once
// The database connection of a playout profile or of its directory: whether
// it uses a PostgreSQL server (else the embedded SQLite database in its
// folder) and that server's settings (ServerParameters.h: host, port, user,
// the administration database and the driver's other keys; never a
// password, which comes from PostgreSQL's password or service file).
//
// It holds the settings as the text kept among the profile's locations,
// checks them, describes them without ever repeating a password, and tests
// them by connecting through the engine's dialect. Like the rest of this
// layer it shows nothing: a failed test answers False and keeps the reason.

#include "ServerCheck.h"
#include "ServerParameters.h"

#include <QString>
#include <optional>

namespace database {

class DatabaseConnection {
public:
    // The settings a new connection proposes: a server on this computer.
    static QString DefaultServerText() { return QStringLiteral("host=localhost"); }
    // How long the connection test waits for the server to answer.
    static constexpr int kTestTimeoutSeconds = 10;

    explicit DatabaseConnection(QString defaultText = DefaultServerText());
    // The connection a stored location text describes: a server when the
    // text is not empty, else the embedded database.
    static DatabaseConnection FromLocation(const QString &text);

    // Whether a PostgreSQL server is used.
    bool UseServer() const { return m_useServer; }
    void setUseServer(bool use) { m_useServer = use; }

    QString DefaultText() const { return m_defaultText; }
    // The whole settings text (the administration database included).
    QString CurrentText() const { return m_text; }
    void setCurrentText(const QString &text) { m_text = text.trimmed(); }
    // Where the server is: the settings without the database name; "" when
    // the settings cannot be read. Setting it keeps the database name.
    QString ServerText() const;
    void setServerText(const QString &text);

    // The settings read, or nothing with `error` set when they cannot be used.
    std::optional<ServerParameters> Parameters(QString *error = nullptr) const;
    // Whether the settings can be used: not empty and readable (so no
    // password either). Problem() says why not, "" when they can.
    bool IsValid() const { return Problem().isEmpty(); }
    QString Problem() const;
    // The settings for a person to read ("newsdb:5432 (database postgres,
    // user news)"); never a password, never the text of unusable settings.
    QString DisplayText() const;
    // What the profile keeps: the settings when a server is used, else "".
    QString LocationText() const { return m_useServer ? m_text : QString(); }

    // Connects to the server's administration database, waiting at most
    // `timeoutSeconds` (at least 2, libpq's least) for the server, and
    // closes again. False when the settings cannot be used or the server
    // cannot be used with them: LastAnswer tells which, and LastError says
    // it for a person, naming the server, what to do (for a password, the
    // line of the password file to add) and the driver's reason.
    bool TestConnection(int timeoutSeconds = kTestTimeoutSeconds);
    QString LastError() const { return m_lastError; }
    ServerAnswer LastAnswer() const { return m_lastAnswer; }

private:
    QString m_defaultText;
    QString m_text;
    bool m_useServer = false;
    QString m_lastError;
    ServerAnswer m_lastAnswer = ServerAnswer::Connected;
};

// What a check of the server means for a person, naming the server, the
// database asked for and what to do; "" when it connected.
QString ServerCheckText(const ServerParameters &server, const QString &databaseName, const ServerCheck &check);

// "host:port" of the settings, with the default host and port filled in.
QString ServerPlace(const ServerParameters &server);

} // namespace database
