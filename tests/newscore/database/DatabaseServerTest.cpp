// News databases by location on each engine: the database named N lives in
// the folder <location>/N; with SQLite files counting and listing see only
// the folders that hold a news database; on a server they ask the server,
// so only its news databases count, and one made from another workstation
// gets its folder here; and the choice among them goes through the list
// choice. On PostgreSQL the databases are made on a server of the test
// program's own: a listing of the shared test server would meet every other
// program's databases.

#include "OpenedNewsDBFixture.h"
#include "ThrowAwayServer.h"

#include "database/Connection.h"
#include "newscore/database/DatabaseFolder.h"

#include "newscore/database/DatabaseManager.h"
#include "newscore/database/DatabaseServer.h"

#include <QDir>
#include <QFileInfo>

using newscore::DatabaseManager;
using newscore::DatabaseServer;

class DatabaseServerTest : public OpenedNewsDBFixture {
protected:
    void SetUp() override
    {
        OpenedNewsDBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure() || !isServer())
            return;
        QString error;
        m_server = testdb::ProgramServer(&error);
        ASSERT_TRUE(m_server) << error.toStdString();
        ASSERT_TRUE(m_server->dropEveryDatabase(&error)) << error.toStdString();
    }
    QString location() const { return folder() + "/News"; }
    // Where the test's databases are made: "" for SQLite files.
    QString connect() const { return m_server ? m_server->connectText() : QString(); }
    // A database name of this test.
    QString fresh(const QString &name) { return uniqueName(name); }

    testdb::ThrowAwayServer *m_server = nullptr;
};

TEST_P(DatabaseServerTest, CountsAndListsOnlyTheNewsDatabasesInItsFolders)
{
    DatabaseServer server(location(), connect());
    QString only = "unchanged";
    EXPECT_EQ(server.CountDatabases(&only), 0); // the location does not even exist yet
    EXPECT_EQ(only, "");

    const QString a = fresh("Alpha"), b = fresh("Beta");
    ASSERT_EQ(server.CreateDatabase(a, "Orvella v4 News Database", -1), 0) << server.LastError().toStdString();
    EXPECT_TRUE(QFileInfo(location() + "/" + a + "/StoryFiles").isDir());
    EXPECT_EQ(server.CountDatabases(&only), 1);
    EXPECT_EQ(only, a);
    ASSERT_EQ(server.CreateDatabase(b), 0) << server.LastError().toStdString();

    // A folder without a database, and the fixture's own database, which
    // lives on the same server (or engine) but in a folder elsewhere.
    ASSERT_TRUE(QDir().mkpath(location() + "/Stale"));
    EXPECT_EQ(server.ListDatabases(), (QStringList{a, b}));
    EXPECT_EQ(server.CountDatabases(&only), 2);
    EXPECT_EQ(only, "");

    const auto info = server.GetDatabaseInfo(b);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->DatabaseName(), b);
    EXPECT_EQ(info->DatabaseLocation(), location() + "/" + b);
    EXPECT_EQ(info->IsSQLServer(), isServer());
    EXPECT_FALSE(server.GetDatabaseInfo("Stale"));
    EXPECT_FALSE(server.GetDatabaseInfo(address().name));
}

