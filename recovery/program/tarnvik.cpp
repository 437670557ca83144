// The recovery utility: loading its window is its start, closing it the end.
// "tarnvik --check FILE" checks a database file without a window (a copy of
// the news database, on a machine without a display) and prints what it
// found; the exit status is 0 when it found no problems.
#include "Deliverable.h"
#include "RepairReport.h"
#include "frmMain.h"
#include "database/CompactDatabase.h"
#include "services/GuiInteraction.h"
#include "services/Interaction.h"
#include "widgets/help/HelpKey.h"
#include "widgets/help/HelpManual.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

QL_DEFINE_DELIVERABLE("Tarnvik")

namespace {

constexpr const char *kUsage =
    "Usage: tarnvik                 the recovery utility's window\n"
    "       tarnvik --check FILE    checks a news database file without a window and prints what it found;\n"
    "                               the exit status is 0 when it found no problems, 1 when it found some\n"
    "       tarnvik --help          prints this text\n";

int checkDatabase(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString file = arguments.at(2);
    const database::CompactResult result = database::CheckDatabase(file);
    std::fprintf(result.ok ? stdout : stderr, "%s\n", qPrintable(tarnvik::RepairReport(file, result, false)));
    return result.ok ? 0 : 1;
}

// The manual page lists the same.
const char kHelp[] =
    "Usage: tarnvik\n"
    "       tarnvik --check FILE\n"
    "The emergency recovery utility of Orvella News: it opens its window, which mends the workstation's\n"
    "profiles and repairs and compacts their databases.\n"
    "\n"
    "  --check FILE   checks the SQLite database FILE without a window and says what it found;\n"
    "                 exit status 0 when it is sound, 1 when it is not\n"
    "  --help         shows this help\n";

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--check") == 0)
        return checkDatabase(argc, argv);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    bool display = false;
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(name);
        display = display || (value && *value);
    }
    if (!display) {
        std::fprintf(stderr, "tarnvik needs a display, and none is set (neither DISPLAY nor QT_QPA_PLATFORM).\n"
                             "Start it in a desktop session, or from another computer over \"ssh -X\", or check a "
                             "database file with \"tarnvik --check FILE\".\n");
        return 2;
    }
    QApplication app(argc, argv);
    services::setApplicationTitle(QStringLiteral("Orvella News Emergency Recovery Utility"));
    services::installInteraction(std::make_shared<services::GuiInteraction>());
    // The manual opens at this utility's page, in the person's web browser.
    ql::setDefaultHelpPage(QStringLiteral("recovery.html"));
    ql::InstallHelpKey(app);
    tarnvik::frmMain window;
    if (!window.Form_Load())
        return 0;
    window.show();
    return app.exec();
}
