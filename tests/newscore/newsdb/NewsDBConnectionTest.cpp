// The news database object and its open database on each engine: the size
// on disk (data and log figures, a name no database has, a connection that
// is gone) and the reload of trees and settings.

#include "NewsDBFixture.h"

#include "newscore/settings/cNewsDBSettings.h"

#include "database/Connection.h"

#include <QFileInfo>

class NewsDBConnectionTest : public NewsDBFixture {};

TEST_P(NewsDBConnectionTest, ReportsTheOpenDatabaseInWholeMegabytes)
{
    // Enough data for the figures to be more than 0 on either engine.
    const QString bulk(3 * 1024 * 1024, QChar(u'x'));
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES ('Bulk', ?))", {bulk}));

    int64_t dataMb = -5, logMb = -5, dataGb = -5, logGb = -5;
    // A name no database has leaves the numbers as they were.
    ASSERT_TRUE(newsDB().GetSQLServerDBSize("no such database", dataMb, logMb, dataGb, logGb));
    EXPECT_EQ(std::vector<int64_t>({dataMb, logMb, dataGb, logGb}), std::vector<int64_t>({-5, -5, -5, -5}));

    const QString name = newsDB().DatabaseInfo()->DatabaseName();
    ASSERT_TRUE(newsDB().GetSQLServerDBSize(name, dataMb, logMb, dataGb, logGb));
    EXPECT_EQ(dataGb, 0);
    EXPECT_EQ(logGb, 0);
    if (db().engine() == database::Engine::PostgreSQL) {
        database::Query size = db().query("SELECT pg_database_size(current_database()) / 1048576");
        ASSERT_TRUE(size.next());
        const qint64 expected = size.value(0).toLongLong();
        EXPECT_EQ(dataMb, expected);
        EXPECT_GE(dataMb, 3);
        EXPECT_EQ(logMb, 0); // the cluster's log is shared by all its databases
    } else {
        const QString file = db().databaseName();
        EXPECT_EQ(dataMb, QFileInfo(file).size() / 1048576);
        EXPECT_EQ(logMb, QFileInfo(file + "-wal").size() / 1048576);
        EXPECT_GE(dataMb + logMb, 3);
    }

    // A connection that is closed cannot say; none at all neither.
    newscore::cNewsDB closed;
    auto gone = openAnother();
    closed.BindOpenDatabase(gone, newsDB().DatabaseInfo());
    gone->close();
    EXPECT_FALSE(closed.GetSQLServerDBSize(name, dataMb, logMb, dataGb, logGb));
    newscore::cNewsDB none;
    EXPECT_FALSE(none.GetSQLServerDBSize(name, dataMb, logMb, dataGb, logGb));
}

TEST_P(NewsDBConnectionTest, ReadDatabaseSettingsReloadsTreesAndSettings)
{
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES ('Stories.ReadWordsPerMinute', '150'))"));
    ASSERT_TRUE(newsDB().ReadDatabaseSettings());
    EXPECT_GT(newsDB().StoryCategories()->ChildCount(), 0);
    EXPECT_GT(newsDB().StoryPriorities()->ChildCount(), 0);
    EXPECT_EQ(newsDB().Settings()->ReadWordsPerMinute(), 150);
}

NEWSROOM_ON_BOTH_ENGINES(NewsDBConnectionTest);
