// The main program. Everything it does is in the desk/main library, so the
// tests drive the same code.
#include "Deliverable.h"
#include "audioeditor/AudioEditorWindows.h"
#include "browser/BrowserWindows.h"
#include "bulletins/BulletinWindows.h"
#include "carts/CartWindows.h"
#include "carts/frmPlayers.h"
#include "frmMain/HelpPages.h"
#include "import/AudioFormatChooser.h"
#include "import/ImportWindows.h"
#include "players/PlayoutEngine.h"
#include "reports/ContactWindows.h"
#include "reports/ReportWindows.h"
#include "setup/SetupWindows.h"
#include "setup/frmSupportFile.h"
#include "startup/DisplayCheck.h"
#include "startup/GuardedApplication.h"
#include "startup/MainProgram.h"
#include "story/StoryWindows.h"
#include "newscore/admin/AudioFormatChoosing.h"
#include "newscore/storage/StoryTextFilter.h"
#include "utility/HTMLCleaner.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

QL_DEFINE_DELIVERABLE("Kelvane")

namespace {

// The switches the start-up reads (desk/main/startup/CommandLine.h: written
// with a slash, in any letter case); the manual page lists the same.
const char kHelp[] =
    "Usage: kelvane [SWITCH]...\n"
    "The newsroom of Orvella News: stories, audio carts, bulletins, the on-air display.\n"
    "The first start on an account runs the setup wizard. Switches are written with a slash, in any letter case:\n"
    "\n"
    "  /Profile=NAME        starts with the profile NAME instead of the one used last\n"
    "  /User=NAME           logs on as the directory user NAME (without a password only when that user is\n"
    "                       mapped to this account; otherwise the login window opens with the name filled in)\n"
    "  /DEBUG[=LEVEL]       writes the trace: MAX (also without a level), NORMAL or MEDIUM, NONE or OFF\n"
    "  /SILENT              starts without the splash\n"
    "  /SETUPWIZARD         runs the setup wizard again\n"
    "  /NOPREVCHECK         starts even when the program already runs on this account\n"
    "  /PLAYERS=N           shows N players instead of the profile's number\n"
    "  /NoDeviceDetection   does not watch for discs and drives being inserted\n"
    "  /NOSETTINGS          hides the Settings menu (/NOOPTIONS does the same)\n"
    "  --help               shows this help\n";

} // namespace

int main(int argc, char **argv)
{
    // Asked without a display too (over a plain ssh session).
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (const QString missing = desk::MissingDisplayMessage(); !missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    // The web engine of the web-site windows shares the windows' OpenGL
    // contexts; it must be told before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // No error a handler lets through ends the program: the person is told.
    desk::GuardedApplication app(argc, argv);
    // Every story text the program saves goes through the story HTML
    // cleaner: the editors' HTML, pasted HTML and captured HTML alike.
    newscore::StoryTextFilter::Install(std::make_shared<ql::HTMLCleaner>());
    // The areas whose windows the main window opens through the catalogue.
    desk::RegisterBrowserWindows();
    desk::InstallHelp();
    desk::RegisterBulletinWindows();
    desk::RegisterCartWindows();
    desk::RegisterPlayersPanel();
    desk::RegisterImportWindows();
    desk::RegisterAudioEditorWindows();
    desk::RegisterSetupWindows();
    setup::RegisterSupportFileWindow();
    // The engine's settings dialogs choose formats with the import wizard's
    // chooser, every file type offered.
    newscore::admin::setAudioFormatChooser([](QWidget *owner, audiofile::AudioFormat &format) {
        return desk::ChooseFormat(owner, format, -2, 32767);
    });
    desk::RegisterStoryWindows();
    desk::RegisterReportWindows();
    desk::RegisterContactWindows();
    // The cart players play on the sound card, or on the null device where
    // the machine has none.
    AudioPlayer_FN::UsePlayoutEngine();
    return desk::RunMainProgram(QApplication::arguments().mid(1));
}
