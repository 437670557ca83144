// The bulletin object: default titles from the replaceable clock, the
// running order and its length, the edited flag and its event, usage.

#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include "audiostore/HDItemList.h"
#include "services/Clock.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

#include "EditedRecorder.h"

using newscore::cNewsBulletin;

namespace {

// The tests replace the process-wide clock, so the fixture puts back the default after each one,
// even when an ASSERT has ended the test early.
class cNewsBulletinTest : public ::testing::Test {
protected:
    void TearDown() override { services::installClock(nullptr); }
    // The clock stands at that local time; the zone is one hour east of UTC.
    std::shared_ptr<services::FakeClock> setClock(const QDate &date, const QTime &time)
    {
        // A fixed offset of 3600 seconds has no summer time, so local 09:00 is 08:00 UTC on any
        // date. The fake clock takes the UTC moment and the zone separately.
        const QTimeZone zone(3600);
        auto clock = std::make_shared<services::FakeClock>(QDateTime(date, time, zone).toUTC(), zone);
        services::installClock(clock);
        // The clock is returned so that a test can move it on after it has been installed.
        return clock;
    }
    // Formats with the default locale, so the expected month names follow the machine's language.
    static QString dayText(const QDate &date) { return QLocale().toString(date, QStringLiteral("dd MMM yyyy")); }
    const QDate today{2026, 12, 16};
};

// Builds a story of known reading time: the body is one-letter words joined by single spaces, read
// at 180 words a minute, so 300 words take 100 seconds. Each pair in carts is a length and an
// extro time, in that order.
std::shared_ptr<newscore::cNewsStory> storyOf(int words, const QList<std::pair<float, float>> &carts)
{
    auto story = std::make_shared<newscore::cNewsStory>();
    QStringList list;
    for (int i = 0; i < words; ++i)
        list << QStringLiteral("w");
    story->setReadWordsPerMinute(180.0f);
    story->setBody(list.join(QLatin1Char(' ')));
    for (const auto &[length, extro] : carts) {
        auto cart = std::make_shared<audiostore::HDItem>();
        cart->setLength(length);
        cart->setExtro(extro);
        story->HDItems()->Add(cart);
    }
    return story;
}

} // namespace

// The title is rounded up to a quarter of an hour, with exact quarters treated in two ways, as the
// table shows.
TEST_F(cNewsBulletinTest, DefaultTitleNamesTheNextQuarterHour)
{
    struct Case {
        QTime time;
        QDate day;
        const char *clock;
    };
    // A time exactly on a quarter keeps it (10:15:00 gives 10:15) and one second more moves on to
    // 10:30. The full hour is the exception: 10:00:00 gives 10:15. From 23:50 the title rolls over
    // to midnight, and its date must move to the next day with it.
    const Case cases[] = {
        {QTime(10, 7, 30), today, "10:15"},  {QTime(10, 15, 0), today, "10:15"},
        {QTime(10, 15, 1), today, "10:30"},  {QTime(10, 52, 0), today, "11:00"},
        {QTime(10, 0, 0), today, "10:15"},   {QTime(23, 45, 0), today, "23:45"},
        {QTime(23, 50, 0), today.addDays(1), "00:00"},
    };
    for (const Case &c : cases) {
        // Each row installs its clock before making its bulletin, so no title can come from the
        // previous row's time.
        setClock(today, c.time);
        cNewsBulletin bulletin;
        EXPECT_EQ(bulletin.Title(), dayText(c.day) + QStringLiteral(", ") + QLatin1String(c.clock))
            << c.time.toString().toStdString();
        // Making up the default title must not mark a new bulletin as edited.
        EXPECT_FALSE(bulletin.IsEdited());
        EXPECT_TRUE(bulletin.HasDefaultTitle());
    }
}

