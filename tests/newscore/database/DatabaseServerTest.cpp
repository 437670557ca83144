// News databases by location on each engine: the database named N lives in
// the folder <location>/N; counting and listing see only the folders that
// hold a news database, so other databases of the same server never count;
// and the choice among them goes through the list choice.

#include "OpenedNewsDBFixture.h"

#include "newscore/database/DatabaseManager.h"
#include "newscore/database/DatabaseServer.h"

#include <QDir>
#include <QFileInfo>

using newscore::DatabaseManager;
using newscore::DatabaseServer;

class DatabaseServerTest : public OpenedNewsDBFixture {
protected:
    QString location() const { return folder() + "/News"; }
    // A database name of this test, dropped from the server afterwards.
    QString fresh(const QString &name)
    {
        const QString unique = uniqueName(name);
        extraDatabase(unique, false);
        return unique;
    }
};

TEST_P(DatabaseServerTest, CountsAndListsOnlyTheNewsDatabasesInItsFolders)
{
    DatabaseServer server(location(), address().connectText);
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

TEST_P(DatabaseServerTest, RefusesNamesThatAreNoFolderOfItsOwnAndKeepsWhatExists)
{
    DatabaseServer server(location(), address().connectText);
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
    EXPECT_NE(DatabaseServer("", address().connectText).CreateDatabase(fresh("Nowhere")), 0);
}

TEST_P(DatabaseServerTest, TheChoiceAsksUnlessOneDatabaseNeedsNoChoosing)
{
    DatabaseManager manager;
    auto &answerer = testsupport::freshAnswerer();
    const QString connect = address().connectText;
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
