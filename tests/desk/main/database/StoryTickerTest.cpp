// The story ticker and the settings check of a running main window, on both
// engines: the newest unread stories of the user's period and categories by
// either sort order, at most 150 read, titles shown as text; story links open
// the story, other addresses a web-site window; a hidden ticker is not
// filled. The settings changed by a second workstation are offered once, not
// while a bulletin display is on screen.
#include "../DispatchTestWindows.h"
#include "KelvaneDatabaseFixture.h"

#include "DatabaseFixture.h"

#include "dispatch/ItemWindows.h"
#include "frmMain/StoryTickerFeed.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "scroller/uHTMLScroller.h"

#include "config/ProfileLocations.h"
#include "directory/DirectoryUser.h"
#include "directory/UserPreferences.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Clock.h"

#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

using namespace kelvanetest;

namespace {

class TestBulletinDisplay : public TestWindowBase, public desk::IfrmBulletinDisplay {
public:
    TestBulletinDisplay()
        : TestWindowBase(desk::WindowKinds::frmBulletinDisplay)
    {
    }
    void DisplayBulletin(int32_t) override {}
    std::shared_ptr<newscore::cNewsBulletin> NewsBulletin() const override { return nullptr; }
};

struct Story {
    int32_t reference;
    int16_t category;
    QDateTime created, modified;
};

class StoryTicker : public KelvaneDatabaseFixture {
protected:
    void SetUp() override
    {
        KelvaneDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(run->firstRun()) << run->trace().toStdString();
        run->answerer().clear();
        // Whole seconds, later than anything the start-up stamped.
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(3600);
        clock = std::make_shared<services::FakeClock>(now.addMSecs(-now.time().msec()));
        previousClock = services::installClock(clock);
    }
    void TearDown() override
    {
        run.reset();
        windows.reset();
        services::installClock(previousClock);
        KelvaneDatabaseFixture::TearDown();
    }
    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    directory::UserPreferences &preferences() { return run->window->CurrentUser()->Preferences(); }
    desk::frmMain &window() { return *run->window; }
    QString tickerHTML() const { return run->window->StoryTicker->HTML(); }
    static QList<int32_t> linked(const QString &html)
    {
        QList<int32_t> found;
        static const QRegularExpression link(QStringLiteral("StoryRef=(\\d+)\""));
        for (auto it = link.globalMatch(html); it.hasNext();)
            found << it.next().captured(1).toInt();
        return found;
    }
    int32_t saveStory(const QString &title, int16_t category)
    {
        auto story = db().GetNewStory();
        story->setTitle(title);
        story->setCategory(category);
        EXPECT_TRUE(db().SaveStory(story));
        // As if another workstation had saved it: this user has not read it.
        preferences().MarkStoryUnread(story->Reference());
        return story->Reference();
    }

