// Shows the main window on a real X server with three item windows open
// (two stories and a web site) and their three buttons on the open-items
// bar, and saves it as <folder>/frmMain-open-items.png for a person to look
// at.
//   xvfb-run -a desk_main_open_items_screenshots <folder>
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "dispatch/Desk4_FN.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    kelvanetest::TestWindowCatalogue windows;
    if (!run.startedShown(1280, 900))
        return 1;
    desk::frmMain &main = *run.window;
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    // Each window registers on the bar as the real windows do when they load.
    const auto register_ = [&main](desk::Form *form) {
        if (form)
            main.WindowOpened(form->window().windowTitle(), &form->window());
    };
    for (const QString &title : {QStringLiteral("Harbour fire: crews called to the old grain store on the quay"),
                                 QStringLiteral("Council votes to keep the night buses")}) {
        auto story = db.GetNewStory();
        story->setTitle(title);
        story->setAuthor(kelvanetest::kAdmin);
        db.SaveStory(story);
        register_(desk::Desk4_FN::OpenStory(story));
    }
    bool cancel = false;
    desk::Desk4_FN::OpenURL(QStringLiteral("https://weather.example.org/warnings/coast"), cancel);
    for (desk::Form *form : desk::Forms::All())
        if (dynamic_cast<desk::IfrmWebBrowser *>(form))
            register_(form);
    main.mnuWindowSideBySide_Click();
    QTest::qWait(300);
    return testsupport::saveWindowPicture(&main, folder, QStringLiteral("frmMain-open-items")) ? 0 : 1;
}
