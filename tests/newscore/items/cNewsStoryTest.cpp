// The story object: edited flag and its event, reading time, value checks,
// attachments, destinations, the key's effect on the lists, and the cart
// refresh from the audio store.

#include "newscore/items/cNewsStory.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "EditedRecorder.h"

using newscore::cNewsStory;

namespace {

// Joins the words with single spaces, so the number of words in the text is exactly count.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("word%1").arg(i);
    return list.join(QLatin1Char(' '));
}

// A story read from storage: filled, then no longer edited.
struct ReadStory {
    // The story must be declared before the recorder, which is built with its address; members are
    // made in order of declaration.
    cNewsStory story;
    EditedRecorder<cNewsStory, decltype(&cNewsStory::Edited)> edited{&story, &cNewsStory::Edited};
    ReadStory()
    {
        // The flag is cleared first and the recorder afterwards, so an event raised by the
        // clearing does not count in the tests.
        story.setEdited(false);
        edited.clear();
    }
};

} // namespace

// Reading time is words divided by words a minute, times 60. At 60 words a minute the seconds
// equal the words counted, which makes the markup rows easy to read.
TEST(cNewsStoryTest, ReadingTimeFromTheBodyWords)
{
    struct Case {
        const char *name;
        QString body;
        float wordsPerMinute;
        float seconds;
    };
    // A speed of zero gives zero seconds instead of a division by zero. In the body-tag row the
    // text splits at spaces into three pieces, the two tags and the marked word, so three seconds
    // are expected.
    const Case cases[] = {
        {"300 words at 180 a minute", words(300), 180.0f, 100.0f},
        {"speed never set", words(300), 0.0f, 0.0f},
        {"empty body", QString(), 180.0f, 0.0f},
        // Upper-case paragraph tags count as HTML: one word is read.
        {"paragraph tags in capitals", QStringLiteral("<P> <b>one</b> </P>"), 60.0f, 1.0f},
        {"font tag", QStringLiteral("<font face=\"Arial\">one two</font>"), 60.0f, 2.0f},
        // A bare body tag or preformatted text is not HTML: the markup counts.
        {"bare body tag", QStringLiteral("<body> <b>one</b> </body>"), 60.0f, 3.0f},
        {"preformatted text", QStringLiteral("<pre> one </pre>"), 60.0f, 3.0f},
    };
    for (const Case &c : cases) {
        cNewsStory story;
        story.setReadWordsPerMinute(c.wordsPerMinute);
        story.setBody(c.body);
        EXPECT_FLOAT_EQ(story.ReadDuration(), c.seconds) << c.name;
        // The speed set after the body recomputes it too.
        cNewsStory later;
        later.setBody(c.body);
        later.setReadWordsPerMinute(c.wordsPerMinute);
        EXPECT_FLOAT_EQ(later.ReadDuration(), c.seconds) << c.name;
    }
}

// Twenty equal titles raise one event: the first changes the flag, and the rest leave it set.
TEST(cNewsStoryTest, EditedIsRaisedOnlyWhenTheFlagChanges)
{
    ReadStory read;
    cNewsStory &story = read.story;
    for (int i = 0; i < 20; ++i)
        story.setTitle(QStringLiteral("Title"));
    ASSERT_EQ(read.edited.count(), 1);
    EXPECT_TRUE(read.edited.values.at(0));
    story.setEdited(true);
    EXPECT_EQ(read.edited.count(), 1);
    story.setEdited(false);
    ASSERT_EQ(read.edited.count(), 2);
    EXPECT_FALSE(read.edited.values.at(1));

    // The same body again still recomputes and marks.
    story.setBody(QStringLiteral("a b"));
    story.setEdited(false);
    // The new speed recomputes the reading time, though the flag cleared just before must stay
    // clear.
    story.setReadWordsPerMinute(60.0f);
    EXPECT_FALSE(story.IsEdited()) << "the speed never marks";
    story.setBody(QStringLiteral("a b"));
    EXPECT_TRUE(story.IsEdited());
    // Two words at 60 a minute take two seconds.
    EXPECT_FLOAT_EQ(story.ReadDuration(), 2.0f);
}

