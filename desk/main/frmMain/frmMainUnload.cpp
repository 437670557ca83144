// The shut-down: the unload query that may refuse and closes the item
// windows, then the unload that releases what the start-up made.
#include "frmMain.h"

#include "dispatch/ItemWindows.h"
#include "forms/Forms.h"
#include "startup/Desk4_Common_API.h"
#include "startup/NewsProgram.h"

#include "carts/frmHardwareManager3.h"
#include "players/AudioPlayer_FN.h"
#include "scroller/uHTMLScroller.h"
#include "run/ProgramObjects.h"
#include "setup/cSettings.h"

#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>

using qlGeneral::WriteTrace;

namespace desk {

namespace {
bool closedInFirstPass(const QString &name)
{
    return name == QLatin1String("frmStory") || name == QLatin1String("frmContact") ||
           name == QLatin1String("frmVelourEdit");
}

// Whether the window stops the shut-down: it kept itself open (Cancel, a save
// that failed, a recording running) or its question was answered Cancel. One
// kept open comes to the front, so the person sees what kept the program
// running and the work in it.
bool stopsTheShutDown(Form &form, const bool &cancelled)
{
    const bool closed = form.Unload(vbFormMDIForm);
    if (!closed)
        ItemWindows::BringForward(form);
    return !closed || cancelled;
}
} // namespace

void frmMain::Form_QueryUnload(bool &Cancel, int UnloadMode) { MDIForm_QueryUnload(Cancel, UnloadMode); }

void frmMain::Form_Unload(bool &) { MDIForm_Unload(); }

void frmMain::MDIForm_QueryUnload(bool &Cancel, int UnloadMode)
{
    const QString product = QString::fromLatin1(kProductName);
    if (!mbLoadComplete && UnloadMode == vbFormControlMenu) {
        services::msgBox(QStringLiteral("You must wait for ") + product + QStringLiteral(" to finish loading before you can quit"),
                         services::vbExclamation);
        Cancel = true;
        return;
    }
    const auto &settings = newsProgram().ProgramSettings;
    if (settings && UnloadMode == vbFormControlMenu && settings->ShutdownDisableCloseButton) {
        services::msgBox(QStringLiteral("You must choose the 'Exit' option from the 'File' menu to close ") + product,
                         services::vbExclamation);
        Cancel = true;
        return;
    }
    bUnloadCancelled = false;
    WriteTrace(QStringLiteral("Unload story/contact/audio windows"));
    for (int i = Forms::Count() - 1; i >= 0; --i) {
        Form *form = Forms::Item(i);
        if (!form)
            continue;
        WriteTrace(QStringLiteral("Unload ") + form->Name());
        if (closedInFirstPass(form->Name()) && stopsTheShutDown(*form, bUnloadCancelled)) {
            Cancel = true;
            return;
        }
    }
    // The second pass asks every other window too; one that keeps unsaved
    // work (an audio item window, the bulletin editor or manager) stops the
    // shut-down as in the first pass, so that work is never thrown away and
    // nothing is asked after the user is logged off below.
    for (int i = Forms::Count() - 1; i >= 0; --i) {
        Form *form = Forms::Item(i);
        if (!form || form == this)
            continue;
        if (stopsTheShutDown(*form, bUnloadCancelled)) {
            Cancel = true;
            return;
        }
    }
    mnu(QStringLiteral("mnuFile"))->setEnabled(false);
    services::interaction().setMousePointer(services::vbHourglass);
    CurrentWindow = nullptr;
    bUnloading = true;
    // The panes let go of the directory, the news database and the audio
    // store before those close.
    ctlContactsList->setDirectory(nullptr);
    ctlWebSitesList->setDirectory(nullptr);
    if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList))
        list->setNewsDatabase(nullptr);
    CartBrowser_Disconnect();
    StoryTicker->setHTML(QString());
    if (const auto &directory = programObjects().Directory) {
        directory->LogoutUser();
        directory->EventLog().LogProgramEnd(directory::kNewsApplication, product);
    }
    if (const auto &db = newsProgram().NewsDB)
        db->CloseNewsDatabase();
    picMainTabs->hide();
}

void frmMain::MDIForm_Unload()
{
    bUnloading = true;
    frmHardwareManager3::UnloadInstance();
    AudioPlayer_FN::TerminateAudio();
    for (int i = Forms::Count() - 1; i >= 0; --i) {
        Form *form = Forms::Item(i);
        if (form && form != this)
            form->Unload(vbFormMDIForm);
    }
    NewsProgram &program = newsProgram();
    if (program.NewsDB) {
        program.NewsDB->CloseNewsDatabase();
        program.NewsDB->setPlayoutSysAudio(nullptr);
        program.NewsDB.reset();
    }
    disconnect(m_preferencesLink);
    for (const auto &link : m_directoryLinks)
        disconnect(link);
    mclsCurrentUser.reset();
    mclsOsteryLocal.reset();
    Desk4_Common_API::TerminateNews();
    Desk4_Common_API::ReleaseInstanceLock();
    program.ProgramSettings.reset();
    if (mbLoadComplete)
        ql::userInterfaceUtility().SaveWindowPosition(this, QString::fromLatin1(kNewsKey));
    ReleaseGraphics();
    services::interaction().setMousePointer(services::vbDefault);
    QCoreApplication::exit(m_exitCode);
}

void frmMain::mnuFileExit_Click() { Unload(vbFormCode); }

} // namespace desk
