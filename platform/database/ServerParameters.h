#pragma once
// The connection settings of a PostgreSQL server, read from the text a
// station keeps for it ("host=newsdb port=5432 user=news sslmode=require", the
// keys and quoting of libpq). Each value goes to the driver on its own; the
// database name is always given separately, so no user-chosen name is ever
// joined into a connection text. A password is refused: it belongs in
// PostgreSQL's password file (~/.pgpass) or service file, never in our
// settings or traces.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace database {

class ServerParameters {
public:
    // The settings of `text` (keys separated by blanks or ";"), or nothing
    // with `error` set on a syntax error, an unknown key, a password or a
    // value the driver would not pass on whole (holding a ";" or a NUL).
    static std::optional<ServerParameters> parse(const QString &text, QString *error = nullptr);

    QString host;
    int port = -1; // -1: the driver's default
    QString user;
    QString databaseName; // "dbname" when the text names one
    QList<QPair<QString, QString>> options; // the other keys, in order

    // The other keys as the driver's connect options, each value quoted.
    QString connectOptions() const;
    // The settings as text again, without the database name.
    QString toText() const;
    // The same with the database name ("dbname") when there is one.
    QString toTextWithDatabase() const;
    // The database used to reach the server itself (to test it, list, make
    // and drop databases): the one the text names, else "postgres", which
    // every server has.
    QString administrationDatabase() const;
};

} // namespace database
