// The news database following the audio store's events on both engines: carts
// saved, moved and deleted through a real store, and the conditions under
// which nothing is followed.

#include "CartStoreFixture.h"

#include "audiostore/HDItem.h"

// Changes carts in a real audio store and checks how the news database carries each change into
// its story lists and audio rows. The store's event reaches the news database during the call, so
// the tables can be read straight afterwards. m_events records the signals raised on the way, and
// the stamps show which rows were touched. Carts are given to the store as "9001" and kept in the
// tables with five digits, as "09001".
class cNewsDBCallbacksTest : public CartStoreFixture {
protected:
    QString audioModified(int32_t reference) { return lastModified("Audio", reference); }
};

TEST_P(cNewsDBCallbacksTest, SavedCartAddsOrRefreshesItsRow)
{
    // The first list holds carts with audio, the second a cart without any. The row for 124 is
    // added by hand, so it exists before its cart is saved.
    openStore({"9001", "9002", "123", "124"}, {"9003"});
    const int32_t outsideWithRow = addAudio("00124");

    // In the alter range (the system may alter it with nobody logged on): added.
    saveCart("9001", "Fire", 1.5f);
    const int32_t added = newsDB().GetAudioReferenceByHDRef("9001");
    ASSERT_GT(added, 0);
    EXPECT_EQ(audioRows(), (QStringList{"00124|Old title", "09001|Fire"}));
    EXPECT_EQ(m_events, QStringList{QString("AudioSaved %1").arg(added)});

    // Outside it: a cart without a row is left alone, one with a row refreshed.
    m_events.clear();
    saveCart("123", "Outside", 1);
    saveCart("124", "Outside too", 2);
    // A cart that holds no audio changes nothing.
    saveCart("9003", "Still empty", 0);
    // Neither 00123 nor 09003 has gained a row.
    EXPECT_EQ(audioRows(), (QStringList{"00124|Outside too", "09001|Fire"}));
    // The new duration is taken from the cart while the author in the row stays.
    EXPECT_EQ(rowsOf(R"(SELECT "AudioDuration", "Author" FROM "Audio" WHERE "Reference" = ?)", {outsideWithRow}),
              QStringList{"2|Ann"});
    EXPECT_NE(audioModified(outsideWithRow), "2020-01-01 08:00:00");
    EXPECT_EQ(m_events, QStringList{QString("AudioSaved %1").arg(outsideWithRow)});
    EXPECT_TRUE(history().isEmpty());
}

TEST_P(cNewsDBCallbacksTest, MovedCartTakesItsStoriesAndRowAlong)
{
    openStore({"9001", "9002"});
    const int32_t first = addStory("First", {"09001", "09002"});
    const int32_t second = addStory("Second", {"09001"});
    const int32_t untouched = addStory("Untouched", {"09002"});
    const int32_t audio = addAudio("09001");

    ASSERT_TRUE(m_store->MoveHDItem("9001", "9005"));

    // The new number takes the place of the old one in the story's order; 09002 stays second.
    EXPECT_EQ(storyCarts(first), (QStringList{"09005", "09002"}));
    EXPECT_EQ(storyCarts(second), QStringList{"09005"});
    EXPECT_EQ(lastModified("Stories", first), "2024-03-05 14:07:09");
    EXPECT_EQ(lastModified("Stories", second), "2024-03-05 14:07:09");
    EXPECT_EQ(lastModified("Stories", untouched), "2020-01-01 08:00:00");
    EXPECT_EQ(audioRows(), QStringList{"09005|Old title"});
    EXPECT_EQ(audioModified(audio), "2024-03-05 14:07:09");
    // One event for each story changed; the audio row's new number raises none.
    EXPECT_EQ(m_events, (QStringList{QString("StorySaved %1").arg(first), QString("StorySaved %1").arg(second)}));
    const QString notices = rows().join(",");
    EXPECT_TRUE(notices.contains("Stories.LastItemFiledXML=2024-03-05T14:07:09")) << notices.toStdString();
    EXPECT_TRUE(notices.contains("Audio.LastItemFiledXML=2024-03-05T14:07:09")) << notices.toStdString();
    EXPECT_TRUE(history().isEmpty());

    // A cart no story lists: only its row follows, with no event.
    m_events.clear();
    ASSERT_TRUE(m_store->MoveHDItem("9005", "9006"));
    EXPECT_EQ(storyCarts(second), QStringList{"09006"});
    // The move to 9006 changed stories too, and their events must not count in the next check.
    m_events.clear();
    const int32_t lonely = addAudio("09002");
    // Takes 09002 out of the stories that list it, so that only its audio row is left to follow.
    ASSERT_TRUE(db().exec(R"(DELETE FROM "StoriesAudio" WHERE "HDReference" = '09002')"));
    ASSERT_TRUE(m_store->MoveHDItem("9002", "9007"));
    EXPECT_EQ(audioRows(), (QStringList{"09006|Old title", "09007|Old title"}));
    EXPECT_EQ(lastModified("Audio", lonely), "2024-03-05 14:07:09");
    EXPECT_TRUE(m_events.isEmpty()) << m_events.join(", ").toStdString();
}

