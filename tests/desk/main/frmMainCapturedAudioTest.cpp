// The latest captured audio panel of a running main window with a stopped
// clock: a capture within the person's age limit is named (and flashes when
// the person wants), an older one is remembered and never named, and a click
// opens the named cart or shows the latest capture in the carts pane.
#include "KelvaneRun.h"
#include "TestVelourEdit.h"

#include "dispatch/ItemWindows.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmVelourEdit.h"
#include "interfaces/WindowKinds.h"

#include "AudioFixtures.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryUser.h"
#include "directory/UserPreferences.h"
#include "newscore/database/CartRanges.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"

#include <QLabel>
#include <QTimer>

using namespace kelvanetest;

namespace {

class CapturedAudio : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        desk::windowCatalogue().Register(desk::WindowKinds::frmVelourEdit,
                                         [](QWidget *) -> desk::Form * { return new TestVelourEdit; });
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 9), QTime(14, 30, 0), Qt::UTC));
        previousClock = services::installClock(clock);
        preferences().setRecentUnreadItemsSeconds(600);
        for (const char *cart : {"9001", "9020"}) {
            auto item = store().GetHDItem(QString::fromLatin1(cart));
            item->setTitle(QStringLiteral("Capture ") + QString::fromLatin1(cart));
            item->setLength(12);
            ASSERT_EQ(store().SaveHDItem(QString::fromLatin1(cart), *item, audiostore::kSaveEverything),
                      audiostore::srOK);
        }
        run.answerer().clear();
    }
    void TearDown() override
    {
        services::installClock(previousClock);
        KelvaneRunTest::TearDown();
    }

    desk::frmMain &window() { return *run.window; }
    audiostore::DuzoRazAudio &store() { return *desk::programObjects().DuzoRazAudio; }
    directory::UserPreferences &preferences() { return window().CurrentUser()->Preferences(); }
    void capture(const QString &cart)
    {
        ASSERT_EQ(newscore::SetLastCapturedAudio(desk::newsProgram().NewsDB->ADOConnection().get(), cart), 0);
    }
    QString caption() { return window().pnlLatestAudioInner->text(); }
    bool red() { return window().pnlLatestAudioInner->palette().color(QPalette::Window) == QColor(255, 0, 0); }

    std::shared_ptr<services::FakeClock> clock;
    std::shared_ptr<services::Clock> previousClock;
};

} // namespace

TEST_F(CapturedAudio, ARecentCaptureIsNamedAndFlashesWhenThePersonWantsIt)
{
    EXPECT_TRUE(window().tmrCheckCapturedAudio->isActive());
    EXPECT_EQ(window().tmrCheckCapturedAudio->interval(), 10000) << "the first check comes after ten seconds";
    capture(QStringLiteral("9020"));
    clock->advanceMs(599'000);
    window().tmrCheckCapturedAudio_Timer();
    EXPECT_EQ(window().tmrCheckCapturedAudio->interval(), 30000);
    EXPECT_TRUE(caption().startsWith(QStringLiteral("Cart 9020..."))) << caption().toStdString();
    EXPECT_EQ(window().tmrFlashLatestAudio->property("Tag").toString(), QStringLiteral("9020"));
    EXPECT_FALSE(window().tmrFlashLatestAudio->isActive()) << "no flashing unless asked";

    // A newer capture, with flashing wanted.
    preferences().SetValue(QStringLiteral("AudioFlashOnCapture4"), true);
    clock->advanceMs(5'000);
    capture(QStringLiteral("9001"));
    window().tmrCheckCapturedAudio_Timer();
    EXPECT_TRUE(caption().startsWith(QStringLiteral("Cart 9001..."))) << caption().toStdString();
    EXPECT_TRUE(caption().endsWith(QStringLiteral("...") + services::nowLocal().toString(QStringLiteral("hh:mm:ss"))))
        << caption().toStdString();
    EXPECT_TRUE(window().tmrFlashLatestAudio->isActive());
    EXPECT_TRUE(red());
    window().tmrFlashLatestAudio_Timer();
    EXPECT_FALSE(red());
    window().tmrFlashLatestAudio_Timer();
    EXPECT_TRUE(red());

    // The same capture again changes nothing; a click opens the cart named.
    window().pnlLatestAudioInner->setText(QStringLiteral("unchanged"));
    window().tmrCheckCapturedAudio_Timer();
    EXPECT_EQ(caption(), QStringLiteral("unchanged"));
    window().pnlLatestAudioInner_Click();
    EXPECT_EQ(caption(), QStringLiteral("Latest Captured Audio"));
    EXPECT_FALSE(window().tmrFlashLatestAudio->isActive());
    EXPECT_FALSE(red());
    EXPECT_EQ(window().tmrFlashLatestAudio->property("Tag").toString(), QStringLiteral("0"));
    const auto editors = desk::ItemWindows::OfKind<desk::IfrmVelourEdit>();
    ASSERT_EQ(editors.size(), 1);
    EXPECT_EQ(static_cast<TestVelourEdit *>(editors[0])->cart.toInt(), 9001);
}

TEST_F(CapturedAudio, AnOldCaptureIsRememberedAndNeverNamed)
{
    capture(QStringLiteral("9020"));
    clock->advanceMs(601'000);
    window().tmrCheckCapturedAudio_Timer();
    EXPECT_EQ(caption(), QStringLiteral("Latest Captured Audio"));
    // The person's limit grows: the capture seen stays unnamed.
    preferences().setRecentUnreadItemsSeconds(3600);
    window().tmrCheckCapturedAudio_Timer();
    EXPECT_EQ(caption(), QStringLiteral("Latest Captured Audio"));
    EXPECT_TRUE(window().tmrFlashLatestAudio->property("Tag").toString().isEmpty());
}

TEST_F(CapturedAudio, AClickOnTheQuietPanelShowsTheLatestCaptureInTheCartsPane)
{
    window().SetActivePane(1);
    capture(QStringLiteral("9020"));
    window().pnlLatestAudioInner_Click();
    EXPECT_EQ(window().ActivePane(), 2);
    EXPECT_EQ(window().ctlCartBrowser->HDReference().toInt(), 9020);
    for (desk::Form *editor : desk::ItemWindows::OfKind<desk::IfrmVelourEdit>())
        EXPECT_TRUE(static_cast<TestVelourEdit *>(editor)->cart.isEmpty()) << "no cart opened in an editor";

    // No valid capture: only the pane switch, the selection stays.
    window().ctlCartBrowser->setHDReference(QStringLiteral("9001"));
    window().SetActivePane(1);
    capture(QStringLiteral("0"));
    window().pnlLatestAudioInner_Click();
    EXPECT_EQ(window().ActivePane(), 2);
    EXPECT_EQ(window().ctlCartBrowser->HDReference().toInt(), 9001);
}
