// The workstations' role on the tests' PostgreSQL server, in a database of
// the test's own owned by a role of its own: after the rows are given it
// reads and writes the rows of tables made before and after, and every
// change of the schema or of rights is refused with SQLSTATE 42501.

#include "database/Connection.h"
#include "database/Dialect.h"
#include "database/ServerDatabases.h"
#include "database/WorkstationRole.h"

#include "TestServer.h"

#include <gtest/gtest.h>

namespace {

using database::Connection;
using database::Query;

// Creates two login-less roles on the tests' server, an owner and a desk, and has the owner make
// tables on both sides of the granting of row rights. The desk then has to manage rows in both
// tables and fail at changes to the schema. A second test checks only the text of the commands an
// administrator would run. SetUp makes the roles and TearDown removes them, so both tests need the
// server.
class WorkstationRoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        m_server = testdb::TestServer::fromEnvironment(&error);
        // No server with an empty error means the variable is not set, and the test is skipped; no
        // server with an error text is a failure.
        ASSERT_TRUE(m_server || error.isEmpty()) << error.toStdString();
        if (!m_server)
            GTEST_SKIP() << testdb::TestServer::kVariable << " is not set: PostgreSQL not tested";
        m_admin = database::ServerDatabases::OpenAdministration(m_server->parameters(), &error);
        ASSERT_TRUE(m_admin) << error.toStdString();
        // Roles belong to the whole server: each carries the test's name.
        for (const QString *role : {&m_owner, &m_desk})
            ASSERT_TRUE(m_admin->exec(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(database::Dialect::quoteName(*role))))
                << m_admin->lastError().toStdString();
    }
    void TearDown() override
    {
        // TearDown runs after a skipped or failed SetUp too, when there may be no administration
        // connection and so nothing was made.
        if (!m_admin)
            return;
        QString error;
        // The database goes first: PostgreSQL will not drop a role that still owns objects or
        // holds rights in it. The result is not checked, since the test of the commands never
        // creates the database.
        m_server->dropDatabase(m_database, &error);
        for (const QString *role : {&m_owner, &m_desk})
            m_admin->exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(database::Dialect::quoteName(*role)));
    }

    // The database, as the superuser of the tests acting as `role`.
    std::shared_ptr<Connection> as(const QString &role)
    {
        QString error;
        // The session logs in with the server's own parameters because the roles are NOLOGIN;
        // after SET ROLE, PostgreSQL checks rights against the role instead of the superuser.
        auto connection = Connection::openServer(m_server->parameters(), m_database, &error);
        EXPECT_TRUE(connection) << error.toStdString();
        if (connection)
            EXPECT_TRUE(connection->exec(QStringLiteral("SET ROLE ") + database::Dialect::quoteName(role)))
                << connection->lastError().toStdString();
        return connection;
    }

    std::optional<testdb::TestServer> m_server;
    std::shared_ptr<Connection> m_admin;
    const QString m_owner = testdb::TestServer::uniqueName(QStringLiteral("Owner"));
    // The apostrophe makes every statement that names this role depend on proper quoting.
    const QString m_desk = testdb::TestServer::uniqueName(QStringLiteral("Desk's"));
    const QString m_database = testdb::TestServer::uniqueName(QStringLiteral("Rows"));
};

