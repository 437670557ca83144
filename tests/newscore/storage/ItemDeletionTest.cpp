// Deleting stories and audio items, and the story priority, on both engines
// with a real audio store: what a deletion takes along and what it leaves,
// files and carts removed only after the rows are gone, a refused deletion
// that leaves the item whole, and the store's callbacks.

#include "CartStoreFixture.h"

#include "services/Interaction.h"

#include <QDir>
#include <QFile>

namespace {

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class ItemDeletionTest : public CartStoreFixture {
protected:
    QString storyFile(const QString &name) const { return QDir(address().location).filePath("StoryFiles/" + name); }
    // A story with a destination and an attachment row, and its files plus
    // the file of a story whose Reference starts with the same digits.
    int32_t storyWithAttachments(const QStringList &carts)
    {
        const int32_t story = addStory("Fire", carts);
        EXPECT_TRUE(db().exec(R"(INSERT INTO "StoryDestinations" ("StoryReference", "DestinationItemNumber", "Status")
                                 VALUES (?, 3, 0))",
                              {story}));
        EXPECT_TRUE(db().exec(R"(INSERT INTO "StoryAttachments" ("StoryReference", "Position", "ImageFilename")
                                 VALUES (?, 1, 'map.jpg'))",
                              {story}));
        for (const QString &name : {QString("%1-map.jpg"), QString("%1-notes"), QString("1%1-map.jpg")})
            EXPECT_TRUE(touch(storyFile(name.arg(story))));
        return story;
    }
    QStringList rowsOfStory(int32_t story)
    {
        QStringList counts;
        for (const char *sql : {R"(SELECT COUNT(*) FROM "Stories" WHERE "Reference" = ?)",
                                R"(SELECT COUNT(*) FROM "StoryDestinations" WHERE "StoryReference" = ?)",
                                R"(SELECT COUNT(*) FROM "StoryAttachments" WHERE "StoryReference" = ?)",
                                R"(SELECT COUNT(*) FROM "StoriesAudio" WHERE "StoryReference" = ?)"})
            counts << column(sql, {story});
        return counts;
    }
};

TEST_P(ItemDeletionTest, StoryTakesAlongOnlyTheAlterableCartsNoOtherStoryUses)
{
    openStore({"9001", "9002", "123"});
    logOn();
    const int32_t story = storyWithAttachments({"09001", "09002", "00123"});
    const int32_t other = addStory("Other", {"09002"});
    const int32_t own = addAudio("09001");
    addAudio("09002");
    addAudio("00123");

    ASSERT_TRUE(newsDB().DeleteStory(story, false, true));

    EXPECT_EQ(rowsOfStory(story), (QStringList{"0", "0", "0", "0"}));
    EXPECT_EQ(storyCarts(other), QStringList{"09002"});
    EXPECT_EQ(audioRows(), (QStringList{"00123|Old title", "09002|Old title"}));
    EXPECT_FALSE(holdsAudio("9001"));
    EXPECT_TRUE(holdsAudio("9002"));
    EXPECT_TRUE(holdsAudio("123"));
    // The cart went without the store's callbacks.
    EXPECT_TRUE(m_storeEvents.seen.isEmpty()) << m_storeEvents.seen.join(", ").toStdString();
    EXPECT_EQ(m_events, (QStringList{QString("ItemDeleted 42 %1").arg(own), QString("ItemDeleted 41 %1").arg(story)}));
    EXPECT_EQ(history(),
              (QStringList{QString("42|%1|Audio Deleted").arg(own), QString("41|%1|Story Deleted").arg(story)}));
    EXPECT_FALSE(QFile::exists(storyFile(QString("%1-map.jpg").arg(story))));
    EXPECT_FALSE(QFile::exists(storyFile(QString("%1-notes").arg(story))));
    EXPECT_TRUE(QFile::exists(storyFile(QString("1%1-map.jpg").arg(story))));
}

TEST_P(ItemDeletionTest, PersonWithoutCartRightsKeepsEveryCart)
{
    openStore({"9001"});
    const int32_t story = addStory("Fire", {"09001"});
    addAudio("09001");
    // Nobody is logged on at the editing program: no cart may be altered.
    ASSERT_TRUE(newsDB().DeleteStory(story, true, false));
    EXPECT_EQ(audioRows(), QStringList{"09001|Old title"});
    EXPECT_TRUE(holdsAudio("9001"));
    EXPECT_EQ(m_events, QStringList{QString("ItemDeleted 41 %1").arg(story)});
}

