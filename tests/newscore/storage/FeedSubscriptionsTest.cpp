// The capture feed subscriptions on both engines: save and read back (new
// and stored rows, dates in UTC, texts cut to their columns), the lookups of
// category, priority and capture source with their normal forms, the
// duplicate checks, the last-retrieval stamp, deletion, and failures.

#include "NewsDBSettingsFixture.h"
#include "OleDates.h"

#include "newscore/EngineError.h"
#include "newscore/items/cTwitterRSSFeed.h"
#include "newscore/storage/FeedSubscriptions.h"

#include "database/Connection.h"

using newscore::cTwitterRSSFeed;
using newscore::EngineError;
using newscore::enRSS;
using newscore::enTwitter;
namespace Feeds = newscore::FeedSubscriptions;

namespace {
using testsupport::oleDate;

// The OLE date of a wall-clock moment.

cTwitterRSSFeed feed(newscore::enCaptureFeedType type, const QString &source, int32_t category, int32_t priority)
{
    cTwitterRSSFeed f;
    f.FeedType = type;
    f.source = source;
    f.Category = category;
    f.Priority = priority;
    return f;
}

// The fields of a subscription as one text.
std::string text(const cTwitterRSSFeed &f)
{
    return QStringList{QString::number(f.FeedType),
                       QString::number(f.Reference),
                       f.source,
                       QString::number(f.Category),
                       QString::number(f.Priority),
                       f.LastStatusID,
                       QString::number(f.LastRetrieval, 'f', 6)}
        .join('|')
        .toStdString();
}

template <typename Call> int32_t engineErrorOf(Call &&call)
{
    try {
        call();
    } catch (const EngineError &error) {
        return error.Number();
    }
    return 0;
}

} // namespace

class FeedSubscriptionsTest : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        runOneHourEastOfUtc();
    }
    cTwitterRSSFeed saved(cTwitterRSSFeed f)
    {
        EXPECT_TRUE(newsDB().SaveFeedSettings(f));
        EXPECT_GT(f.Reference, 0);
        return f;
    }
    // Every row as "reference|type|source|category|priority|status|UTC retrieval".
    QStringList stored()
    {
        QStringList seen;
        database::Query q = db().query(R"(SELECT * FROM "TwitterRSSFeeds" ORDER BY "Reference")");
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        while (q.next()) {
            const QDateTime when = q.dateValue("LastRetrieval");
            seen << QStringList{q.value("Reference").toString(),
                                q.value("FeedType").toString(),
                                q.value("Source").toString(),
                                q.value("Category").toString(),
                                q.value("Priority").toString(),
                                q.value("LastStatusID").toString(),
                                when.isValid() ? when.toUTC().toString("yyyy-MM-dd hh:mm") : "<null>"}
                        .join('|');
        }
        return seen;
    }
};

TEST_P(FeedSubscriptionsTest, SavedSubscriptionsReadBackWholeAndAreUpdatedInPlace)
{
    newscore::cNewsDB &db = newsDB();
    cTwitterRSSFeed tweets = feed(enTwitter, "O'Brien", 12, 3);
    tweets.LastStatusID = "1789012345678901234567"; // more digits than a double keeps
    tweets.LastRetrieval = oleDate(QDate(2024, 3, 5), QTime(15, 30));
    tweets = saved(tweets);
    const QString longAddress = "news.example.com/" + QString(300, 'a');
    const cTwitterRSSFeed rss = saved(feed(enRSS, longAddress, 4, 2)); // never retrieved: date 0
    EXPECT_NE(tweets.Reference, rss.Reference);

    const QString r1 = QString::number(tweets.Reference), r2 = QString::number(rss.Reference);
    EXPECT_EQ(stored(), QStringList({r1 + "|1|O'Brien|12|3|1789012345678901234567|2024-03-05 14:30",
                                     r2 + "|2|" + longAddress.left(255) + "|4|2||<null>"}));

    // Read back whole, Reference included, so that a save of it updates the row.
    std::optional<cTwitterRSSFeed> read = db.GetFeedSettings(tweets.Reference);
    ASSERT_TRUE(read);
    EXPECT_EQ(text(*read), text(tweets));
    read = db.GetFeedSettings(rss.Reference);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->LastRetrieval, cTwitterRSSFeed::kNeverRetrieved);
    EXPECT_EQ(read->source, longAddress.left(255));

    // A subscription never retrieved saves back without a date; a changed one
    // updates its own row only.
    read->Category = 5;
    read->source = "news.example.com/rss";
    ASSERT_TRUE(db.SaveFeedSettings(*read));
    EXPECT_EQ(read->Reference, rss.Reference);
    tweets.Priority = 1;
    tweets.LastRetrieval = cTwitterRSSFeed::kNeverRetrieved; // keeps the stored date
    ASSERT_TRUE(db.SaveFeedSettings(tweets));
    EXPECT_EQ(stored(), QStringList({r1 + "|1|O'Brien|12|1|1789012345678901234567|2024-03-05 14:30",
                                     r2 + "|2|news.example.com/rss|5|2||<null>"}));

    QStringList listed;
    for (const cTwitterRSSFeed &f : Feeds::List(*db.ADOConnection()))
        listed << QString::fromStdString(text(f));
    EXPECT_EQ(listed, QStringList({QString::fromStdString(text(*db.GetFeedSettings(tweets.Reference))),
                                   QString::fromStdString(text(*db.GetFeedSettings(rss.Reference)))}));
}