// Follows one running order of a story, an audio item and an advert through every change of its
// length.
TEST_F(cNewsBulletinTest, RunningOrderLengthAtTenPastTen)
{
    setClock(today, QTime(10, 7, 30));
    cNewsBulletin bulletin;
    // 300 words at 180 a minute read in 100 s; the carts last 20 + 30 + 40 s
    // whatever their extro times.
    auto story = storyOf(300, {{20.0f, 5.0f}, {30.0f, 6.0f}, {40.0f, 7.0f}});
    auto audio = std::make_shared<newscore::cNewsAudio>();
    audio->setAudioDuration(30.0f);
    auto advert = std::make_shared<newscore::cNewsAdvert>();

    // AppendItem answers the one-based position that the item was given.
    EXPECT_EQ(bulletin.AppendItem(story), 1);
    EXPECT_EQ(bulletin.AppendItem(audio), 2);
    EXPECT_EQ(bulletin.AppendItem(advert), 3);
    EXPECT_EQ(bulletin.Title(), dayText(today) + QStringLiteral(", 10:15"));
    EXPECT_FLOAT_EQ(story->ReadDuration(), 100.0f);
    // The total is 100 seconds of reading plus 90 seconds of carts. With the audio item and the
    // advert at 30 seconds each, the bulletin comes to 250.
    EXPECT_FLOAT_EQ(story->TotalDuration(), 190.0f);
    EXPECT_FLOAT_EQ(bulletin.Length(), 250.0f);

    // A change inside an item waits for UpdateLength.
    audio->setAudioDuration(45.0f);
    EXPECT_FLOAT_EQ(bulletin.Length(), 250.0f);
    bulletin.UpdateLength();
    EXPECT_FLOAT_EQ(bulletin.Length(), 265.0f);

    // An empty position adds nothing and answers nothing; setting it does not mark.
    bulletin.setEdited(false);
    // Emptying position 2 takes out the 45-second audio item, so 265 falls to 220 at once, with no
    // call of UpdateLength.
    bulletin.setNewsItem(2, nullptr);
    EXPECT_EQ(bulletin.NewsItem(2), nullptr);
    EXPECT_FLOAT_EQ(bulletin.Length(), 220.0f);
    EXPECT_FALSE(bulletin.IsEdited());
    // A position past the end answers null, just as the emptied one does.
    EXPECT_EQ(bulletin.NewsItem(4), nullptr);

    bulletin.Clear();
    EXPECT_EQ(bulletin.NumberItems(), 0);
    EXPECT_EQ(bulletin.Length(), 0.0f);
}

// Positions count from one. Inserting clamps a position outside the list, while removing and
// replacing ignore it.
TEST_F(cNewsBulletinTest, InsertRemoveAndReplace)
{
    setClock(today, QTime(9, 0));
    cNewsBulletin bulletin;
    EditedRecorder edited(&bulletin, &cNewsBulletin::BulletinEdited);
    auto first = std::make_shared<newscore::cNewsAdvert>();
    auto second = std::make_shared<newscore::cNewsAdvert>();
    auto third = std::make_shared<newscore::cNewsAdvert>();
    EXPECT_FALSE(bulletin.InsertItem(nullptr, 1));
    EXPECT_TRUE(bulletin.InsertItem(first, 1));
    // Position 0 is taken as the front and position 9 as the end, so the order becomes second,
    // first, third.
    EXPECT_TRUE(bulletin.InsertItem(second, 0));
    EXPECT_TRUE(bulletin.InsertItem(third, 9));
    ASSERT_EQ(bulletin.NumberItems(), 3);
    EXPECT_EQ(bulletin.NewsItem(1), second);
    EXPECT_EQ(bulletin.NewsItem(3), third);
    EXPECT_EQ(edited.count(), 3);

    edited.clear();
    // With three items, 0 and 4 are both outside the list. These calls and the null replacement
    // must change nothing and raise no event.
    bulletin.RemoveItem(0);
    bulletin.RemoveItem(4);
    EXPECT_FALSE(bulletin.ReplaceItem(4, first));
    EXPECT_FALSE(bulletin.ReplaceItem(1, nullptr));
    EXPECT_EQ(edited.count(), 0);
    // Removing the front item leaves first and third; replacing position 2 then puts second in the
    // place of third. Two adverts of 30 seconds give the final 60.
    bulletin.RemoveItem(1);
    EXPECT_EQ(bulletin.NewsItem(1), first);
    EXPECT_TRUE(bulletin.ReplaceItem(2, second));
    EXPECT_EQ(bulletin.NewsItem(2), second);
    EXPECT_EQ(edited.count(), 2);
    EXPECT_FLOAT_EQ(bulletin.Length(), 60.0f);
}