// Sets valid values first and clears the flag, so that any mark seen later comes from the calls
// under test.
TEST(cNewsStoryTest, ValuesOutOfRangeAndEqualLinksAreIgnored)
{
    ReadStory read;
    cNewsStory &story = read.story;
    story.setPriority(4);
    story.setCategory(7);
    story.setHyperlink(QStringLiteral("https://example.org/a"));
    story.setEdited(false);
    read.edited.clear();

    // Priorities 10 and -1 lie outside the range and leave 4 in place; 9 is still accepted below.
    story.setPriority(10);
    story.setPriority(-1);
    story.setCategory(-1);
    story.setHyperlink(QStringLiteral("https://example.org/a"));
    // A text that cannot be read as a date leaves the creation date at zero and does not mark the
    // story.
    story.setCreatedString(QStringLiteral("not a date"));
    // These two setters do not mark the story either, although their values are new.
    story.setFullStory(true);
    story.setCorruptedReason(QStringLiteral("reason"));
    EXPECT_EQ(story.Priority(), 4);
    EXPECT_EQ(story.Category(), 7);
    EXPECT_EQ(story.Created(), 0.0);
    EXPECT_EQ(read.edited.count(), 0);
    EXPECT_FALSE(story.IsEdited());

    story.setPriority(9);
    EXPECT_EQ(story.Priority(), 9);
    EXPECT_TRUE(story.IsEdited());
}

TEST(cNewsStoryTest, DateTextsReadBack)
{
    ReadStory read;
    cNewsStory &story = read.story;
    const double moment = 46007.5; // 16 December 2025, 12:00
    story.setCreated(moment);
    const QString text = story.CreatedString();
    // The date is zeroed before the text is read, so the value found afterwards can have come only
    // from the text.
    story.setCreated(0.0);
    story.setEdited(false);
    story.setCreatedString(text);
    EXPECT_DOUBLE_EQ(story.Created(), moment);
    EXPECT_TRUE(story.IsEdited());
    story.setLastModified(46007.0);
    EXPECT_FALSE(story.LastModifiedString().contains(QLatin1Char(':'))) << "a date without time shows the date alone";
}

// Uses the story through its base interface, where the lock is kept apart from the story's own
// flags.
TEST(cNewsStoryTest, InterfaceLockAndResetDates)
{
    ReadStory read;
    cNewsStory &story = read.story;
    story.setflags(newscore::sfAsCaptured);
    story.setEdited(false);
    read.edited.clear();
    newscore::iNewsItem &item = story;
    item.setLocked(true);
    EXPECT_TRUE(item.Locked());
    // Locking must leave the flags word as it was, with sfAsCaptured alone, and must not mark the
    // story.
    EXPECT_EQ(story.flags(), int32_t(newscore::sfAsCaptured));
    EXPECT_FALSE(story.IsEdited());
    // Dates already zero: the story is marked all the same.
    item.ResetDates();
    EXPECT_TRUE(story.IsEdited());
    EXPECT_EQ(item.ItemType(), newscore::nitStory);
}

