// Shows the main window on a real X server with the story-list clock in its
// warning colours and the story ticker holding two stories, and saves it as
// <folder>/frmMain-clock-ticker.png for a person to look at.
//   xvfb-run -a desk_main_clock_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "frmMain/StoryTickerFeed.h"
#include "scroller/uHTMLScroller.h"
#include "setup/cSettings.h"

#include "services/Clock.h"

#include <QApplication>
#include <QDir>
#include <QToolBar>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    run.answerer().answer(QStringList{kelvanetest::kAdmin, kelvanetest::kPassword});
    run.answerer().answer(int(services::vbNo));
    if (!run.started(run.start()))
        return 1;
    desk::frmMain &window = *run.window;
    window.resize(1024, 768);
    window.setMainTabsVisible(true);
    desk::newsProgram().ProgramSettings->ShowStoryListClock = true;
    window.pnlClock->show();
    window.tmrClock->stop();
    services::installClock(
        std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 52, 17), QTimeZone::utc())));
    window.tmrClock_Timer();

    // The toolbar stands hidden while no database is open; the ticker rides on it.
    window.Menus().toolbar->show();
    window.StoryTicker->setHTML(
        desk::StoryTickerFeed::Entry(4102, QStringLiteral("Flood warning for the river valley")) +
        desk::StoryTickerFeed::Entry(4099, QStringLiteral("<b>Tom & Jerry</b> back at the town theatre")));
    // Let the layout give the ticker its width, then bring both stories in.
    QApplication::processEvents();
    while (window.StoryTicker->TextLeft() > 60)
        window.StoryTicker->Step();
    return testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmMain-clock-ticker")) ? 0 : 1;
}
