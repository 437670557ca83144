// A profile's database connection: what its settings mean, what is shown
// of them, and the connection test against the tests' PostgreSQL server.

#include "database/DatabaseConnection.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using database::DatabaseConnection;

TEST(DatabaseConnectionTest, SettingsAreCheckedAndShownWithoutSecrets)
{
    const struct {
        const char *stored;
        bool useServer;
        bool valid;
        const char *display;
    } cases[] = {
        {"", false, false, "(server settings that cannot be used)"},
        {"host=newsdb port=5433 dbname=admin user=news sslmode=require", true, true,
         "newsdb:5433 (database admin, user news, sslmode=require)"},
        {"user=news", true, true, "localhost:5432 (user news)"},
        {"host=newsdb password=secret", true, false, "(server settings that cannot be used)"},
        {"host=newsdb colour=secret", true, false, "(server settings that cannot be used)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        DatabaseConnection connection = DatabaseConnection::FromLocation(QString::fromUtf8(c.stored));
        EXPECT_EQ(connection.UseServer(), c.useServer);
        EXPECT_EQ(connection.IsValid(), c.valid);
        EXPECT_EQ(connection.Problem().isEmpty(), c.valid);
        EXPECT_EQ(connection.DisplayText(), QString::fromUtf8(c.display));
        EXPECT_FALSE(connection.DisplayText().contains("secret"));
        EXPECT_FALSE(connection.Problem().contains("secret"));
        EXPECT_EQ(connection.LocationText(), QString::fromUtf8(c.stored));
        connection.setUseServer(false);
        EXPECT_EQ(connection.LocationText(), "");
    }
}

TEST(DatabaseConnectionTest, TheServerTextKeepsTheDatabaseName)
{
    DatabaseConnection directory = DatabaseConnection::FromLocation("host=old dbname=admin");
    EXPECT_EQ(directory.ServerText(), "host='old'");
    directory.setServerText("host=newsdb port=5433 user=news dbname=ignored");
    EXPECT_EQ(directory.CurrentText(), "host='newsdb' port=5433 user='news' dbname='admin'");
    // Unusable settings are kept as they are (and stay unusable).
    directory.setServerText("host=newsdb password=x");
    EXPECT_FALSE(directory.IsValid());
    EXPECT_EQ(directory.ServerText(), "");

    DatabaseConnection fresh;
    EXPECT_FALSE(fresh.UseServer());
    EXPECT_EQ(fresh.CurrentText(), "");
    fresh.setCurrentText(fresh.DefaultText());
    EXPECT_TRUE(fresh.IsValid());
}

TEST(DatabaseConnectionTest, TheTestConnectsOrSaysWhyNot)
{
    const struct {
        const char *settings;
        int timeout;
        const char *reason; // "" for success
    } cases[] = {
        {"host=newsdb password=x", 10, "The server settings cannot be used: "},
        {"", 10, "The server settings cannot be used: No PostgreSQL server has been configured"},
        // Nothing listens on port 1: refused at once, well inside the time-out.
        {"host=127.0.0.1 port=1 user=news", 10,
         "The PostgreSQL server 127.0.0.1:1 could not be reached: connection to server at \"127.0.0.1\", port 1 "
         "failed: Connection refused"},
        // An address no one answers (or no route to it): given up after the time-out.
        {"host=192.0.2.1 user=news", 2, "The PostgreSQL server 192.0.2.1:5432 could not be reached: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.settings);
        DatabaseConnection connection = DatabaseConnection::FromLocation(QString::fromUtf8(c.settings));
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(connection.TestConnection(c.timeout));
        EXPECT_LT(clock.elapsed(), (c.timeout + 3) * 1000);
        EXPECT_TRUE(connection.LastError().startsWith(QString::fromUtf8(c.reason)))
            << connection.LastError().toStdString();
    }
}

TEST(DatabaseConnectionTest, TheTestReachesTheTestServer)
{
    const QString server = qEnvironmentVariable("NEWSROOM_TEST_PG");
    if (server.isEmpty())
        GTEST_SKIP() << "NEWSROOM_TEST_PG is not set: the PostgreSQL server of the tests is not running";
    DatabaseConnection connection = DatabaseConnection::FromLocation(server + " connect_timeout=60");
    EXPECT_TRUE(connection.TestConnection()) << connection.LastError().toStdString();
    EXPECT_EQ(connection.LastError(), "");
    // The same server asked on a port it does not listen on.
    connection.setServerText(connection.ServerText() + " port=1");
    EXPECT_FALSE(connection.TestConnection());
    EXPECT_TRUE(connection.LastError().contains(":1 could not be reached: ")) << connection.LastError().toStdString();
}