// Attachments and pictures are each numbered from one, and 0 or an empty name stands for not
// found.
TEST(cNewsStoryTest, AttachmentsAndPictures)
{
    cNewsStory story;
    // A full file name is this folder, the story's reference, a hyphen and the attachment's name,
    // so both the folder and the key must be set before it is asked for.
    story.setStoryFilesPath(QStringLiteral("/news/StoryFiles"));
    story.AssignReference(12);
    ASSERT_TRUE(story.AddAttachmentName(QStringLiteral("notes.doc")));
    ASSERT_TRUE(story.AddAttachmentName(QStringLiteral("Crash.JPG")));
    ASSERT_TRUE(story.AddAttachmentName(QStringLiteral("map.gif")));
    // Names are compared without regard to case, so NOTES.DOC is a duplicate of notes.doc and is
    // refused, as is an empty name.
    EXPECT_FALSE(story.AddAttachmentName(QStringLiteral("NOTES.DOC")));
    EXPECT_FALSE(story.AddAttachmentName(QString()));
    story.AddAttachmentName(QStringLiteral("photo.png"));

    EXPECT_EQ(story.NumberAttachments(), 4);
    // Four names are held, so 0 and 5 lie just outside the list at either end.
    EXPECT_EQ(story.AttachmentFileName(0), QString());
    EXPECT_EQ(story.AttachmentFileName(5), QString());
    EXPECT_EQ(story.GetAttachedFileIndex(QStringLiteral("crash.jpg")), 2);
    EXPECT_EQ(story.GetAttachedFileIndex(QString()), 0);
    EXPECT_EQ(story.AttachmentFullFileName(1), QStringLiteral("/news/StoryFiles/12-notes.doc"));
    // Crash.JPG and map.gif count as pictures; photo.png is held as an attachment but is not
    // counted among them.
    EXPECT_EQ(story.NumberAttachedImages(), 2);
    // Translates a picture's number into its attachment number: the second picture, map.gif, is
    // attachment 3.
    EXPECT_EQ(story.AttachedImageIndex(2), 3);
    EXPECT_EQ(story.AttachedImageIndex(3), 0);
    EXPECT_EQ(story.AttachedImageIndex(0), 0);
    EXPECT_EQ(story.AttachedImageFullFileName(1), QStringLiteral("/news/StoryFiles/12-Crash.JPG"));
    EXPECT_EQ(story.AttachedImageFullFileName(3), QString());
}

// Adding answers a position in the list, whereas removing takes the destination's number; the two
// must not be mixed up.
TEST(cNewsStoryTest, Destinations)
{
    ReadStory read;
    cNewsStory &story = read.story;
    EXPECT_EQ(story.AddDestinationByNumber(3), 1);
    EXPECT_EQ(story.AddDestinationByNumber(5), 2);
    // Adding number 5 again answers its existing position 2 and makes no second entry.
    EXPECT_EQ(story.AddDestinationByNumber(5), 2);
    EXPECT_EQ(read.edited.count(), 1);
    // Number 0 and a null destination are refused with position 0.
    EXPECT_EQ(story.AddDestinationByNumber(0), 0);
    EXPECT_EQ(story.AddDestination(nullptr), 0);
    EXPECT_EQ(story.Destination(2)->DestinationItemNumber, 5);
    EXPECT_EQ(story.Destination(2)->Status, 0);
    EXPECT_EQ(story.Destination(3), nullptr);

    story.setEdited(false);
    EXPECT_FALSE(story.RemoveDestination(9));
    EXPECT_FALSE(story.RemoveDestination(0));
    EXPECT_FALSE(story.IsEdited());
    // This removes the destination numbered 3, which stood at position 1. Number 5 then moves up
    // from position 2 to position 1.
    EXPECT_TRUE(story.RemoveDestination(3));
    EXPECT_TRUE(story.IsEdited());
    ASSERT_EQ(story.NumberDestinations(), 1);
    EXPECT_EQ(story.Destination(1)->DestinationItemNumber, 5);
}

// setReference with another key empties both lists, as the entries belonged to the old key, while
// AssignReference gives a key and keeps them.
TEST(cNewsStoryTest, ANewKeyEmptiesTheListsButTheSaveKeepsThem)
{
    auto fill = [](cNewsStory &story) {
        story.AddAttachmentName(QStringLiteral("a.doc"));
        story.AddDestinationByNumber(5);
    };
    cNewsStory story;
    story.setReference(12);
    fill(story);
    story.setEdited(false);
    // Setting the same key again keeps the lists but still marks the story.
    story.setReference(12);
    EXPECT_EQ(story.NumberAttachments(), 1);
    EXPECT_EQ(story.NumberDestinations(), 1);
    EXPECT_TRUE(story.IsEdited());
    story.setReference(13);
    EXPECT_EQ(story.NumberAttachments(), 0);
    EXPECT_EQ(story.NumberDestinations(), 0);

    // A new story gets its key on its first save with its default destinations.
    cNewsStory fresh;
    fill(fresh);
    // The lists were filled while the story had no key; assigning 40 must not lose them, or a
    // first save would have nothing to store with the story.
    fresh.AssignReference(40);
    EXPECT_EQ(fresh.Reference(), 40);
    EXPECT_EQ(fresh.NumberDestinations(), 1);
    EXPECT_EQ(fresh.NumberAttachments(), 1);

    // A copy drops them.
    newscore::iNewsItem &item = fresh;
    item.ClearReference();
    EXPECT_EQ(fresh.Reference(), 0);
    EXPECT_EQ(fresh.NumberDestinations(), 0);
}

