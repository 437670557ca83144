// The story-list clock: its colours as the end of the hour comes near, the
// caption and colours written only when they change, and the main window's
// tick by the program's clock settings.
#include "KelvaneRun.h"

#include "frmMain/ClockPanel.h"
#include "setup/cSettings.h"

#include "services/Clock.h"
#include "vb/OleColour.h"

#include <QLabel>

using desk::ClockPanel;

namespace {

struct Written {
    QStringList captions;
    QList<int32_t> backgrounds;
    QList<int32_t> texts;
    ClockPanel panel{{[this](const QString &c) { captions << c; }, [this](int32_t c) { backgrounds << c; },
                      [this](int32_t c) { texts << c; }}};
};

} // namespace

TEST(ClockPanelTest, ColoursAsTheEndOfTheHourComesNear)
{
    struct Case {
        const char *time;
        int32_t warning, urgent;
        int32_t background, text;
    };
    const Case cases[] = {
        // S = 3000 is not above the warning seconds.
        {"10:50:00.000", 3000, 3300, ClockPanel::kButtonFace, ClockPanel::kButtonText},
        {"10:50:01.000", 3000, 3300, ClockPanel::kYellow, ClockPanel::kBlack},
        // Rounded to the nearest second: 3000.6 counts as 3001.
        {"10:50:00.600", 3000, 3300, ClockPanel::kYellow, ClockPanel::kBlack},
        {"10:55:01.000", 3000, 3300, ClockPanel::kRed, ClockPanel::kWhite},
        {"11:00:00.000", 3000, 3300, ClockPanel::kButtonFace, ClockPanel::kButtonText},
        // An urgent threshold below the warning one: red from half past, never yellow.
        {"10:30:00.000", 3000, 1800, ClockPanel::kButtonFace, ClockPanel::kButtonText},
        {"10:30:01.000", 3000, 1800, ClockPanel::kRed, ClockPanel::kWhite},
        {"10:50:01.000", 3000, 1800, ClockPanel::kRed, ClockPanel::kWhite},
        {"10:59:59.000", 3000, 1800, ClockPanel::kRed, ClockPanel::kWhite},
    };
    for (const Case &c : cases) {
        Written w;
        const QTime time = QTime::fromString(QString::fromLatin1(c.time), QStringLiteral("HH:mm:ss.zzz"));
        w.panel.Tick(time, c.warning, c.urgent);
        EXPECT_EQ(w.captions, QStringList{time.toString(QStringLiteral("HH:mm:ss"))}) << c.time;
        EXPECT_EQ(w.backgrounds, QList<int32_t>{c.background}) << c.time;
        EXPECT_EQ(w.texts, QList<int32_t>{c.text}) << c.time;
    }
}

TEST(ClockPanelTest, OnlyWhatChangesIsWritten)
{
    Written w;
    QTime time(10, 50, 0);
    for (int tick = 0; tick < 8; ++tick, time = time.addMSecs(250))
        w.panel.Tick(time, 3000, 3300);
    // Two seconds in eight ticks: two captions; the colours turned yellow once.
    EXPECT_EQ(w.captions, (QStringList{"10:50:00", "10:50:01"}));
    EXPECT_EQ(w.backgrounds, (QList<int32_t>{ClockPanel::kButtonFace, ClockPanel::kYellow}));
    EXPECT_EQ(w.texts, (QList<int32_t>{ClockPanel::kButtonText, ClockPanel::kBlack}));
    w.panel.Reset();
    w.panel.Tick(time, 3000, 3300);
    EXPECT_EQ(w.captions.size(), 3);
    EXPECT_EQ(w.backgrounds.size(), 3);
}

TEST(ClockPanelTest, TheMainWindowTicksByTheProgramsClockSettings)
{
    kelvanetest::KelvaneRun run;
    run.answerer().answer(QStringList{kelvanetest::kAdmin, kelvanetest::kPassword});
    run.answerer().answer(int(services::vbNo));
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    auto clock = std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 55, 30), QTimeZone::utc()),
                                                       QTimeZone(3600));
    const auto previous = services::installClock(clock);
    auto &settings = *desk::newsProgram().ProgramSettings;
    QLabel &panel = *run.window->pnlClockInner;

    settings.ShowStoryListClock = false;
    run.window->tmrClock_Timer();
    EXPECT_EQ(panel.text(), QString());

    settings.ShowStoryListClock = true;
    run.window->tmrClock_Timer();
    // Local time, one hour east of UTC: 10:55:30 is past the urgent 3300.
    EXPECT_EQ(panel.text(), QStringLiteral("10:55:30"));
    EXPECT_EQ(panel.palette().color(QPalette::Window), ql::oleColourToQColor(ClockPanel::kRed));
    EXPECT_EQ(panel.palette().color(QPalette::WindowText), ql::oleColourToQColor(ClockPanel::kWhite));
    clock->advanceMs(5 * 60 * 1000);
    run.window->tmrClock_Timer();
    EXPECT_EQ(panel.text(), QStringLiteral("11:00:30"));
    EXPECT_EQ(panel.palette().color(QPalette::Window), ql::oleColourToQColor(ClockPanel::kButtonFace));
    services::installClock(previous);
}