TEST_P(ItemDeletionTest, RefusedStoryDeletionLeavesEverythingWhole)
{
    openStore({"9001"});
    logOn();
    const int32_t story = storyWithAttachments({"09001"});
    addAudio("09001");
    refuseStatements("DELETE", "StoryAttachments");

    EXPECT_FALSE(newsDB().DeleteStory(story, true, true));

    EXPECT_EQ(rowsOfStory(story), (QStringList{"1", "1", "1", "1"}));
    EXPECT_EQ(audioRows(), QStringList{"09001|Old title"});
    EXPECT_TRUE(holdsAudio("9001"));
    EXPECT_TRUE(QFile::exists(storyFile(QString("%1-map.jpg").arg(story))));
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_TRUE(history().isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QString("deleting Story Reference %1").arg(story)))
        << messages()[0].toStdString();
}

TEST_P(ItemDeletionTest, OpeningChecksRefuseWithoutTouchingAnything)
{
    EXPECT_FALSE(newsDB().DeleteStory(0, true, true));
    EXPECT_FALSE(newsDB().DeleteAudio(-1, false, false, false));
    newscore::cNewsDB unopened;
    EXPECT_FALSE(unopened.DeleteStory(1, true, true));
    EXPECT_FALSE(unopened.DeleteAudio(1, false, false, false));
    EXPECT_FALSE(unopened.ChangeStoryPriority(1, 1));
    // A row that is not there counts as deleted, with nothing logged or raised.
    EXPECT_TRUE(newsDB().DeleteAudio(4242, true, true, true));
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(ItemDeletionTest, AudioStillListedByStoriesIsRefusedWithTheirCount)
{
    openStore({"9001", "9002"});
    logOn();
    const int32_t once = addAudio("09001");
    const int32_t twice = addAudio("09002");
    addStory("A", {"09001", "09002"});
    addStory("B", {"09002"});

    EXPECT_FALSE(newsDB().DeleteAudio(once, true, true, false));
    EXPECT_FALSE(newsDB().DeleteAudio(twice, true, false, false));
    EXPECT_EQ(messages(), (QStringList{"Cart 09001 cannot be deleted as it is still in use by 1 story,",
                                       "Cart 09002 cannot be deleted as it is still in use by 2 stories"}));
    newsDB().setSilentMode(true);
    EXPECT_FALSE(newsDB().DeleteAudio(once, true, true, false));
    EXPECT_EQ(messages().size(), 2);
    EXPECT_EQ(audioRows().size(), 2);
    EXPECT_TRUE(holdsAudio("9001"));
    EXPECT_TRUE(m_events.isEmpty());
}

TEST_P(ItemDeletionTest, AudioCartGoesOnlyWhenAlterableAndAsked)
{
    openStore({"9001", "9002", "123"});
    logOn();
    const struct {
        const char *cart;
        bool deleteCart;
        bool callbacks;
        bool cartKept;
        const char *storeEvents;
    } cases[] = {
        {"09001", true, false, false, ""},
        {"09002", false, true, true, ""},
        // Outside the alter range: stories do not refuse it and it is never deleted.
        {"00123", true, true, true, ""},
    };
    for (const auto &c : cases) {
        const int32_t story = addStory(QString("Uses ") + c.cart, {c.cart});
        const int32_t audio = addAudio(c.cart);
        m_events.clear();
        m_storeEvents.seen.clear();
        const bool checkStories = QString(c.cart) == "00123";
        ASSERT_TRUE(newsDB().DeleteAudio(audio, checkStories, c.deleteCart, c.callbacks)) << c.cart;
        EXPECT_TRUE(column(R"(SELECT "Reference" FROM "Audio" WHERE "Reference" = ?)", {audio}).isEmpty()) << c.cart;
        EXPECT_EQ(holdsAudio(c.cart), c.cartKept) << c.cart;
        EXPECT_EQ(m_storeEvents.seen.join(", "), QString(c.storeEvents)) << c.cart;
        EXPECT_EQ(m_events, QStringList{QString("ItemDeleted 42 %1").arg(audio)}) << c.cart;
        // The row goes alone: the story keeps listing the cart.
        EXPECT_EQ(storyCarts(story), QStringList{c.cart}) << c.cart;
    }
    EXPECT_EQ(history().size(), 3);
    EXPECT_TRUE(history()[0].endsWith("|Audio Deleted"));
}

TEST_P(ItemDeletionTest, CartDeletedWithCallbacksLeavesTheStoriesThroughTheStoreEvent)
{
    openStore({"9001"});
    logOn();
    const int32_t story = addStory("Fire", {"09001"});
    const int32_t audio = addAudio("09001");

    ASSERT_TRUE(newsDB().DeleteAudio(audio, false, true, true));

    EXPECT_FALSE(holdsAudio("9001"));
    EXPECT_EQ(m_storeEvents.seen, (QStringList{"7 09001", "8 09001"}));
    EXPECT_TRUE(storyCarts(story).isEmpty());
    EXPECT_EQ(lastModified("Stories", story), "2024-03-05 14:07:09");
    EXPECT_EQ(m_events, (QStringList{QString("StorySaved %1").arg(story), QString("ItemDeleted 42 %1").arg(audio)}));
}

TEST_P(ItemDeletionTest, RefusedAudioDeletionKeepsRowAndCart)
{
    openStore({"9001"});
    logOn();
    const int32_t audio = addAudio("09001");
    refuseStatements("DELETE", "Audio");

    EXPECT_FALSE(newsDB().DeleteAudio(audio, true, true, true));

    EXPECT_EQ(audioRows(), QStringList{"09001|Old title"});
    EXPECT_TRUE(holdsAudio("9001"));
    EXPECT_TRUE(m_storeEvents.seen.isEmpty());
    EXPECT_TRUE(m_events.isEmpty());
    EXPECT_TRUE(history().isEmpty());
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains(QString("Deleting Audio Reference %1").arg(audio)));
}