TEST_P(FeedSubscriptionsTest, LookupsFindTheSubscriptionByItsNormalSource)
{
    newscore::cNewsDB &db = newsDB();
    saved(feed(enTwitter, "O'Brien", 12, 3));
    saved(feed(enRSS, "News.Example.com/Feed", 4, 2));
    saved(feed(enRSS, "O'Brien", 70, 9)); // same source, other type

    EXPECT_EQ(db.GetTwitterUserCategoryFromScreenName("O'Brien"), 12);
    EXPECT_EQ(db.GetTwitterUserCategoryFromScreenName("@o'brien"), 12);
    EXPECT_EQ(db.GetTwitterUserCategoryFromScreenName("@nobody"), 0);
    EXPECT_EQ(db.GetTwitterUserCategoryFromScreenName("   "), 0);

    QString url = "HTTP://News.Example.COM/Feed";
    EXPECT_EQ(db.GetRSSFeedCategoryFromURL(url), 4);
    EXPECT_EQ(url, "News.Example.COM/Feed");
    url = "HTTP://News.Example.COM/Feed";
    EXPECT_EQ(db.GetStoryPriorityFromRSSFeed(url), 2);
    EXPECT_EQ(url, "news.example.com/feed");

    QString name = "@O'Brien";
    EXPECT_EQ(db.GetStoryPriorityFromTwitterUser(name), 3); // the oldest of either type
    EXPECT_EQ(name, "O'Brien");
    name = "nobody";
    EXPECT_EQ(db.GetStoryPriorityFromTwitterUser(name), 1);

    EXPECT_EQ(db.GetTwitterSourceReference(), 0);
    ASSERT_TRUE(this->db().exec(R"(INSERT INTO "Sources" ("Name") VALUES ('Studio'), ('@Twitter'))"));
    const QStringList twitter = column(R"(SELECT "ItemNumber" FROM "Sources" WHERE "Name" = '@Twitter')");
    ASSERT_EQ(twitter.size(), 1);
    EXPECT_EQ(db.GetTwitterSourceReference(), twitter[0].toInt());
}

TEST_P(FeedSubscriptionsTest, DuplicateChecksPassOverTheSubscriptionItself)
{
    newscore::cNewsDB &db = newsDB();
    const cTwitterRSSFeed tweets = saved(feed(enTwitter, "O'Brien", 12, 3));
    const cTwitterRSSFeed rss = saved(feed(enRSS, "news.example.com/feed", 4, 2));

    QString name = "@@O'Brien";
    EXPECT_TRUE(db.TwitterUsernameSubscribedTo(0, name));
    EXPECT_EQ(name, "O'Brien");
    EXPECT_FALSE(db.TwitterUsernameSubscribedTo(tweets.Reference, name));
    QString url = "http://News.Example.com/FEED";
    EXPECT_TRUE(db.RSSFeedSubscribedTo(tweets.Reference, url));
    EXPECT_EQ(url, "news.example.com/feed");
    EXPECT_FALSE(db.RSSFeedSubscribedTo(rss.Reference, url));
    url = "O'Brien"; // a Twitter source is no feed
    EXPECT_FALSE(db.RSSFeedSubscribedTo(0, url));
    name = " ";
    EXPECT_FALSE(db.TwitterUsernameSubscribedTo(0, name));
    EXPECT_FALSE(db.TwitterUsernameSubscribedTo(-1, url));
}

TEST_P(FeedSubscriptionsTest, StampMarksEverySubscriptionOfTheSourceAndDeleteRemovesOne)
{
    newscore::cNewsDB &db = newsDB();
    const cTwitterRSSFeed tweets = saved(feed(enTwitter, "reporter", 12, 3));
    const cTwitterRSSFeed rss = saved(feed(enRSS, "reporter", 4, 2));
    const cTwitterRSSFeed other = saved(feed(enRSS, "news.example.com/feed", 4, 2));

    EXPECT_FALSE(db.UpdateTwitterRSSFeedLastRetrieved("  ", "1", 45000, enTwitter));
    ASSERT_TRUE(
        db.UpdateTwitterRSSFeedLastRetrieved("@Re@porter", "9001", oleDate(QDate(2024, 3, 5), QTime(9, 0)), enTwitter));
    ASSERT_TRUE(db.UpdateTwitterRSSFeedLastRetrieved("HTTP://News.Example.com/Feed", "'; DROP", 0, enRSS));
    const QString r1 = QString::number(tweets.Reference), r2 = QString::number(rss.Reference),
                  r3 = QString::number(other.Reference);
    EXPECT_EQ(stored(),
              QStringList({r1 + "|1|reporter|12|3|9001|2024-03-05 08:00", r2 + "|2|reporter|4|2|9001|2024-03-05 08:00",
                           r3 + "|2|news.example.com/feed|4|2|'; DROP|<null>"}));
    EXPECT_EQ(db.GetFeedSettings(tweets.Reference)->LastRetrieval, oleDate(QDate(2024, 3, 5), QTime(9, 0)));

    EXPECT_FALSE(db.DeleteTwitterRSSFeedSettings(0));
    ASSERT_TRUE(db.DeleteTwitterRSSFeedSettings(rss.Reference));
    EXPECT_TRUE(db.DeleteTwitterRSSFeedSettings(rss.Reference)); // nothing left to delete
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(engineErrorOf([&] { db.GetFeedSettings(rss.Reference); }), Feeds::kNoCurrentRecordError);
    EXPECT_EQ(m_answerer->shown("msgbox").size(), 0u);
}

