// Shows the main window on a real X server with each of its four panes
// active, over a news database and directory holding stories, contacts and
// web sites, and saves them as <folder>/frmMain-pane-<name>.png for a person
// to look at.
//   xvfb-run -a desk_main_panes_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/Website.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "scroller/uHTMLScroller.h"
#include "services/Clock.h"
#include "setup/cSettings.h"

#include <QApplication>
#include <QTimeZone>
#include <QTimer>
#include <cstdio>

namespace {

void saveStories()
{
    const auto &db = desk::newsProgram().NewsDB;
    const char *stories[][2] = {
        {"Flood warning for the river valley as rain continues", "Heavy rain is expected to continue overnight."},
        {"Council votes to keep the harbour ferry running", "The ferry will run until the end of March."},
        {"Road closed after lorry sheds its load on the A38", "Drivers are asked to avoid the area."},
        {"Lifeboat crew rescue two walkers cut off by the tide", "Both were taken to hospital as a precaution."},
        {"Town theatre reopens after a two-year restoration", "The first show sold out within an hour."},
    };
    for (const auto &[title, body] : stories) {
        auto story = db->GetNewStory();
        story->setTitle(QString::fromUtf8(title));
        story->setBody(QStringLiteral("<p>") + QString::fromUtf8(body) + QStringLiteral("</p>"));
        db->SaveStory(story);
    }
}

void saveContacts()
{
    auto &dir = *desk::programObjects().Directory;
    const char *people[][4] = {
        {"Ann Price", "Press Officer", "River Valley Council", "01632 960123"},
        {"Bob Keane", "Coxswain", "Harbour Lifeboat Station", "01632 960456"},
        {"Cara Lowe", "Duty Inspector", "County Police", "01632 960789"},
        {"Dev Shah", "Manager", "Town Theatre", "01632 960321"},
    };
    for (const auto &[name, job, company, phone] : people) {
        auto contact = dir.NewEntry(0);
        contact->setFullName(QString::fromUtf8(name));
        contact->Details().JobTitle = QString::fromUtf8(job);
        contact->Details().Company = QString::fromUtf8(company);
        contact->Details().Telephone1 = QString::fromUtf8(phone);
        dir.SaveContact(*contact);
    }
    const char *sites[][2] = {{"https://www.metoffice.example/warnings", "Weather warnings"},
                              {"https://traffic.example/south-west", "Traffic South West"},
                              {"https://harbour.example/", "Harbour Office"},
                              {"https://council.example/news", "River Valley Council news"}};
    for (const auto &[address, title] : sites) {
        directory::Website site(QString::fromUtf8(address), QString::fromUtf8(title));
        dir.SaveWebsite(site);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    desk::frmMain &window = *run.window;
    window.showNormal();
    window.resize(1280, 900);
    saveStories();
    saveContacts();
    if (auto *list = qobject_cast<newscore::uStoryList *>(window.StoryList))
        list->UpdateDisplay();
    window.UpdateStoryTicker();
    // The story-list clock under the pane buttons, at a fixed time.
    desk::newsProgram().ProgramSettings->ShowStoryListClock = true;
    window.picPanes_Resize();
    window.tmrClock->stop();
    services::installClock(
        std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 41, 5), QTimeZone::utc())));
    window.tmrClock_Timer();

    int failures = 0;
    const QList<QPair<int32_t, QString>> panes = {{2, QStringLiteral("carts")},
                                                  {4, QStringLiteral("contacts")},
                                                  {8, QStringLiteral("websites")},
                                                  {1, QStringLiteral("stories")}};
    for (const auto &[pane, name] : panes) {
        window.SetActivePane(pane);
        QApplication::processEvents();
        // Both stories on the ticker.
        while (window.StoryTicker->TextLeft() > 60)
            window.StoryTicker->Step();
        if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmMain-pane-") + name))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