    std::unique_ptr<TestWindowCatalogue> windows = std::make_unique<TestWindowCatalogue>();
    std::shared_ptr<services::FakeClock> clock;
    std::shared_ptr<services::Clock> previousClock;
};

TEST_P(StoryTicker, TheNewestUnreadStoriesOfThePeriodAndCategories)
{
    // 160 stories a minute apart in categories 3, 7 and 9 in turn; then the
    // oldest is changed, so it is the latest change but the earliest creation.
    const int16_t categories[] = {3, 7, 9};
    QList<Story> stories;
    for (int i = 0; i < 160; ++i) {
        clock->advanceMs(60'000);
        const int16_t category = categories[i % 3];
        stories << Story{saveStory(QStringLiteral("Story %1").arg(i), category), category, clock->nowUtc(),
                         clock->nowUtc()};
    }
    clock->advanceMs(60'000);
    auto oldest = db().GetStory(stories[0].reference);
    oldest->setTitle(QStringLiteral("Story 0, changed"));
    ASSERT_TRUE(db().SaveStory(oldest));
    preferences().MarkStoryUnread(oldest->Reference());
    stories[0].modified = clock->nowUtc();
    for (int i = 0; i < 160; i += 10)
        preferences().MarkStoryRead(stories[i + 5].reference);
    clock->advanceMs(1000);

    struct Case {
        int32_t order;
        int32_t periodSeconds;
        QString categories;
        int shown;
    };
    const Case cases[] = {
        {0, 4 * 3600, {}, 135}, // all 160 in the period: the newest 150 read, 15 of them read
        {1, 4 * 3600, {}, 135},
        {1, 4 * 3600, QStringLiteral("3|7"), 97},
        {0, 3600, QStringLiteral("3|7"), 36}, // the last hour's changes only
        {0, 30, {}, 1},                       // only the story changed last
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.order);
        SCOPED_TRACE(c.categories.toStdString());
        preferences().setStoryListSortOrder(c.order);
        preferences().setRecentUnreadItemsSeconds(c.periodSeconds);
        preferences().SetValue(QStringLiteral("StoryTickerCategories"), c.categories, QString());
        // What the ticker must show, worked out from the stories made.
        const QDateTime from = clock->nowUtc().addSecs(-c.periodSeconds);
        QList<Story> chosen;
        for (const Story &s : stories) {
            const QDateTime stamp = c.order == 1 ? s.created : s.modified;
            if (stamp > from && (c.categories.isEmpty() || s.category == 3 || s.category == 7))
                chosen << s;
        }
        std::sort(chosen.begin(), chosen.end(), [&](const Story &a, const Story &b) {
            return c.order == 1 ? a.created > b.created : a.modified > b.modified;
        });
        QList<int32_t> expected;
        for (int i = 0; i < std::min<qsizetype>(150, chosen.size()); ++i)
            if (!preferences().StoryIsRead(chosen[i].reference))
                expected << chosen[i].reference;
        ASSERT_EQ(expected.size(), c.shown);
        window().UpdateStoryTicker();
        EXPECT_EQ(linked(tickerHTML()), expected);
    }
    EXPECT_TRUE(run->answerer().shown().isEmpty());
}

TEST_P(StoryTicker, TitlesAreTextAndANullTitleShowsNothing)
{
    preferences().setRecentUnreadItemsSeconds(3600);
    clock->advanceMs(1000);
    const int32_t tom = saveStory(QStringLiteral("<b>Tom & Jerry</b>"), 3);
    clock->advanceMs(1000);
    const int32_t untitled = saveStory(QStringLiteral("to be emptied"), 3);
    ASSERT_TRUE(db().ADOConnection()->exec(
        QStringLiteral(R"(UPDATE "Stories" SET "Title" = NULL WHERE "Reference" = ?)"), {untitled}));
    clock->advanceMs(1000);
    window().UpdateStoryTicker();
    EXPECT_EQ(linked(tickerHTML()), (QList<int32_t>{untitled, tom}));
    EXPECT_TRUE(tickerHTML().contains(QStringLiteral("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt;")));
    EXPECT_TRUE(tickerHTML().contains(QStringLiteral("<font color=\"#FF0000\"></font>")));
    const QString shown = run->window->StoryTicker->PlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("<b>Tom & Jerry</b>"))) << shown.toStdString();
}

