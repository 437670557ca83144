// The playout system's station databases on each engine: made in their
// folder, listed and looked up by their station names, and chosen through
// the database manager's list choice of kind 22.

#include "OpenedNewsDBFixture.h"

#include "newscore/database/DatabaseManager.h"
#include "stationlog/StationDatabases.h"

#include <QDir>
#include <QFileInfo>

using newscore::DatabaseManager;
using stationlog::StationDatabases;

class StationDatabasesTest : public OpenedNewsDBFixture {
protected:
    QString stations() const { return folder() + "/Stations"; }
    // A database name of this test, dropped from the server afterwards.
    QString fresh(const QString &name)
    {
        const QString unique = uniqueName(name);
        extraDatabase(unique, false);
        return unique;
    }
};

TEST_P(StationDatabasesTest, MadeDatabasesAreListedAndFoundByTheirStationNames)
{
    StationDatabases databases(stations(), address().connectText);
    EXPECT_TRUE(databases.DatabaseList().isEmpty()); // the folder does not exist yet
    const QString north = fresh("North"), south = fresh("South");
    ASSERT_TRUE(databases.CreateDatabase(south, "Radio South")) << databases.LastError().toStdString();
    ASSERT_TRUE(databases.CreateDatabase(north, "Coast FM")) << databases.LastError().toStdString();
    ASSERT_TRUE(QDir().mkpath(stations() + "/Stale")); // a folder without a database

    const auto list = databases.DatabaseList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].stationName, "Coast FM");
    EXPECT_EQ(list[0].databaseName, north);
    EXPECT_EQ(list[1].stationName, "Radio South");

    const auto found = databases.DatabaseInfo(south.toUpper());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->databaseName, south);
    EXPECT_EQ(found->stationName, "Radio South");
    EXPECT_FALSE(databases.DatabaseInfo("Stale"));
    EXPECT_FALSE(databases.DatabaseInfo(address().name));

    // An existing database is kept; names that are no folder of their own
    // and empty station names are refused.
    EXPECT_FALSE(databases.CreateDatabase(south, "Other"));
    EXPECT_EQ(databases.DatabaseInfo(south)->stationName, "Radio South");
    for (const char *bad : {"", "..", "../Escaped", "a/b", ".hidden", " padded"})
        EXPECT_FALSE(databases.CreateDatabase(bad, "Station")) << bad;
    EXPECT_FALSE(databases.CreateDatabase(fresh("Unnamed"), " "));
    EXPECT_FALSE(QFileInfo::exists(folder() + "/Escaped"));
    EXPECT_EQ(databases.DatabaseList().size(), 2);
}

TEST_P(StationDatabasesTest, TheChoiceOffersStationNamesAndAnswersTheDatabaseName)
{
    DatabaseManager manager;
    auto &answerer = testsupport::freshAnswerer();
    const QString connect = address().connectText;
    EXPECT_EQ(manager.ChooseDatabase(newscore::kStationDatabaseKind, stations(), connect, true, ""), "");
    EXPECT_TRUE(answerer.shown().isEmpty()); // nothing to choose from

    const QString a = fresh("Alpha"), b = fresh("Bravo");
    StationDatabases databases = manager.DatabaseList(stations(), connect);
    ASSERT_TRUE(databases.CreateDatabase(a, "Zed Radio"));
    ASSERT_TRUE(databases.CreateDatabase(b, "Apex FM"));
    struct Case {
        QString current;
        QVariant answer;
        QString chosen;
        int offered;
    };
    for (const Case &c : {Case{a, 0, b, 1}, Case{a.toUpper(), QVariant(), "", 1}, Case{"", 1, a, -1},
                          Case{"Gone", 1, a, -1}}) {
        testsupport::freshAnswerer().answer(c.answer);
        EXPECT_EQ(manager.ChooseDatabase(newscore::kStationDatabaseKind, stations(), connect, false, c.current),
                  c.chosen)
            << c.current.toStdString();
        const auto lists = answerer.shown("list");
        ASSERT_EQ(lists.size(), 1); // asked even when one could be taken
        EXPECT_EQ(lists[0].offered.toStringList(), (QStringList{"Apex FM", "Zed Radio"}));
        EXPECT_EQ(lists[0].style, c.offered) << c.current.toStdString();
    }
}

NEWSROOM_ON_BOTH_ENGINES(StationDatabasesTest);
