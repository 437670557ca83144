// Shows the main window on a real X server (Xvfb) after a first start whose
// administrator said No to creating a news database, and the splash half way
// through a start, and saves them as <folder>/frmMain-no-database.png and
// <folder>/frmSplash.png, for a person to look at.
//   xvfb-run -a desk_main_screenshots <folder>
#include "KelvaneRun.h"
#include "splash/frmSplash.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    int failures = 0;
    {
        kelvanetest::KelvaneRun run;
        run.answerer().answer(QStringList{kelvanetest::kAdmin, kelvanetest::kPassword});
        run.answerer().answer(int(services::vbNo));
        if (!run.started(run.start()))
            return 1;
        run.window->resize(1024, 768);
        if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmMain-no-database")))
            ++failures;
    }
    {
        desk::frmSplash splash;
        splash.setNumberIcons(5);
        const char *steps[][2] = {{"localon", "Local Settings"},
                                  {"playouton", "Audio Engine"},
                                  {"securityon", "User Security"},
                                  {"validate", "Validate Database"},
                                  {"opendatabase", "Open Database"}};
        for (int i = 0; i < 5; ++i)
            splash.SetIconInfo(int16_t(i + 1), QString::fromLatin1(steps[i][0]), QString::fromLatin1(steps[i][1]));
        splash.SetCurrentAction(QStringLiteral("Choosing News Database.."));
        while (splash.FadeStep()) {
        }
        splash.show();
        if (!testsupport::saveWindowPicture(&splash, folder, QStringLiteral("frmSplash")))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