TEST_P(StoryTicker, LinksOpenTheStoryOrAWebSiteWindowAndAHiddenTickerIsNotFilled)
{
    preferences().setRecentUnreadItemsSeconds(3600);
    clock->advanceMs(1000);
    const int32_t flood = saveStory(QStringLiteral("Flood"), 3);
    clock->advanceMs(1000);
    window().UpdateStoryTicker();
    ASSERT_EQ(linked(tickerHTML()), QList<int32_t>{flood});

    // A story link opens the story; the scroller is not stopped.
    bool cancel = false;
    window().StoryTicker_BeforeNavigate(desk::StoryTickerFeed::StoryLink(flood), cancel);
    EXPECT_FALSE(cancel);
    auto stories = desk::ItemWindows::OfKind<desk::IfrmStory>();
    ASSERT_EQ(stories.size(), 1);
    EXPECT_EQ(dynamic_cast<TestStoryWindow *>(stories.first())->NewsStory()->Reference(), flood);
    // Once read it leaves the ticker.
    preferences().MarkStoryRead(flood);
    window().StoryTicker_BeforeNavigate(desk::StoryTickerFeed::StoryLink(flood), cancel);
    EXPECT_EQ(tickerHTML(), QString());

    // A story that has gone, a link naming none, and any other address.
    const struct {
        QString address;
        bool toOpenURL;
    } cases[] = {
        {desk::StoryTickerFeed::StoryLink(flood + 1000), false},
        {QStringLiteral("http://ticker.invalid/story.htm?StoryRef=0"), true},
        {QStringLiteral("https://example.org/weather"), true},
    };
    for (int webWindows = 0; const auto &c : cases) {
        cancel = false;
        window().StoryTicker_BeforeNavigate(c.address, cancel);
        webWindows += c.toOpenURL ? 1 : 0;
        EXPECT_EQ(desk::ItemWindows::OfKind<desk::IfrmWebBrowser>().size(), webWindows) << c.address.toStdString();
        EXPECT_EQ(cancel, c.toOpenURL) << c.address.toStdString();
    }
    EXPECT_EQ(dynamic_cast<TestWebWindow *>(desk::ItemWindows::OfKind<desk::IfrmWebBrowser>().last())->CurrentURL(),
              QStringLiteral("https://example.org/weather"));
    EXPECT_EQ(desk::ItemWindows::OfKind<desk::IfrmStory>().size(), 1);

    // Hidden: new stories are not read until it is shown again.
    window().cmdTickerCaption_Click();
    EXPECT_FALSE(window().StoryTickerDisplayed());
    EXPECT_TRUE(window().StoryTicker->isHidden());
    EXPECT_EQ(window().cmdTickerCaption->text(), QStringLiteral("Show Latest"));
    EXPECT_FALSE(preferences().GetValue(QStringLiteral("DisplayStoryTicker"), true).toBool());
    const int32_t storm = saveStory(QStringLiteral("Storm"), 7);
    clock->advanceMs(1000);
    window().UpdateStoryTicker();
    EXPECT_EQ(tickerHTML(), QString());
    window().cmdTickerCaption_Click();
    EXPECT_EQ(window().cmdTickerCaption->text(), QStringLiteral("Latest Stories:"));
    EXPECT_EQ(linked(tickerHTML()), QList<int32_t>{storm});
}

TEST_P(StoryTicker, SettingsChangedElsewhereAreOfferedOnceAndNotOverABulletinOnAir)
{
    const auto info = db().DatabaseInfo();
    ASSERT_TRUE(info);
    newscore::cNewsDB other;
    // The administration elsewhere, as a tool would make it.
    other.setCaller(directory::Caller::System());
    ASSERT_EQ(
        other.OpenNewsDatabase(info->DatabaseLocation(), info->ConnectText(), info->DatabaseName(), newscore::natEdit),
        0);
    const auto changeElsewhere = [&] {
        clock->advanceMs(60'000);
        ASSERT_TRUE(other.Settings()->SaveSettings(true));
    };
    const auto questions = [&] { return run->answerer().shown("msgbox").size(); };

    // Nothing changed: no question.
    window().tmrHousekeeping_Timer();
    EXPECT_EQ(questions(), 0);

    // Two changes between ticks, while a bulletin display is on screen:
    // nothing until it is hidden, then one question.
    desk::windowCatalogue().Register(desk::WindowKinds::frmBulletinDisplay,
                                     [](QWidget *) -> desk::Form * { return new TestBulletinDisplay; });
    auto *display = desk::ItemWindows::Create(desk::WindowKinds::frmBulletinDisplay, QStringLiteral("display"));
    ASSERT_TRUE(display);
    desk::ItemWindows::Show(*display);
    changeElsewhere();
    changeElsewhere();
    window().tmrHousekeeping_Timer();
    EXPECT_EQ(questions(), 0);
    display->Unload(desk::vbFormCode);

    run->answerer().answer(int(services::vbNo));
    window().tmrHousekeeping_Timer();
    const auto shown = run->answerer().shown("msgbox");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(
        shown[0].prompt.startsWith(QStringLiteral("Important: The Orvella News Database Settings have been updated")));
    EXPECT_EQ(shown[1].prompt, QStringLiteral("You must quit and restart Orvella News as soon as possible or you may "
                                              "lose some of your work as your settings are now out of date."));
    window().tmrHousekeeping_Timer();
    EXPECT_EQ(questions(), 2);

    // A further change, answered Yes: the settings are read again.
    other.Settings()->setReadWordsPerMinute(123);
    changeElsewhere();
    run->answerer().answer(int(services::vbYes));
    window().tmrHousekeeping_Timer();
    EXPECT_EQ(questions(), 3);
    EXPECT_EQ(db().Settings()->ReadWordsPerMinute(), 123);
    other.CloseNewsDatabase();
}

NEWSROOM_ON_BOTH_ENGINES(StoryTicker);

} // namespace