TEST_P(ItemDeletionTest, PriorityChangesOnlyThePriority)
{
    loadTrees();
    const int32_t story = addStory("Fire");
    const QStringList before = rowsOf(R"(SELECT "Priority", "LastModified" FROM "Stories")");
    const int16_t valid = newsDB().StoryPriorities()->Item(2)->ItemNumber();

    EXPECT_FALSE(newsDB().ChangeStoryPriority(story, 999));
    EXPECT_FALSE(newsDB().ChangeStoryPriority(story, 0)); // the tree's root
    EXPECT_FALSE(newsDB().ChangeStoryPriority(0, valid));
    EXPECT_EQ(rowsOf(R"(SELECT "Priority", "LastModified" FROM "Stories")"), before);
    EXPECT_TRUE(m_events.isEmpty());

    ASSERT_TRUE(newsDB().ChangeStoryPriority(story, valid));
    EXPECT_EQ(rowsOf(R"(SELECT "Priority", "LastModified" FROM "Stories")"),
              QStringList{QString("%1|2020-01-01 08:00:00").arg(valid)});
    // A story that is not there: nothing written, nothing announced.
    EXPECT_FALSE(newsDB().ChangeStoryPriority(story + 1, valid));
    EXPECT_EQ(m_events, QStringList{QString("StorySaved %1").arg(story)});
    EXPECT_TRUE(history().isEmpty());
    EXPECT_FALSE(rows().join(",").contains("LastItemFiled"));
}

TEST_P(ItemDeletionTest, PriorityAStoryCannotHoldIsRefusedEvenFromTheTree)
{
    // The tree has an entry 10, but a story holds only 0 to 9: stored, it
    // would read back as 0.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryPriorities" ("ItemNumber", "ParentItemNumber", "Description")
                             VALUES (10, 0, 'Flash'))"));
    loadTrees();
    ASSERT_TRUE(newsDB().StoryPriorities()->FindItem(10));
    const int32_t story = addStory("Fire");

    EXPECT_FALSE(newsDB().ChangeStoryPriority(story, 10));
    EXPECT_EQ(rowsOf(R"(SELECT "Priority", "LastModified" FROM "Stories")"),
              QStringList{"1|2020-01-01 08:00:00"});
    EXPECT_TRUE(m_events.isEmpty());
}

NEWSROOM_ON_BOTH_ENGINES(ItemDeletionTest);
