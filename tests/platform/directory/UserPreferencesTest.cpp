// A user's preferences on both engines: defaults, values read back as
// written (whatever default was passed on writing), date ranges, the read
// list, and PreferencesChanged with the program's bit and the name.

#include "DirectoryFixture.h"

#include "directory/Applications.h"

using directory::kNewsApplication;
using directory::UserPreferences;

class UserPreferencesTest : public DirectoryFixture {
protected:
    void SetUp() override
    {
        DirectoryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        user = newUser(QStringLiteral("anna"));
        ASSERT_TRUE(user);
    }

    // The same user as another workstation reads it.
    std::shared_ptr<directory::DirectoryUser> elsewhere()
    {
        m_other = reopen();
        return m_other ? m_other->User(user->UserNumber()) : nullptr;
    }

    std::shared_ptr<directory::DirectoryUser> user;

private:
    std::shared_ptr<directory::Directory> m_other;
};

TEST_P(UserPreferencesTest, DefaultsUntilWrittenThenValuesAsWritten)
{
    UserPreferences &p = user->Preferences();
    EXPECT_EQ(p.DefaultStoryCategory(), -1);
    EXPECT_TRUE(p.DisplayItemPreview());
    EXPECT_FALSE(p.UseSoundEx());
    EXPECT_EQ(p.StoryListSortOrder(), 0);
    EXPECT_EQ(p.GetValue("AudioDefaultCategory", 100).toInt(), 100);
    EXPECT_TRUE(p.GetValue("WidePanes", true).toBool());

    ASSERT_TRUE(p.setDefaultStoryCategory(7));
    ASSERT_TRUE(p.setDisplayItemPreview(false));
    ASSERT_TRUE(p.setUseSoundEx(true));
    ASSERT_TRUE(p.setItemListSortOrder(1));
    ASSERT_TRUE(p.setRecentUnreadItemsSeconds(5400));
    // Written with a default of 0 but read with 100: the written 0 stays.
    ASSERT_TRUE(p.SetPreference("AudioDefaultCategory", 0, 0));
    ASSERT_TRUE(p.SetValue("WidePanes", false, true));
    ASSERT_TRUE(p.SetValue("StoryTickerCategories", "3|7|12", ""));
    ASSERT_TRUE(p.SetValue("Factor", 0.25));
    ASSERT_TRUE(p.SetValue("AudioRecorderDisplay", QVariant(QMetaType::fromType<bool>())));

    auto read = elsewhere();
    ASSERT_TRUE(read);
    for (UserPreferences *prefs : {&p, &read->Preferences()}) {
        EXPECT_EQ(prefs->DefaultStoryCategory(), 7);
        EXPECT_FALSE(prefs->DisplayItemPreview());
        EXPECT_TRUE(prefs->UseSoundEx());
        EXPECT_EQ(prefs->StoryListSortOrder(), 1);
        EXPECT_EQ(prefs->RecentUnreadItemsDuration(), 5400);
        EXPECT_EQ(prefs->GetPreference("AudioDefaultCategory", 100).toInt(), 0);
        EXPECT_EQ(prefs->GetValue("widepanes", true), QVariant(false)) << "names meet whatever their case";
        EXPECT_EQ(prefs->GetValue("STORYTICKERCATEGORIES", "").toString(), "3|7|12");
        EXPECT_DOUBLE_EQ(prefs->GetValue("Factor", 1.0).toDouble(), 0.25);
        // A stored null reads as null, not as the default.
        const QVariant recorder = prefs->GetValue("AudioRecorderDisplay", true);
        EXPECT_TRUE(recorder.isNull());
        EXPECT_FALSE(recorder.toBool());
    }

    // A text that is no number gives the default of a number.
    ASSERT_TRUE(p.SetValue("ListUpdateInterval", "soon"));
    EXPECT_EQ(p.ListUpdateInterval(), 30);
    EXPECT_EQ(p.GetValue("ListUpdateInterval", QVariant()).toString(), "soon");

    EXPECT_FALSE(p.SetValue("  ", 1));
    EXPECT_FALSE(p.LastError().isEmpty());
    EXPECT_FALSE(p.SetValue(QString(129, QLatin1Char('n')), 1));
    EXPECT_TRUE(p.SetValue(QString(128, QLatin1Char('n')), 1));
}

