// Housekeeping on each engine with a fake clock: stories expire by their
// category's kill hours or their own kill date, categories that keep their
// stories still have their children examined, the notices of a run, and a
// host that tries to close the database or start another run meanwhile.

#include "NewsDBFixture.h"

#include "newscore/categories/DefaultCategories.h"
#include "newscore/items/cNewsStory.h"

#include "TestEnvironment.h"
#include "services/Clock.h"

#include <stdexcept>

class HouseKeepingTest : public NewsDBFixture {
protected:
    const QDateTime kNow = QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);

    void SetUp() override
    {
        NewsDBFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousClock = services::installClock(std::make_shared<services::FakeClock>(kNow));
        testsupport::freshAnswerer();
        namespace C = newscore::schema::CategoryTables;
        // Only the categories of the test expire anything.
        loadTrees();
        ASSERT_TRUE(db().exec(R"(UPDATE "StoryCategories" SET "KillHours" = 0)"));
        ASSERT_TRUE(db().exec(R"(UPDATE "StoryCategories" SET "KillHours" = 24 WHERE "ItemNumber" = 100)"));
        ASSERT_TRUE(newscore::AddDefaultCategory(connection().get(), C::StoryCategories, 700, 0, "Kept", 0, 0, 0, 0, ""));
        ASSERT_TRUE(newscore::AddDefaultCategory(connection().get(), C::StoryCategories, 701, 700, "Kept Child", 1, 0,
                                                 0, 0, ""));
        loadTrees();

        QObject::connect(&newsDB(), &newscore::cNewsDB::HouseKeepingStarted, [this] { events << "started"; });
        QObject::connect(&newsDB(), &newscore::cNewsDB::HouseKeepingCategory,
                         [this](int32_t type, int16_t category, const QString &action) {
                             events << QStringLiteral("%1|%2|%3").arg(type).arg(category).arg(action);
                         });
        QObject::connect(&newsDB(), &newscore::cNewsDB::HouseKeepingFinished, [this] { events << "finished"; });
    }

    void TearDown() override
    {
        if (m_previousClock)
            services::installClock(m_previousClock);
        NewsDBFixture::TearDown();
    }

    // A saved story of the category, created `createdHoursAgo` hours before
    // now, with a kill date `killHoursAgo` hours ago (none when not given).
    int32_t story(int16_t category, int createdHoursAgo, std::optional<int> killHoursAgo = {}, int32_t flags = 0)
    {
        std::shared_ptr<newscore::cNewsStory> s = newsDB().GetNewStory();
        s->setCategory(category);
        s->setTitle(QStringLiteral("Story in %1").arg(category));
        EXPECT_TRUE(newsDB().SaveStory(s));
        const QVariant kill = killHoursAgo ? QVariant(kNow.addSecs(-3600 * *killHoursAgo))
                                           : QVariant(QMetaType::fromType<QDateTime>());
        EXPECT_TRUE(db().exec(R"(UPDATE "Stories" SET "Created" = ?, "KillDate" = ?, "Flags" = ? WHERE "Reference" = ?)",
                              {kNow.addSecs(-3600 * createdHoursAgo), kill, flags, s->Reference()}))
            << db().lastError().toStdString();
        return s->Reference();
    }
    QList<int32_t> remaining()
    {
        QList<int32_t> refs;
        for (const QString &r : column(R"(SELECT "Reference" FROM "Stories" ORDER BY "Reference")"))
            refs << r.toInt();
        return refs;
    }

    QStringList events;

private:
    std::shared_ptr<services::Clock> m_previousClock;
};

TEST_P(HouseKeepingTest, StoriesExpireByKillHoursOrTheirKillDate)
{
    const int32_t old = story(100, 25);
    const int32_t killed = story(100, 1, 1);
    const int32_t locked = story(100, 30, {}, 1); // locked stories expire too
    const int32_t fresh = story(100, 1);
    const int32_t killLater = story(100, 1, -5);
    const int32_t keptPastKill = story(700, 100, 50);
    const int32_t childOld = story(701, 2);
    const int32_t childFresh = story(701, 0);
    QList<int32_t> deleted;
    QObject::connect(&newsDB(), &newscore::cNewsDB::ItemDeleted,
                     [&](int32_t type, int32_t reference) { if (type == 41) deleted << reference; });

    ASSERT_TRUE(newsDB().PerformHouseKeeping());
    EXPECT_FALSE(newsDB().HouseKeeping());
    EXPECT_EQ(remaining(), QList<int32_t>({fresh, killLater, keptPastKill, childFresh}));
    EXPECT_EQ(deleted, QList<int32_t>({old, killed, locked, childOld}));
    EXPECT_EQ(events, QStringList({"started", "41|100|Expiring Stories", "41|100|Expired 1 Stories",
                                   "41|701|Expiring Stories", "41|701|Expired 1 Stories", "finished"}));
}

