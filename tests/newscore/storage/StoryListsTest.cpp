// Story list queries on both engines: the list rows with every story's carts
// joined by the database, the caller's fragments and bound values, the one
// row and the light story made from it, and what a bad fragment gives.

#include "NewsDBSettingsFixture.h"
#include "OleDates.h"

#include "newscore/EngineError.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/storage/StoryLists.h"

#include "audiostore/HDItemList.h"
#include "database/Connection.h"

using newscore::StoryLists;

namespace {
using testsupport::oleDate;

QDateTime utc(int day, int hour)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, 0), QTimeZone::utc());
}

} // namespace

class StoryListsTest : public NewsDBSettingsFixture {
protected:
    void SetUp() override
    {
        NewsDBSettingsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        runOneHourEastOfUtc();
        // Storm (1): carts 00123 then 00456, stored out of order; Fire (2):
        // carts 1234 and 5123; Flood (3): no carts.
        m_storm = story("Storm", 100, utc(1, 12));
        m_fire = story("Fire", 101, utc(2, 12));
        m_flood = story("Flood", 200, utc(3, 12));
        cart(m_storm, 2, "00456");
        cart(m_storm, 1, "00123");
        cart(m_fire, 1, "1234");
        cart(m_fire, 2, "5123");
    }

    int32_t story(const QString &title, int category, const QDateTime &created)
    {
        database::Query q = db().query(
            R"(INSERT INTO "Stories" ("GUID", "Title", "Category", "Priority", "Flags", "Created",
                          "LastModified", "Type", "OutCue") VALUES (?, ?, ?, 3, 17, ?, ?, 1, 'cue') RETURNING "Reference")",
            {QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"), title, category, created, created.addSecs(3600)});
        EXPECT_TRUE(q.isOk() && q.next()) << q.error().toStdString();
        return q.value(0).toInt();
    }
    void cart(int32_t story, int position, const QString &number)
    {
        ASSERT_TRUE(db().exec(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference")
                                 VALUES (?, ?, ?))",
                              {story, position, number}))
            << db().lastError().toStdString();
    }
    // The list's rows as "title|carts" ("<null>" for no carts), in its order.
    static QStringList titlesAndCarts(database::Query &rows)
    {
        QStringList listed;
        while (rows.next()) {
            const QVariant carts = rows.value(QStringLiteral("HDReferences"));
            listed << rows.value(QStringLiteral("Title")).toString() + '|' +
                          (carts.isNull() ? QStringLiteral("<null>") : carts.toString());
        }
        return listed;
    }

    int32_t m_storm = 0, m_fire = 0, m_flood = 0;
};

TEST_P(StoryListsTest, RowsCarryTheListColumnsAndTheJoinedCarts)
{
    std::optional<database::Query> rows = newsDB().GetStoriesDisplayRS({}, {});
    ASSERT_TRUE(rows);
    QStringList listed;
    while (rows->next()) {
        EXPECT_EQ(fieldNames(*rows), QStringList({"Reference", "Category", "Priority", "HasHighlightWords", "Flags",
                                                  "Title", "Created", "LastModified", "HDReferences"}));
        if (rows->value("Reference").toInt() == m_storm) {
            EXPECT_EQ(rows->value("Category").toInt(), 100);
            EXPECT_EQ(rows->value("Priority").toInt(), 3);
            EXPECT_EQ(rows->value("Flags").toInt(), 17);
            // The stored UTC values, unconverted.
            EXPECT_EQ(rows->dateValue("Created"), utc(1, 12));
            EXPECT_EQ(rows->dateValue("LastModified"), utc(1, 13));
        }
        const QVariant carts = rows->value("HDReferences");
        listed << rows->value("Title").toString() + '|' + (carts.isNull() ? "<null>" : carts.toString());
    }
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Fire|1234,5123", "Flood|<null>", "Storm|00123,00456"}));
}