TEST_P(DatabaseServerTest, OnAServerAWorkstationFindsTheDatabasesAnotherOneMade)
{
    if (!isServer())
        GTEST_SKIP() << "SQLite files are found in the folder only";
    // Another workstation, with a data folder of its own, made "Kelvane";
    // the server also holds a database that is no news database.
    const QString elsewhere = folder() + "/OtherWorkstation/News";
    ASSERT_EQ(DatabaseServer(elsewhere, connect()).CreateDatabase("Kelvane"), 0);
    QString error;
    ASSERT_TRUE(m_server->createDatabase("Accounts", &error)) << error.toStdString();

    DatabaseServer here(location(), connect());
    EXPECT_EQ(here.ListDatabases(), QStringList{"Kelvane"});
    EXPECT_EQ(here.LastError(), "");
    // Its folder here, with its working folders, marked as its own.
    EXPECT_TRUE(QFileInfo(location() + "/Kelvane/StoryFiles").isDir());
    EXPECT_EQ(newscore::DatabaseFolder::ReadOwner(location() + "/Kelvane").name, "Kelvane");
    EXPECT_FALSE(QFileInfo::exists(location() + "/Accounts"));
    // Asked for by name, the same (a third folder, never met before).
    const auto info = DatabaseServer(folder() + "/Third", connect()).GetDatabaseInfo("Kelvane");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->DatabaseLocation(), folder() + "/Third/Kelvane");

    // A server that cannot be asked is no empty server: it says why.
    DatabaseServer unreachable(location(), "host=127.0.0.1 port=1 user=news");
    EXPECT_EQ(unreachable.CountDatabases(), 0);
    EXPECT_TRUE(unreachable.LastError().startsWith("The news databases on the PostgreSQL server could not be listed: "))
        << unreachable.LastError().toStdString();
}

TEST_P(DatabaseServerTest, RefusesNamesThatAreNoFolderOfItsOwnAndKeepsWhatExists)
{
    DatabaseServer server(location(), connect());
    const QString a = fresh("Kept");
    ASSERT_EQ(server.CreateDatabase(a), 0) << server.LastError().toStdString();
    ASSERT_TRUE(server.GetDatabaseInfo(a));

    EXPECT_NE(server.CreateDatabase(a), 0);
    EXPECT_FALSE(server.LastError().isEmpty());
    EXPECT_TRUE(server.GetDatabaseInfo(a));

    for (const char *bad : {"", "..", "../Escaped", "a/b", ".hidden", " padded"}) {
        EXPECT_NE(server.CreateDatabase(bad), 0) << bad;
        EXPECT_EQ(server.DatabaseFolder(bad), "") << bad;
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + "/Escaped"));
    EXPECT_NE(DatabaseServer("", connect()).CreateDatabase(fresh("Nowhere")), 0);
}

TEST_P(DatabaseServerTest, TheChoiceAsksUnlessOneDatabaseNeedsNoChoosing)
{
    DatabaseManager manager;
    auto &answerer = testsupport::freshAnswerer();
    const QString connect = this->connect();
    EXPECT_EQ(manager.ChooseDatabase(newscore::kNewsDatabaseKind, location(), connect, true, "x"), "");
    EXPECT_TRUE(answerer.shown().isEmpty());

    const QString a = fresh("One");
    ASSERT_EQ(manager.Server(location(), connect)->CreateDatabase(a), 0);
    // One database: opened without a question unless the user may choose.
    EXPECT_EQ(manager.ChooseDatabase(newscore::kNewsDatabaseKind, location(), connect, false, ""), a);
    EXPECT_TRUE(answerer.shown().isEmpty());
    answerer.answer(0);
    EXPECT_EQ(manager.ChooseDatabase(newscore::kNewsDatabaseKind, location(), connect, true, ""), a);
    EXPECT_EQ(answerer.shown("list").size(), 1);

    const QString b = fresh("Two");
    ASSERT_EQ(manager.Server(location(), connect)->CreateDatabase(b), 0);
    struct Case {
        QVariant answer;
        QString chosen;
    };
    for (const Case &c : {Case{1, b}, Case{QVariant(), ""}}) {
        testsupport::freshAnswerer().answer(c.answer);
        EXPECT_EQ(manager.ChooseDatabase(newscore::kNewsDatabaseKind, location(), connect, false, b.toUpper()),
                  c.chosen);
        const auto lists = answerer.shown("list");
        ASSERT_EQ(lists.size(), 1);
        EXPECT_EQ(lists[0].offered.toStringList(), (QStringList{a, b}));
        EXPECT_EQ(lists[0].style, 1); // the last database, whatever its letter case
    }
}

NEWSROOM_ON_BOTH_ENGINES(DatabaseServerTest);
