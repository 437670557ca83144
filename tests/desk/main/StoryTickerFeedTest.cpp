// The story ticker's question, its entries and the stories its links name.
#include "frmMain/StoryTickerFeed.h"

#include <gtest/gtest.h>

namespace feed = desk::StoryTickerFeed;

// QueryFor takes the sort order, a period in seconds, the current moment and the categories, and
// gives back SQL text with ? marks. The values must stand in the order of those marks, the moment
// first and then one per category; that is why the table compares both.
TEST(StoryTickerFeedTest, TheQuestionFollowsTheSortOrderPeriodAndCategories)
{
    const QDateTime now(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
    struct Case {
        int32_t order;
        QString categories;
        QString where, orderBy;
        QVariantList values;
    };
    const QDateTime hourAgo = now.addSecs(-3600);
    // The part "12.6" rounds up to 13, and the space after 4 does no harm. The unreadable "x"
    // keeps its place as 0, so three parts still make three marks and three values. With no
    // categories the whole IN clause is left out.
    const Case cases[] = {
        {0, {}, R"("LastModified" > ?)", R"("LastModified" DESC)", {hourAgo}},
        {1, "3|7", R"("Created" > ? AND "Category" IN (?, ?))", R"("Created" DESC)", {hourAgo, 3, 7}},
        // Each part is read as a whole number; a part that is none reads as 0.
        {1, "12.6|x|4 ", R"("Created" > ? AND "Category" IN (?, ?, ?))", R"("Created" DESC)", {hourAgo, 13, 0, 4}},
        // Any other order counts as by last change.
        {5, "7", R"("LastModified" > ? AND "Category" IN (?))", R"("LastModified" DESC)", {hourAgo, 7}},
    };
    for (const Case &c : cases) {
        const feed::Query query = feed::QueryFor(c.order, 3600, now, c.categories);
        EXPECT_EQ(query.where, c.where) << c.categories.toStdString();
        EXPECT_EQ(query.order, c.orderBy);
        EXPECT_EQ(query.values, c.values) << c.categories.toStdString();
    }
    // A local moment is bound as the same moment in UTC.
    const feed::Query local = feed::QueryFor(0, 60, now.toTimeZone(QTimeZone(-5 * 3600)), {});
    // QDateTime counts two values as equal when they are the same moment, whatever their zone, so
    // the comparison below would not notice a local value. Here 05:00 at five hours behind UTC,
    // less 60 seconds, must come out as 09:59 UTC.
    EXPECT_EQ(local.values.first().toDateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(local.values.first().toDateTime(), now.addSecs(-60));
}

// Markup in a title must reach the ticker escaped, and a null title still gives a complete link,
// only with no text in it.
TEST(StoryTickerFeedTest, TitlesAreShownAsText)
{
    EXPECT_EQ(feed::Entry(42, QStringLiteral("<b>Tom & Jerry</b>")),
              QStringLiteral("<a HREF=\"http://ticker.invalid/story.htm?StoryRef=42\"><i><font color=\"#FF0000\">"
                             "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;</font></i></a>&nbsp;&nbsp;&nbsp;"));
    EXPECT_EQ(feed::Entry(7, QVariant()),
              QStringLiteral("<a HREF=\"http://ticker.invalid/story.htm?StoryRef=7\"><i><font color=\"#FF0000\">"
                             "</font></i></a>&nbsp;&nbsp;&nbsp;"));
}

TEST(StoryTickerFeedTest, TheStoryALinkNames)
{
    // 0 stands for "no story". The name matches in any case, and a second question mark ends the
    // number, so "storyref=42?x=1" gives 42. Zero, negative and empty numbers give 0, and so does
    // 99999999999, which is too large for an int32_t.
    const struct {
        const char *address;
        int32_t story;
    } cases[] = {
        {"http://ticker.invalid/story.htm?StoryRef=42", 42},
        {"http://ticker.invalid/story.htm?storyref=42?x=1", 42},
        {"http://ticker.invalid/story.htm?StoryRef=12.5", 12}, // halves to even
        {"http://ticker.invalid/story.htm?StoryRef=0", 0},
        {"http://ticker.invalid/story.htm?StoryRef=-3", 0},
        {"http://ticker.invalid/story.htm?StoryRef=", 0},
        {"http://ticker.invalid/story.htm?StoryRef=99999999999", 0},
        {"http://ticker.invalid/story.htm", 0},
        {"https://example.org/news?page=StoryRef=5", 0},
        {"https://example.org/", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(feed::StoryReferenceOf(QString::fromLatin1(c.address)), c.story) << c.address;
}