TEST_F(WorkstationRoleTest, WritesRowsButNeitherChangesTheSchemaNorGrants)
{
    QString error;
    ASSERT_TRUE(database::ServerDatabases::Create(m_server->parameters(), m_database, &error, m_owner))
        << error.toStdString();
    // Asks the server's own catalogue who owns the database; the name is bound as a plain value
    // here, so it is not quoted as an identifier.
    Query owner = m_admin->query(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = ?"),
                                 {m_database});
    ASSERT_TRUE(owner.next());
    EXPECT_EQ(owner.value(0).toString(), m_owner);

    // The tables must be made as the owner, because PostgreSQL applies default privileges only to
    // objects created by the role they were set for.
    auto asOwner = as(m_owner);
    ASSERT_TRUE(asOwner);
    ASSERT_TRUE(asOwner->exec(QStringLiteral("CREATE TABLE \"Earlier\" (\"Reference\" serial PRIMARY KEY, \"Title\" text)")))
        << asOwner->lastError().toStdString();

    // A role that is not there gets nothing, and says so.
    EXPECT_FALSE(database::WorkstationRole::GrantRowRights(m_server->parameters(), m_database,
                                                           m_desk + QStringLiteral(" gone"), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(database::WorkstationRole::GrantRowRights(m_server->parameters(), m_database, m_desk, &error))
        << error.toStdString();
    // A table the owner makes after the rows were given.
    ASSERT_TRUE(asOwner->exec(QStringLiteral("CREATE TABLE \"Stories\" (\"Reference\" serial PRIMARY KEY, \"Title\" text)")))
        << asOwner->lastError().toStdString();

    auto desk = as(m_desk);
    ASSERT_TRUE(desk);
    // Each statement needs the row the one before it left, and the DELETE empties the table again.
    // The INSERT leaves out "Reference", so the desk also needs rights on the sequence behind the
    // serial column, not just on the table.
    for (const QString table : {QStringLiteral("\"Earlier\""), QStringLiteral("\"Stories\"")}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_TRUE(desk->exec(QStringLiteral("INSERT INTO %1 (\"Title\") VALUES (?)").arg(table), {QStringLiteral("Harbour")}))
            << desk->lastError().toStdString();
        EXPECT_TRUE(desk->exec(QStringLiteral("UPDATE %1 SET \"Title\" = ?").arg(table), {QStringLiteral("Harbour closed")}))
            << desk->lastError().toStdString();
        Query rows = desk->query(QStringLiteral("SELECT \"Title\" FROM %1").arg(table));
        ASSERT_TRUE(rows.next()) << desk->lastError().toStdString();
        EXPECT_EQ(rows.value(0).toString(), "Harbour closed");
        EXPECT_TRUE(desk->exec(QStringLiteral("DELETE FROM %1").arg(table))) << desk->lastError().toStdString();
    }

    // These need ownership, or rights beyond those on rows: TRUNCATE, for instance, is a privilege
    // separate from DELETE, and CREATE SCHEMA needs CREATE on the database.
    const char *refused[] = {
        "CREATE TABLE \"Mine\" (\"A\" integer)",
        "ALTER TABLE \"Stories\" ADD COLUMN \"Extra\" integer",
        "ALTER TABLE \"Earlier\" OWNER TO CURRENT_USER",
        "DROP TABLE \"Stories\"",
        "CREATE INDEX \"ByTitle\" ON \"Stories\" (\"Title\")",
        "TRUNCATE \"Stories\"",
        "CREATE SCHEMA \"Elsewhere\"",
    };
    for (const char *statement : refused) {
        SCOPED_TRACE(statement);
        EXPECT_FALSE(desk->exec(QString::fromLatin1(statement)));
        // Checking the code matters because a misspelt statement would fail as well, but with a
        // syntax error, 42601, rather than 42501 for insufficient privilege.
        EXPECT_EQ(desk->lastErrorCode(), "42501") << desk->lastEngineError().toStdString();
    }
    // A grant it has no option to give gives nothing.
    desk->exec(QStringLiteral("GRANT SELECT ON \"Stories\" TO PUBLIC"));
    // PostgreSQL may answer such a GRANT with just a warning, so its result proves nothing; the
    // rights themselves are read back through the owner's session.
    auto check = as(m_owner);
    ASSERT_TRUE(check);
    // The first column asks whether everyone can read the table, the second whether the desk could
    // pass its own SELECT on. The inner double quotes keep the capital in "Stories", which would
    // otherwise be folded to lower case.
    Query publicRight = check->query(QStringLiteral("SELECT has_table_privilege('public', '\"Stories\"', 'SELECT'), "
                                                    "has_table_privilege(?, '\"Stories\"', 'SELECT WITH GRANT OPTION')"),
                                     {m_desk});
    ASSERT_TRUE(publicRight.next()) << check->lastError().toStdString();
    EXPECT_FALSE(publicRight.value(0).toBool());
    EXPECT_FALSE(publicRight.value(1).toBool());
}

TEST_F(WorkstationRoleTest, TheCommandsQuoteEveryNameAndHoldNoPassword)
{
    const QString commands =
        database::WorkstationRole::Commands(QStringLiteral("Studio \"1\""), QStringLiteral("owner"),
                                            {QStringLiteral("Directory"), QStringLiteral("Kelvane")});
    // A double quote inside a name is doubled, so Studio "1" becomes "Studio ""1""". The \password
    // line makes psql prompt for the password, which keeps it out of the text.
    EXPECT_TRUE(commands.startsWith("CREATE ROLE \"Studio \"\"1\"\"\" LOGIN;\n\\password \"Studio \"\"1\"\"\"\n"))
        << commands.toStdString();
    // The match is case-sensitive, so the lower-case \password command does not trip it; only an
    // SQL PASSWORD clause with a literal would.
    EXPECT_FALSE(commands.contains("PASSWORD '"));
    EXPECT_TRUE(commands.contains("\\connect \"Kelvane\"\n"));
    EXPECT_TRUE(commands.contains("ALTER DEFAULT PRIVILEGES FOR ROLE \"owner\" IN SCHEMA public GRANT SELECT, INSERT, "
                                  "UPDATE, DELETE ON TABLES TO \"Studio \"\"1\"\"\";"));
    // One \connect for each of the two databases passed in, since rights on tables are given
    // inside a single database.
    EXPECT_EQ(commands.count("\\connect"), 2);
}

} // namespace