TEST_P(FeedSubscriptionsTest, FaultsAreRaisedOrReportedAndWriteNothing)
{
    newscore::cNewsDB &db = newsDB();
    const cTwitterRSSFeed tweets = saved(feed(enTwitter, "reporter", 12, 3));
    const QStringList before = stored();

    EXPECT_FALSE(db.GetFeedSettings(0));
    EXPECT_EQ(engineErrorOf([&] { db.GetFeedSettings(tweets.Reference + 1); }), Feeds::kNoCurrentRecordError);
    cTwitterRSSFeed missing = feed(enTwitter, "ghost", 1, 1);
    missing.Reference = tweets.Reference + 1;
    EXPECT_EQ(engineErrorOf([&] { db.SaveFeedSettings(missing); }), Feeds::kNoCurrentRecordError);
    cTwitterRSSFeed tooBig = feed(enTwitter, "big", 40000, 1);
    EXPECT_EQ(engineErrorOf([&] { db.SaveFeedSettings(tooBig); }), newscore::kOverflowError);
    missing.Reference = -1;
    EXPECT_FALSE(db.SaveFeedSettings(missing));
    EXPECT_EQ(stored(), before);

    // A row whose category and priority are empty reads with 0 for both, so
    // it can be opened and put right; its category lookup gives 0.
    ASSERT_TRUE(this->db().exec(R"(UPDATE "TwitterRSSFeeds" SET "Category" = NULL, "Priority" = NULL)"));
    EXPECT_EQ(db.GetTwitterUserCategoryFromScreenName("reporter"), 0);
    std::optional<cTwitterRSSFeed> empty = db.GetFeedSettings(tweets.Reference);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Category, 0);
    EXPECT_EQ(empty->Priority, 0);
    EXPECT_EQ(empty->source, "reporter");
    empty->Category = 12;
    empty->Priority = 3;
    ASSERT_TRUE(db.SaveFeedSettings(*empty));
    EXPECT_EQ(stored(), before);

    // A table that is gone: writes report, lookups give 0 or raise.
    ASSERT_TRUE(this->db().exec(R"(DROP TABLE "TwitterRSSFeeds")"));
    cTwitterRSSFeed fresh = feed(enTwitter, "new", 1, 1);
    EXPECT_FALSE(db.SaveFeedSettings(fresh));
    EXPECT_EQ(fresh.Reference, 0);
    EXPECT_FALSE(db.DeleteTwitterRSSFeedSettings(tweets.Reference));
    db.setSilentMode(true);
    EXPECT_FALSE(db.DeleteTwitterRSSFeedSettings(tweets.Reference));                       // silenced
    EXPECT_FALSE(db.UpdateTwitterRSSFeedLastRetrieved("reporter", "1", 45000, enTwitter)); // never silenced
    EXPECT_EQ(db.GetTwitterUserCategoryFromScreenName("reporter"), 0);
    QString name = "reporter";
    EXPECT_NE(engineErrorOf([&] { db.GetStoryPriorityFromTwitterUser(name); }), 0);
    EXPECT_NE(engineErrorOf([&] { db.TwitterUsernameSubscribedTo(0, name); }), 0);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].contains("saving the Feed settings")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("deleting the Feed Settings")) << shown[1].toStdString();
    EXPECT_TRUE(shown[2].contains("updating the Last Status information for reporter")) << shown[2].toStdString();

    // Without a database every member answers its empty result.
    newscore::cNewsDB closed;
    cTwitterRSSFeed any = feed(enTwitter, "reporter", 1, 1);
    QString text = "reporter";
    EXPECT_FALSE(closed.GetFeedSettings(1));
    EXPECT_FALSE(closed.SaveFeedSettings(any));
    EXPECT_EQ(closed.GetTwitterUserCategoryFromScreenName(text), 0);
    EXPECT_EQ(closed.GetStoryPriorityFromTwitterUser(text), 0);
    EXPECT_EQ(closed.GetTwitterSourceReference(), 0);
    EXPECT_FALSE(closed.RSSFeedSubscribedTo(0, text));
}

NEWSROOM_ON_BOTH_ENGINES(FeedSubscriptionsTest);