// The title comes from one of three sources: the user's text, the scheduled time or the clock.
TEST_F(cNewsBulletinTest, ScheduledTimeAndTheUsersTitle)
{
    setClock(today, QTime(9, 0));
    cNewsBulletin bulletin;
    EditedRecorder edited(&bulletin, &cNewsBulletin::BulletinEdited);
    // 36000 seconds is 10:00:00. A scheduled title shows the time alone, without the date.
    bulletin.setBulletinTime(36000.0f);
    EXPECT_EQ(bulletin.Title(), QStringLiteral("10:00:00"));
    EXPECT_EQ(edited.count(), 1);
    bulletin.setBulletinTime(36000.0f);
    EXPECT_EQ(edited.count(), 1);
    // A negative time withdraws the schedule, and the title falls back to the clock: 09:00 gives
    // 09:15.
    bulletin.setBulletinTime(-1.0f);
    EXPECT_EQ(bulletin.Title(), dayText(today) + QStringLiteral(", 09:15"));

    bulletin.setTitle(QStringLiteral("Morning news"));
    // Once the user has given a title, a new scheduled time no longer replaces it.
    bulletin.setBulletinTime(43200.0f);
    EXPECT_EQ(bulletin.Title(), QStringLiteral("Morning news"));
    EXPECT_FALSE(bulletin.HasDefaultTitle());
}

TEST_F(cNewsBulletinTest, EditedEventsAndTheirSwitch)
{
    setClock(today, QTime(9, 0));
    cNewsBulletin bulletin;
    EditedRecorder edited(&bulletin, &cNewsBulletin::BulletinEdited);
    // A bulletin raises the event on each setEdited call, even when the flag keeps its value. A
    // story raises it only on a change, so the two cannot share these expectations.
    bulletin.setEdited(false);
    bulletin.setEdited(false);
    EXPECT_EQ(edited.count(), 2);

    edited.clear();
    // None of these calls marks a new bulletin.
    bulletin.setLocked(true);
    bulletin.setPadPauses(2);
    bulletin.setPostRecordingTasks(QStringLiteral("copy"));
    bulletin.setCategory(0);
    bulletin.ResetDates();
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(bulletin.IsEdited());
    bulletin.setUsedCount(0);
    EXPECT_EQ(edited.count(), 1) << "UsedCount marks on every let";

    // The switch silences the event but not the flag: the count stays at 1 while setCategory still
    // marks the bulletin.
    bulletin.setRaiseEditedEvents(false);
    bulletin.setEdited(false);
    bulletin.setCategory(3);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(bulletin.IsEdited());
}

// The clock starts at 09:05 and moves on by one hour between the two uses, which makes the order
// of the stamps visible.
TEST_F(cNewsBulletinTest, UsageStampsNewestFirst)
{
    auto clock = setClock(today, QTime(9, 5));
    cNewsBulletin bulletin;
    EditedRecorder edited(&bulletin, &cNewsBulletin::BulletinEdited);
    bulletin.IncrementUsedCount();
    // A single use raises two events, so a listener must expect more than one for each call.
    EXPECT_EQ(edited.count(), 2);
    clock->advanceMs(3600 * 1000);
    bulletin.IncrementUsedCount();
    EXPECT_EQ(bulletin.UsedCount(), 2);
    const QString longDay = QLocale().toString(today, QLocale::LongFormat);
    // The newer stamp is put in front, and each stamp ends with its own CR LF, the last one
    // included.
    EXPECT_EQ(bulletin.UsedHistory(), longDay + QStringLiteral(" 10:05\r\n") + longDay + QStringLiteral(" 09:05\r\n"));
}
