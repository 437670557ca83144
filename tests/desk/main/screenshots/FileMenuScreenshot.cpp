// Shows the main window on a real X server with its File menu open over a
// news database holding stories, and saves <folder>/frmMain-file-menu.png for
// a person to look at.
//   xvfb-run -a desk_main_file_menu_screenshot <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>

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
    const auto &db = desk::newsProgram().NewsDB;
    for (const char *title : {"Flood warning for the river valley as rain continues",
                              "Council votes to keep the harbour ferry running",
                              "Lifeboat crew rescue two walkers cut off by the tide"}) {
        auto story = db->GetNewStory();
        story->setTitle(QString::fromUtf8(title));
        db->SaveStory(story);
    }
    if (auto *list = qobject_cast<newscore::uStoryList *>(window.StoryList))
        list->UpdateDisplay();
    window.SetActivePane(1);
    QApplication::processEvents();

    // The File menu dropped down from the menu bar, as a click opens it.
    QMenu *file = window.Menus().menu(QStringLiteral("mnuFile"));
    QMenuBar *bar = window.menuBar();
    bar->setActiveAction(file->menuAction());
    QApplication::processEvents();
    if (!file->isVisible())
        file->popup(bar->mapToGlobal(bar->actionGeometry(file->menuAction()).bottomLeft()));
    QApplication::processEvents();
    const bool saved = testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmMain-file-menu"), 500);
    file->hide();
    return saved ? 0 : 1;
}
