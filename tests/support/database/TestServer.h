#pragma once
// The PostgreSQL server of the database tests, named by the environment
// variable NEWSROOM_TEST_PG (a libpq connection text such as
// "host=/var/run/postgresql dbname=postgres"; its database is the one used for
// administration). Test databases are copied from templates, each built once
// for the build that runs the tests and kept for the next test program;
// databases left behind by a test program that died are dropped.

#include "database/Connection.h"

#include <QString>
#include <functional>
#include <optional>

namespace testdb {

// What a template holds; `populate` runs once on the new template database.
struct TemplateSpec {
    QString kind; // letters and digits; "bare" when it holds nothing
    std::function<bool(database::Connection &, QString *error)> populate;
};

class TestServer {
public:
    static constexpr const char *kVariable = "NEWSROOM_TEST_PG";

    // The server of the environment; nothing when the variable is not set.
    // `error` says why a variable that is set could not be used.
    static std::optional<TestServer> fromEnvironment(QString *error);

    const database::ServerParameters &parameters() const { return m_server; }

    // A new database copied from the template (built first when needed);
    // its name, or "" with `error` set.
    QString createDatabase(const TemplateSpec &spec, QString *error) const;
    // The name of a database of this test program's own: the harness's
    // prefix, the process and the label (any characters). Every database a
    // test makes on the server carries it, so a test never meets a
    // database of the station or of another test program, and the databases
    // of a program that died are found and dropped.
    static QString uniqueName(const QString &label);
    static bool isOwnName(const QString &name);

    // A new empty database of the given name (any characters).
    bool createNamedDatabase(const QString &name, QString *error) const;
    bool dropDatabase(const QString &name, QString *error) const;

private:
    std::shared_ptr<database::Connection> admin(QString *error) const;
    QString ensureTemplate(database::Connection &admin, const TemplateSpec &spec, QString *error) const;
    void dropLeftovers(database::Connection &admin) const;

    database::ServerParameters m_server;
    QString m_adminDatabase;
};

} // namespace testdb