TEST_P(HouseKeepingTest, TwelveExpiredStoriesAreNoticedThreeTimes)
{
    for (int i = 0; i < 12; ++i)
        story(100, 48);
    ASSERT_TRUE(newsDB().PerformHouseKeeping());
    EXPECT_TRUE(remaining().isEmpty());
    EXPECT_EQ(events, QStringList({"started", "41|100|Expiring Stories", "41|100|Expired 1 Stories",
                                   "41|100|Expired 12 Stories", "41|701|Expiring Stories", "finished"}));
}

TEST_P(HouseKeepingTest, RunWithNothingToExpireStillStampsTheStories)
{
    const int32_t kept = story(100, 1);
    const QString notice = R"(SELECT "Value" FROM "Settings" WHERE "Item" = 'Stories.LastItemFiledXML')";
    ASSERT_TRUE(db().exec(R"(DELETE FROM "Settings" WHERE "Item" = 'Stories.LastItemFiledXML')"));
    ASSERT_TRUE(newsDB().PerformHouseKeeping());
    EXPECT_EQ(remaining(), QList<int32_t>({kept}));
    EXPECT_EQ(events.first(), "started");
    EXPECT_EQ(events.last(), "finished");
    const QStringList stamped = column(notice);
    ASSERT_EQ(stamped.size(), 1);
    EXPECT_TRUE(stamped[0].startsWith("2025-03-10T12:00:00")) << stamped[0].toStdString();

    // A query that fails ends the run: no finish, and the flag is down.
    events.clear();
    connection()->close();
    EXPECT_FALSE(newsDB().PerformHouseKeeping());
    EXPECT_FALSE(newsDB().HouseKeeping());
    EXPECT_EQ(events, QStringList({"started", "41|100|Expiring Stories"}));

    // Without a connection nothing runs.
    events.clear();
    newscore::cNewsDB none;
    QObject::connect(&none, &newscore::cNewsDB::HouseKeepingStarted, [this] { events << "started"; });
    EXPECT_FALSE(none.PerformHouseKeeping());
    EXPECT_TRUE(events.isEmpty());
}

TEST_P(HouseKeepingTest, HostCannotCloseOrStartAnotherRunMeanwhile)
{
    for (int i = 0; i < 3; ++i)
        story(100, 48);
    QList<int32_t> refusals;
    bool healthy = false;
    QObject::connect(&newsDB(), &newscore::cNewsDB::HouseKeepingCategory, [&](int32_t, int16_t, const QString &) {
        EXPECT_TRUE(newsDB().HouseKeeping());
        refusals << newsDB().CloseNewsDatabase() << (newsDB().PerformHouseKeeping() ? 1 : 0)
                 << newsDB().OpenNewsDatabase(address().location, address().connectText, address().name,
                                              newscore::natEdit);
        healthy = newsDB().CheckDatabaseHealthy();
    });
    ASSERT_TRUE(newsDB().PerformHouseKeeping());
    EXPECT_EQ(refusals.mid(0, 3), QList<int32_t>({-1, 0, -1}));
    EXPECT_TRUE(healthy);
    EXPECT_TRUE(remaining().isEmpty());
    EXPECT_EQ(events.last(), "finished");
    ASSERT_TRUE(newsDB().DatabaseInfo());
    EXPECT_TRUE(connection()->isOpen());
    EXPECT_EQ(newsDB().CloseNewsDatabase(), 0);
}

// Whatever ends a run, an error of the host's handler included, the next
// run may start.
TEST_P(HouseKeepingTest, ARunEndedByAnyErrorLetsTheNextOneStart)
{
    story(100, 48);
    const auto failing = QObject::connect(&newsDB(), &newscore::cNewsDB::HouseKeepingCategory,
                                          [](int32_t, int16_t, const QString &) {
                                              throw std::runtime_error("the host's handler failed");
                                          });
    EXPECT_THROW(newsDB().PerformHouseKeeping(), std::runtime_error);
    EXPECT_FALSE(newsDB().HouseKeeping());
    QObject::disconnect(failing);
    events.clear();
    ASSERT_TRUE(newsDB().PerformHouseKeeping());
    EXPECT_EQ(events.last(), "finished");
    EXPECT_TRUE(remaining().isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(HouseKeepingTest);
