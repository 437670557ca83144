// The publish progress window over a main window, headless, following the
// real publisher copying a prepared bulletin into a folder: its labels and
// bars, Cancel (by the button, Escape or the close box) stopping the
// publisher at its next progress report, and its close a second after the
// publisher finished, by the program's clock.
#include "PublishingRun.h"

#include "bulletins/frmPublishProgress.h"
#include "widgets/windows/MainWindowServices.h"

#include "services/Clock.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

using desk::frmPublishProgress;

namespace {

// Drives a real publisher with a progress window attached and checks what the window shows, how it
// passes a cancel back and when it closes. The fixture swaps the program clock for a fake one and
// prepares a bulletin of four files. showProgress ties a window to the publisher, and PublishFiles
// then emits signals that the tests' own lambdas also receive. To test the delayed close, a test
// moves the fake clock and then runs the event loop, so that the window's timer can see the new
// time.
class frmPublishProgressTest : public publishtest::PublishingRun {
protected:
    void SetUp() override
    {
        // Goes in before the base set-up, so that set-up already runs on the fixed time.
        m_previousClock = services::installClock(clock);
        PublishingRun::SetUp();
        // A fatal failure in the base set-up only leaves that function, so without this check the
        // lines below would use a half-made run.
        if (HasFatalFailure())
            return;
        auto bulletin = bulletintest::bulletinOf(QStringLiteral("Progress"), {story(QStringLiteral("Harbour fire")),
                                                                              story(QStringLiteral("Night buses")),
                                                                              story(QStringLiteral("Weather"))});
        publisher().GenerateBulletin(bulletin);
        ASSERT_EQ(prepared().size(), 4);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the run is taken down while the fake clock is still installed.
        PublishingRun::TearDown();
        services::installClock(m_previousClock);
    }

    // The window loaded, given the publisher and shown, as the editor does.
    frmPublishProgress *showProgress()
    {
        frmPublishProgress *progress = frmPublishProgress::Load(ql::mainForm());
        progress->setNewsWKX(&publisher());
        progress->ShowProgress();
        return progress;
    }
    // Lets the window's timer look at the clock.
    static void letTimersRun() { QTest::qWait(250); }

    // Made with the fixture, so it exists before SetUp installs it. Time stands at 07:00 UTC until
    // a test advances it.
    std::shared_ptr<services::FakeClock> clock =
        std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 12, 18), QTime(7, 0), QTimeZone::utc()));

private:
    std::shared_ptr<services::Clock> m_previousClock;
};

TEST_F(frmPublishProgressTest, FollowsThePublicationAndClosesASecondAfterItFinished)
{
    frmPublishProgress *progress = showProgress();
    ASSERT_EQ(frmPublishProgress::Instance(), progress);
    // While a window is open, Load hands back that one, even for a null parent.
    EXPECT_EQ(frmPublishProgress::Load(nullptr), progress);
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Publish Progress"));
    EXPECT_EQ(progress->lblDescription->text(),
              QStringLiteral("Tarrow is automatically sending your files to the web server. This may take some time "
                             "depending on your internet connection."));
    QStringList statuses;
    QList<int> overall;
    // Connected after showProgress has given the publisher to the window. Qt calls direct slots in
    // order of connection, so these lambdas follow those made there and read widgets that are
    // already updated.
    QObject::connect(&publisher(), &newscore::cNewsWKX::PublishProgress, progress,
                     [&](double, double, bool &) { overall << progress->prgOverall->value(); });
    QObject::connect(&publisher(), &newscore::cNewsWKX::PublishStatus, progress,
                     [&](const QString &, const QString &) { statuses << progress->lblCurrentStatus->text(); });

    ASSERT_TRUE(publisher().PublishFiles());
    EXPECT_EQ(published(), prepared());
    EXPECT_TRUE(statuses.contains(QStringLiteral("Copying ") + site() + QStringLiteral("/news/index.htm")))
        << statuses.join("\n").toStdString();
    // A value of 50 along the way shows that the bar moves in steps and does not jump straight to
    // 100.
    EXPECT_TRUE(overall.contains(50)) << overall.size();
    EXPECT_EQ(progress->prgOverall->value(), 100);
    EXPECT_EQ(progress->prgCurrent->value(), 100);
    EXPECT_EQ(progress->lblCurrentStatus->text(), QStringLiteral("Finished"));
    EXPECT_EQ(progress->lblOverallStatus->text(), QStringLiteral("Uploading Files"));
    EXPECT_FALSE(progress->cmdCancel->isEnabled());

    // Open until the clock says a second has passed.
    letTimersRun();
    EXPECT_EQ(frmPublishProgress::Instance(), progress);
    // At 999 ms the window must still be open; one more makes exactly 1000, which is enough to
    // close it.
    clock->advanceMs(999);
    letTimersRun();
    EXPECT_EQ(frmPublishProgress::Instance(), progress);
    clock->advanceMs(1);
    letTimersRun();
    EXPECT_EQ(frmPublishProgress::Instance(), nullptr);
}

