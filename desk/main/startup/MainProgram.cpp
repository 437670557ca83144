#include "MainProgram.h"

#include "CommandLine.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "splash/SplashPictures.h"

#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowInteraction.h"
#include "widgets/windows/frmProgress.h"

#include "services/Interaction.h"

#include <QApplication>

namespace desk {

void RegisterDeskWindows()
{
    // No area builds a window of the catalogue yet (the story, bulletin,
    // players, contact ... windows each come with their own issue); each
    // adds its registration here when it lands.
    windowCatalogue();
}

int RunMainProgram(const QStringList &arguments)
{
    setCommandLine(CommandLine(arguments));
    services::setApplicationTitle(QStringLiteral("Orvella News"));
    services::installInteraction(std::make_shared<ql::WindowInteraction>());
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(ProgramIcon());
    RegisterDeskWindows();
    frmMain window;
    // The window outlives the services, which only borrow it.
    ql::installMainWindowServices(std::shared_ptr<ql::MainWindowServices>(&window, [](auto *) {}));
    const bool started = window.Load();
    const int code = started ? QApplication::exec() : window.ExitCode();
    ql::installMainWindowServices(nullptr);
    return code == 0 ? window.ExitCode() : code;
}

} // namespace desk