TEST_P(cNewsDBCallbacksTest, MoveOntoANumberWithARowLeavesTheOldRow)
{
    openStore({"9001"});
    const int32_t story = addStory("Fire", {"09001"});
    addAudio("09001", "Moved");
    addAudio("09009", "Stale"); // a row whose cart is empty

    ASSERT_TRUE(m_store->MoveHDItem("9001", "9009"));

    EXPECT_EQ(storyCarts(story), QStringList{"09009"});
    // 09009 already has a row, so the moved cart's row keeps its old number and neither is
    // overwritten. The story follows the cart all the same.
    EXPECT_EQ(audioRows(), (QStringList{"09001|Moved", "09009|Stale"}));
    EXPECT_EQ(m_events, QStringList{QString("StorySaved %1").arg(story)});
}

TEST_P(cNewsDBCallbacksTest, DeletedCartLeavesItsStoriesAndLosesItsRow)
{
    openStore({"9001", "9002"});
    const int32_t story = addStory("Fire", {"09001", "09002"});
    const int32_t audio = addAudio("09001");

    ASSERT_TRUE(m_store->DeleteHDItem("9001", audiostore::kDeleteNotifying));

    EXPECT_EQ(storyCarts(story), QStringList{"09002"});
    EXPECT_EQ(lastModified("Stories", story), "2024-03-05 14:07:09");
    EXPECT_TRUE(audioRows().isEmpty());
    // The story's change is told before the deletion of the audio item.
    EXPECT_EQ(m_events, (QStringList{QString("StorySaved %1").arg(story), QString("ItemDeleted 42 %1").arg(audio)}));
    // A deletion is entered in the history, whereas the saves and moves above leave it empty.
    EXPECT_EQ(history(), QStringList{QString("42|%1|Audio Deleted").arg(audio)});
}

TEST_P(cNewsDBCallbacksTest, NothingIsFollowedWhenSwitchedOffClosedOrNotOneOfTheThree)
{
    openStore({"9001", "9002"});
    const int32_t story = addStory("Fire", {"09001", "09002"});
    addAudio("09002");
    // Taken before anything happens; the later checks compare with these two lists.
    const QStringList carts = storyCarts(story);
    const QStringList audio = audioRows();

    settings().setUpdateStoriesWithAudioChanges(false);
    saveCart("9001", "Fire", 1);
    ASSERT_TRUE(m_store->MoveHDItem("9002", "9005"));
    ASSERT_TRUE(m_store->DeleteHDItem("9001", audiostore::kDeleteNotifying));
    EXPECT_EQ(storyCarts(story), carts);
    EXPECT_EQ(audioRows(), audio);

    // Switched on again, so that from here on the switch cannot be the reason why nothing changes.
    settings().setUpdateStoriesWithAudioChanges(true);
    // Handed straight to the callback, with no store involved; each number must return 0 and leave
    // the cancel flag alone.
    for (int32_t event : {7, 1, 99}) {
        QString cart = "09005", none;
        bool cancel = false;
        EXPECT_EQ(newsDB().Callback(event, cart, none, 0, cancel), 0);
        EXPECT_FALSE(cancel);
    }
    bool stop = false;
    EXPECT_EQ(newsDB().HardDiskItemsFound(nullptr, stop), 0);
    EXPECT_FALSE(stop);

    // A closed database follows nothing either.
    auto other = openAnother();
    ASSERT_TRUE(other);
    // Only the news database gets the connection that is about to close; the rows are still read
    // through the fixture's own.
    newsDB().setADOConnection(other);
    other->close();
    // The cart moved here from 9002 while following was off. Following is on now, so only the
    // closed connection holds the change back.
    ASSERT_TRUE(m_store->DeleteHDItem("9005", audiostore::kDeleteNotifying));
    newsDB().setADOConnection(connection());
    EXPECT_EQ(storyCarts(story), carts);
    EXPECT_EQ(audioRows(), audio);
    EXPECT_TRUE(m_events.isEmpty()) << m_events.join(", ").toStdString();
}

NEWSROOM_ON_BOTH_ENGINES(cNewsDBCallbacksTest);