TEST_F(frmPublishProgressTest, CancelStopsThePublisherAtItsNextProgressReport)
{
    const struct {
        const char *how;
        std::function<void(frmPublishProgress &)> cancel;
    } cases[] = {
        {"Cancel", [](frmPublishProgress &p) { p.cmdCancel->click(); }},
        {"Escape", [](frmPublishProgress &p) { QTest::keyClick(&p, Qt::Key_Escape); }},
        {"the close box", [](frmPublishProgress &p) { EXPECT_FALSE(p.Unload(desk::vbFormControlMenu)); }},
    };
    for (const auto &c : cases) {
        // Empties the target, so that an empty published() speaks for this pass alone.
        QDir(site()).removeRecursively();
        frmPublishProgress *progress = showProgress();
        // Pressed while the first file is about to be copied.
        bool pressed = false;
        const QMetaObject::Connection onStatus = QObject::connect(
            &publisher(), &newscore::cNewsWKX::PublishStatus, progress, [&](const QString &current, const QString &) {
                // Acts on the first copy only. This runs inside PublishFiles, and the cancel is
                // just a request until the publisher's next PublishProgress, whose bool reference
                // lets a listener answer.
                if (!pressed && current.startsWith(QLatin1String("Copying "))) {
                    pressed = true;
                    c.cancel(*progress);
                    EXPECT_FALSE(progress->cmdCancel->isEnabled()) << c.how;
                }
            });
        // Starts as true, so a PublishFinish that never arrives fails the check below just as a
        // reported success would.
        bool finished = true;
        const QMetaObject::Connection onFinish = QObject::connect(&publisher(), &newscore::cNewsWKX::PublishFinish,
                                                                  progress, [&](bool success) { finished = success; });
        EXPECT_FALSE(publisher().PublishFiles()) << c.how;
        // Both lambdas hold references to locals of this pass, so they must not stay connected
        // after it.
        QObject::disconnect(onStatus);
        QObject::disconnect(onFinish);
        EXPECT_TRUE(pressed) << c.how;
        EXPECT_FALSE(finished) << c.how;
        EXPECT_TRUE(published().isEmpty()) << c.how;
        EXPECT_TRUE(progress->CancelRequested()) << c.how;
        EXPECT_EQ(frmPublishProgress::Instance(), progress) << c.how;
        clock->advanceMs(1000);
        letTimersRun();
        EXPECT_EQ(frmPublishProgress::Instance(), nullptr) << c.how;
        QCoreApplication::processEvents();
    }
    // A new window starts without the last one's cancel.
    frmPublishProgress *again = showProgress();
    EXPECT_FALSE(again->CancelRequested());
    EXPECT_TRUE(again->cmdCancel->isEnabled());
    ASSERT_TRUE(publisher().PublishFiles());
    EXPECT_EQ(published(), prepared());
    // The clock has not moved since this publication ended, so the window is still open and has to
    // be closed by hand.
    again->Unload(desk::vbFormCode);
}

} // namespace
