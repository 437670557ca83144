// Shows the main window on a real X server (Xvfb) after a first start whose
// administrator said No to creating a news database, and saves it as
// <folder>/frmMain-no-database.png, for a person to look at.
//   xvfb-run -a desk_main_screenshots <folder>
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    testsupport::TestEnvironment environment;
    int failures = 0;
    {
        kelvanetest::KelvaneRun run;
        run.answerer().answer(QStringList{kelvanetest::kAdmin, kelvanetest::kPassword});
        run.answerer().answer(int(services::vbNo));
        if (!run.start()) {
            std::fprintf(stderr, "the main window did not start:\n%s\n", qPrintable(run.trace()));
            return 1;
        }
        run.window->resize(1024, 768);
        if (!testsupport::saveWindowPicture(run.window.get(), folder, QStringLiteral("frmMain-no-database")))
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