TEST_P(UserPreferencesTest, ThreeDateRangesWithDefaults)
{
    UserPreferences &p = user->Preferences();
    EXPECT_EQ(p.DateRangeHours(1), 24);
    EXPECT_EQ(p.DateRangeHours(2), 168);
    EXPECT_EQ(p.DateRangeHours(3), 0) << "0 means all items";
    EXPECT_EQ(p.DateRangeName(1), "Last 24 Hours");
    EXPECT_EQ(p.DateRangeName(3), "All Items");

    ASSERT_TRUE(p.setStoryIndexHours(2, 48));
    ASSERT_TRUE(p.setStoryIndexCaption(2, QStringLiteral("Two Days")));
    EXPECT_EQ(p.DateRangeHours(2), 48);
    EXPECT_EQ(p.DateRangeName(2), "Two Days");
    EXPECT_EQ(p.DateRangeHours(1), 24) << "the other ranges keep theirs";

    for (int index : {0, 4, -1}) {
        EXPECT_EQ(p.DateRangeHours(index), 0);
        EXPECT_EQ(p.DateRangeName(index), "");
        EXPECT_FALSE(p.setStoryIndexHours(index, 5));
        EXPECT_FALSE(p.setStoryIndexCaption(index, "x"));
    }
    auto read = elsewhere();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Preferences().StoryIndexHours(2), 48);
}

TEST_P(UserPreferencesTest, TheReadListIsEachUsersOwn)
{
    auto bob = newUser(QStringLiteral("bob"));
    ASSERT_TRUE(bob);
    UserPreferences &p = user->Preferences();
    EXPECT_FALSE(p.StoryIsRead(101));
    ASSERT_TRUE(p.MarkStoryRead(101));
    ASSERT_TRUE(p.MarkStoryRead(101)) << "marking twice is no failure";
    ASSERT_TRUE(p.MarkStoryRead(102));
    EXPECT_TRUE(p.StoryIsRead(101));
    EXPECT_FALSE(bob->Preferences().StoryIsRead(101));

    ASSERT_TRUE(p.MarkStoryUnread(101));
    ASSERT_TRUE(p.MarkStoryUnread(999)) << "unmarking an unread story is no failure";
    EXPECT_FALSE(p.StoryIsRead(101));

    auto read = elsewhere();
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->Preferences().StoryIsRead(101));
    EXPECT_TRUE(read->Preferences().StoryIsRead(102));

    // Another workstation's marks are seen after a reload.
    ASSERT_TRUE(read->Preferences().MarkStoryRead(103));
    EXPECT_FALSE(p.StoryIsRead(103));
    p.Reload();
    EXPECT_TRUE(p.StoryIsRead(103));
}

TEST_P(UserPreferencesTest, PreferencesChangedCarriesTheNewsBitAndTheName)
{
    using Events = QList<std::pair<int32_t, QString>>;
    ChangeLog log(*user);
    UserPreferences &p = user->Preferences();

    ASSERT_TRUE(p.SetValue("AudioRecorderDisplay", false, true));
    EXPECT_EQ(log.take(), Events({{kNewsApplication, "AudioRecorderDisplay"}}));
    ASSERT_TRUE(p.SetValue("audiorecorderdisplay", false, true));
    EXPECT_EQ(log.take(), Events()) << "an unchanged value raises nothing";

    ASSERT_TRUE(p.setStoryListSortOrder(1));
    const Events sort = log.take();
    ASSERT_EQ(sort.size(), 1);
    EXPECT_EQ(sort[0].first, 16);
    EXPECT_EQ(sort[0].second.toLower(), "storieslistsortorder");

    ASSERT_TRUE(p.MarkStoryRead(5));
    EXPECT_EQ(log.take(), Events()) << "the read list is no preference";

    // A dialog's update: silent writes, then one announcement.
    user->setUpdateInProgress(true);
    ASSERT_TRUE(p.setUseSoundEx(true));
    ASSERT_TRUE(p.setStoryIndexHours(1, 12));
    user->setUpdateInProgress(false);
    EXPECT_EQ(log.take(), Events());
    user->AnnounceChange(18, QString());
    EXPECT_EQ(log.take(), Events({{18, ""}}));
}

TEST_P(UserPreferencesTest, ResetRemovesOnlyThePreferencesOfTheProgramsInTheMask)
{
    ChangeLog log(*user);
    ASSERT_TRUE(user->Preferences().setUseSoundEx(true));
    ASSERT_TRUE(user->Preferences().MarkStoryRead(8));
    log.take();

    ASSERT_TRUE(user->ResetPreferences(directory::kAudioWallApplication));
    EXPECT_TRUE(user->Preferences().UseSoundEx()) << "the news preferences are not in mask 2";

    ASSERT_TRUE(user->ResetPreferences(19));
    EXPECT_FALSE(user->Preferences().UseSoundEx());
    EXPECT_TRUE(user->Preferences().StoryIsRead(8)) << "the read list survives a reset";
    const auto events = log.take();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events.back(), std::make_pair(int32_t(19), QString()));

    auto read = elsewhere();
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->Preferences().UseSoundEx());
}

NEWSROOM_ON_BOTH_ENGINES(UserPreferencesTest);