TEST_P(StoryListsTest, FragmentsChooseAndOrderWithBoundValues)
{
    struct Case {
        const char *what;
        QString where, order, outer;
        QVariantList values;
        QStringList expected;
    };
    const Case cases[] = {
        {"inner filter and order",
         R"("Category" IN (?, ?))",
         R"("Created" DESC)",
         {},
         {100, 101},
         {"Fire|1234,5123", "Storm|00123,00456"}},
        {"outer filter alone, no inner WHERE", {}, R"("Title")", R"("HDReferences" IS NULL)", {}, {"Flood|<null>"}},
        {"values bound in the order where, outer, order",
         R"("Category" < ?)",
         R"(CASE WHEN "Title" = ? THEN 0 ELSE 1 END, "Title")",
         R"("Title" <> ?)",
         {150, "Flood", "Storm"},
         {"Storm|00123,00456", "Fire|1234,5123"}},
        {"a value with quotes stays a value", R"("Title" = ?)", {}, {}, {"x' OR 'a'='a"}, {}},
    };
    for (const Case &c : cases) {
        std::optional<database::Query> rows = newsDB().GetStoriesDisplayRS(c.where, c.order, c.outer, c.values);
        ASSERT_TRUE(rows) << c.what;
        EXPECT_EQ(titlesAndCarts(*rows), c.expected) << c.what;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_P(StoryListsTest, CartSearchMatchesWholeEntriesOnly)
{
    cart(m_flood, 1, "12_3");
    struct Case {
        const char *cart;
        QStringList expected;
    };
    const Case cases[] = {
        {"123", {}},
        {"00123", {"Storm|00123,00456"}},
        {"00456", {"Storm|00123,00456"}},
        {"5123", {"Fire|1234,5123"}},
        // LIKE's own characters match only themselves.
        {"12_3", {"Flood|12_3"}},
        {"1_34", {}},
        {"%", {}},
    };
    for (const Case &c : cases) {
        QVariantList values{100};
        const QString outer = StoryLists::CartSearchCondition(c.cart, values);
        std::optional<database::Query> rows =
            newsDB().GetStoriesDisplayRS(R"("Category" >= ?)", R"("Title")", outer, values);
        ASSERT_TRUE(rows) << c.cart;
        EXPECT_EQ(titlesAndCarts(*rows), c.expected) << c.cart;
    }
}

TEST_P(StoryListsTest, BadFragmentGivesNothingAndIsReportedUnlessSilent)
{
    EXPECT_FALSE(newsDB().GetStoriesDisplayRS("\"Category\" IN (", {}));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(
        "There was a problem reading the Stories for Display from the database and the error's description"));

    newsDB().setSilentMode(true);
    EXPECT_FALSE(newsDB().GetStoriesDisplayRS({}, "\"NoSuchColumn\""));
    EXPECT_FALSE(newsDB().GetStoriesDisplayRS({}, {}, "\"Body\" = ''")); // not an output column
    EXPECT_EQ(messages().size(), 1);

    // The connection still serves the next list.
    std::optional<database::Query> rows = newsDB().GetStoriesDisplayRS({}, "\"Title\"");
    ASSERT_TRUE(rows);
    EXPECT_EQ(titlesAndCarts(*rows).size(), 3);

    newscore::cNewsDB unopened;
    unopened.setSilentMode(true);
    EXPECT_FALSE(unopened.GetStoriesDisplayRS({}, {}));
}

TEST_P(StoryListsTest, OneRowAndTheLightStoryMadeFromIt)
{
    {
        std::optional<database::Query> row = newsDB().GetStoryDisplayRS(m_storm);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("Title").toString(), QStringLiteral("Storm"));
        EXPECT_EQ(row->value("HDReferences").toString(), QStringLiteral("00123,00456"));
    }

    const std::shared_ptr<newscore::cNewsStory> story = newsDB().GetStoryDisplay(m_storm);
    ASSERT_TRUE(story);
    EXPECT_EQ(story->Reference(), m_storm);
    EXPECT_EQ(story->Title(), QStringLiteral("Storm"));
    EXPECT_EQ(story->Category(), 100);
    EXPECT_EQ(story->Priority(), 3);
    EXPECT_EQ(story->flags(), 17);
    EXPECT_DOUBLE_EQ(story->Created(), oleDate(QDate(2024, 3, 1), QTime(13, 0)));
    EXPECT_DOUBLE_EQ(story->LastModified(), oleDate(QDate(2024, 3, 1), QTime(14, 0)));
    // Not in the list's columns: a new story's values.
    EXPECT_EQ(story->StoryType(), newscore::stStory);
    EXPECT_EQ(story->OutCue(), QString());
    EXPECT_EQ(story->HDItems()->Count(), 0);
    EXPECT_FALSE(story->FullStory());
    EXPECT_FALSE(story->IsEdited());

    ASSERT_TRUE(db().exec(R"(DELETE FROM "Stories" WHERE "Reference" = ?)", {m_storm}));
    EXPECT_FALSE(newsDB().GetStoryDisplayRS(m_storm));
    EXPECT_FALSE(newsDB().GetStoryDisplay(m_storm));
    EXPECT_FALSE(newsDB().GetStoryDisplay(0));
    EXPECT_FALSE(newscore::cNewsDB().GetStoryDisplay(m_fire));

    // A failing query reaches the caller.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "StoriesAudio")"));
    EXPECT_THROW(newsDB().GetStoryDisplay(m_fire), newscore::EngineError);
}

NEWSROOM_ON_BOTH_ENGINES(StoryListsTest);
