// The audio item object and the advert break: an audio item is edited only
// by real changes; an advert break is never edited and names itself by time.

#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/iNewsItem.h"

#include <gtest/gtest.h>

#include "EditedRecorder.h"

using newscore::cNewsAudio;

// Runs one item through its setters and counts the events, first as a new item and then as one
// that has a key and a creation date.
TEST(cNewsAudioTest, OnlyRealChangesMarkTheItem)
{
    cNewsAudio audio;
    EditedRecorder edited(&audio, &cNewsAudio::Edited);
    audio.setEdited(false);
    EXPECT_EQ(edited.count(), 0) << "False on an item that is not edited raises nothing";

    audio.setTitle(QString());
    audio.setAudioDuration(0.0f);
    audio.ResetDates();
    audio.ClearReference();
    EXPECT_EQ(edited.count(), 0) << "equal values and an unsaved item's reset change nothing";

    // Three real changes raise one event, because the first sets the flag and the others find it
    // set. A title that differs only in case counts as a change and is stored.
    audio.setTitle(QStringLiteral("Budget"));
    audio.setTitle(QStringLiteral("budget"));
    audio.setAudioDuration(30.0f);
    ASSERT_EQ(edited.count(), 1);
    EXPECT_TRUE(edited.values.at(0));
    EXPECT_EQ(audio.Title(), QStringLiteral("budget"));

    // An item as the reader leaves it.
    audio.setReference(17);
    // A creation date other than zero gives ResetDates something to change further down; on the
    // new item above the same call raised nothing.
    audio.setCreated(46000.25);
    audio.setEdited(false);
    edited.clear();
    // The duration is already 30, and the lock is no part of the edited state, so neither marks
    // the item.
    audio.setAudioDuration(30.0f);
    static_cast<newscore::iNewsItem &>(audio).setLocked(true);
    EXPECT_EQ(edited.count(), 0);
    audio.ResetDates();
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(audio.Created(), 0.0);

    audio.setEdited(false);
    // Clearing key 17 marks the item, while clearing an unsaved item's zero key did not.
    audio.ClearReference();
    EXPECT_TRUE(audio.IsEdited());
    EXPECT_EQ(audio.Reference(), 0);
}

TEST(cNewsAudioTest, AdvertBreakIsAFixedSlot)
{
    newscore::cNewsAdvert advert;
    newscore::iNewsItem &item = advert;
    EXPECT_EQ(advert.AudioDuration(), 30.0f);
    EXPECT_EQ(advert.ReferenceTime(), 0.0f);
    // 36000 seconds after midnight is 10:00:00, the time that appears in the title.
    advert.setReferenceTime(36000.0f);
    // The setters are called through the base interface, as code handling mixed items would do,
    // and the advert ignores both values.
    item.setTitle(QStringLiteral("Mine"));
    item.setCategory(5);
    EXPECT_EQ(item.Title(), QStringLiteral("--Ad. Break 10:00:00 --"));
    EXPECT_EQ(item.Category(), 0);
    EXPECT_EQ(item.Reference(), 0);
}

TEST(cNewsAudioTest, ItemTypes)
{
    // The base class keeps a title and a category by itself and answers a zero reference.
    newscore::iNewsItem bare;
    bare.setTitle(QStringLiteral("plain"));
    bare.setCategory(3);
    bare.ClearReference();
    EXPECT_EQ(bare.ItemType(), newscore::nitUnknown);
    EXPECT_EQ(bare.Reference(), 0);
    EXPECT_EQ(bare.Title(), QStringLiteral("plain"));
    EXPECT_EQ(bare.Category(), 3);
    EXPECT_EQ(cNewsAudio().ItemType(), 42);
    EXPECT_EQ(newscore::cNewsAdvert().ItemType(), 4);
}
