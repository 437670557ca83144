// Shows the main window on a real X server (Xvfb) with two story windows the
// dispatcher tiled side by side, and then with its recent stories menu open,
// and saves them as <folder>/frmMain-tiled-stories.png and
// <folder>/frmMain-recent-stories.png, for a person to look at.
//   xvfb-run -a desk_main_dispatch_screenshots <folder>
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "dispatch/Desk4_FN.h"

#include "directory/DirectoryUser.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    int failures = 0;
    kelvanetest::KelvaneRun run;
    kelvanetest::TestWindowCatalogue windows;
    if (!run.startedShown(1200, 860))
        return 1;
    QTest::qWait(200);
    auto &db = *desk::newsProgram().NewsDB;
    desk::programObjects().Directory->CurrentUser()->Preferences().SetValue(QStringLiteral("OpenWindowsTiled"), true);
    const QStringList titles = {QStringLiteral("Harbour fire: crews called to the old grain store"),
                                QStringLiteral("Council votes to keep the night buses"),
                                QStringLiteral("Storm warning for the coast road tonight"),
                                QStringLiteral("Late goal sends the Rovers through")};
    QList<std::shared_ptr<newscore::cNewsStory>> stories;
    for (const QString &title : titles) {
        auto story = db.GetNewStory();
        story->setTitle(title);
        story->setAuthor(kelvanetest::kAdmin);
        db.SaveStory(story);
        stories << story;
        desk::Desk4_FN::AddToMRUStories(story->Reference());
    }
    desk::Desk4_FN::OpenStory(stories[0]);
    desk::Desk4_FN::OpenStory(stories[3]);
    if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmMain-tiled-stories")))
        ++failures;

    // The File menu with its recent stories open, taken from the screen, as
    // menus are windows of their own.
    QMenu *file = run.window->Menus().menu(QStringLiteral("mnuFile"));
    QMenu *recent = run.window->Menus().menu(QStringLiteral("mnuRecentStories"));
    file->popup(run.window->mapToGlobal(run.window->menuBar()->geometry().bottomLeft()));
    QTest::qWait(300);
    const QRect item = file->actionGeometry(recent->menuAction());
    recent->popup(file->mapToGlobal(item.topRight()));
    QTest::qWait(500);
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 1200, 860);
    const QString path = folder + QStringLiteral("/frmMain-recent-stories.png");
    if (screen.save(path))
        std::printf("saved %s\n", qPrintable(path));
    else
        ++failures;
    recent->hide();
    file->hide();
    return failures == 0 ? 0 : 1;
}