// The story listens to its cart list, so adding a cart there marks it without any setter of the
// story being called.
TEST(cNewsStoryTest, CartsChangeMarksTheStoryAndCountInTheTotal)
{
    ReadStory read;
    cNewsStory &story = read.story;
    auto cart = std::make_shared<audiostore::HDItem>();
    cart->setLength(40.0f);
    story.HDItems()->Add(cart);
    EXPECT_TRUE(story.IsEdited());
    story.setReadWordsPerMinute(180.0f);
    story.setBody(words(300));
    // 300 words at 180 a minute give 100 seconds, and the cart adds its length of 40.
    EXPECT_FLOAT_EQ(story.TotalDuration(), 140.0f);
}

// Compares stale cart copies in a story with the carts in a real store in a temporary folder; the
// answer must come from the store.
TEST(cNewsStoryTest, AudioDurationRefreshesCartsFromTheStore)
{
    cNewsStory story;
    // Without a store the duration is zero.
    EXPECT_EQ(story.GetAudioDuration(nullptr), 0.0f);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    audiostore::DuzoRazAudio store;
    ASSERT_TRUE(store.Open(folder.path())) << store.LastError().toStdString();
    // The three extro times add up to 20 seconds, and the zero among them adds nothing.
    const float extros[] = {12.5f, 0.0f, 7.5f};
    for (int i = 0; i < 3; ++i) {
        const QString cart = QString::number(101 + i);
        auto saved = store.GetHDItem(cart);
        ASSERT_TRUE(saved);
        saved->setTitle(QStringLiteral("Cart %1").arg(i));
        saved->setExtro(extros[i]);
        ASSERT_EQ(store.SaveHDItem(cart, *saved, audiostore::kSaveEverything), audiostore::srOK)
            << store.LastError().toStdString();
        // The story holds an old copy of the cart.
        auto old = std::make_shared<audiostore::HDItem>();
        // The reference is read back from the store, so the copy carries it in the store's own
        // form. Its extro of 99 would spoil the sum if the copy were not refreshed.
        old->setReference(store.GetHDItem(cart)->Reference());
        old->setExtro(99.0f);
        story.HDItems()->Add(old);
    }
    // A cart the store does not have keeps its item and adds nothing.
    auto gone = std::make_shared<audiostore::HDItem>();
    gone->setReference(QStringLiteral("00999"));
    gone->setExtro(50.0f);
    story.HDItems()->Add(gone);
    // Adding the carts has marked the story, so the flag is cleared to show that the refresh
    // itself does not mark it.
    story.setEdited(false);

    // 12.5 + 0 + 7.5 gives 20: neither the old 99-second values nor the missing cart's 50 are
    // counted.
    EXPECT_FLOAT_EQ(story.GetAudioDuration(&store), 20.0f);
    EXPECT_FALSE(story.IsEdited());
    // Title and extro time are both refreshed; the old copy had no title.
    EXPECT_EQ(story.HDItems()->Item(1)->Title(), QStringLiteral("Cart 0"));
    // This compares pointers: the missing cart must still be the very same object, at its old
    // position.
    EXPECT_EQ(story.HDItems()->Item(4), gone);
    // Later cart changes mark the story again.
    story.HDItems()->Remove(4);
    EXPECT_TRUE(story.IsEdited());
}
