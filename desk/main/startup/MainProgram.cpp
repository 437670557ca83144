#include "MainProgram.h"

#include "CommandLine.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "splash/SplashPictures.h"

#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/WindowInteraction.h"
#include "widgets/windows/frmProgress.h"

#include "database/ServerWait.h"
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
    // While a database server is slow to answer the windows go on painting
    // and taking keys; the connection that waits refuses a second statement
    // started meanwhile, and a window's own save runs once at a time.
    database::SetServerWaitHook([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(ProgramIcon());
    RegisterDeskWindows();
    frmMain window;
    // The window outlives the services, which only borrow it.
    ql::installMainWindowServices(std::shared_ptr<ql::MainWindowServices>(&window, [](auto *) {}));
    const bool started = window.Load();
    const int code = started ? QApplication::exec() : window.ExitCode();
    ql::installMainWindowServices(nullptr);
    database::SetServerWaitHook({});
    return code == 0 ? window.ExitCode() : code;
}

} // namespace desk
