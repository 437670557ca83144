// Opening, changing and closing the news database, and the window's two
// states: database open and no database.
#include "frmMain.h"

#include "BackgroundLogo.h"

#include "forms/Forms.h"
#include "splash/frmSplash.h"
#include "startup/NewsProgram.h"

#include "run/ProgramObjects.h"

#include "errors/NotAvailable.h"
#include "files/ShippedFiles.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "newscore/database/DatabaseManager.h"
#include "newscore/EngineError.h"
#include "newscore/database/DatabaseServer.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cNewsWKX.h"
#include "services/Interaction.h"
#include "config/FileModes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QTimer>
#include <QToolBar>

using qlGeneral::WriteTrace;

namespace desk {

namespace {
// Both state methods walk this list, so a menu added here is enabled by ShowDatabaseControls and
// disabled by HideDatabaseControls. Each entry has to be a name that mnu() knows, since the result
// is used directly.
const char *const kDatabaseMenus[] = {"mnuFileNew",     "mnuRecentAudio", "mnuRecentBulletins", "mnuRecentContacts",
                                      "mnuRecentStories", "mnuRecentWebsites", "mnuView",         "mnuTools",
                                      "mnuCustomise",   "mnuChangePassword", "mnuValidate",       "mnuDatabaseSettings"};
// Written after a successful open and later handed to the choose dialog as the last database. It
// is kept under the current user, not the machine.
const QString kLastDatabase = QStringLiteral("LastV4Database");
} // namespace

// Joins up to three parts: the program name, the station of the open database and the logged-on
// user. With station 'North' and user 'Ann' the title ends in ' - North - Ann Logged on'; with no
// database and no user only the program name is left.
QString frmMain::caption() const
{
    QString text = QStringLiteral("Quenlow Orvella News");
    const auto &db = newsProgram().NewsDB;
    // The same NewsDB object closes one database and opens the next, so its existence proves
    // nothing; a database counts as open only while DatabaseInfo is there.
    const bool open = db && db->DatabaseInfo();
    if (open)
        text += QStringLiteral(" - ") + db->DatabaseInfo()->StationName();
    // With a database open the name comes from mclsOsteryLocal alone, and is left out if that is
    // null. mclsCurrentUser serves only when no database is open.
    const auto user = open ? (mclsOsteryLocal ? mclsOsteryLocal->CurrentUser() : nullptr) : mclsCurrentUser;
    if (user)
        text += QStringLiteral(" - ") + user->Name() + QStringLiteral(" Logged on");
    return text;
}

// Does nothing unless a database is open, so it must be called after the open has succeeded.
// HideDatabaseControls is its counterpart: what is shown or started here has to be hidden or
// stopped there.
void frmMain::ShowDatabaseControls()
{
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->DatabaseInfo())
        return;
    setWindowTitle(caption());
    m_background->setNotice(QString());
    for (const char *name : kDatabaseMenus)
        mnu(QString::fromLatin1(name))->setEnabled(true);
    // Enabled in both states, which is why it is not in kDatabaseMenus, the list that
    // HideDatabaseControls disables.
    mnu(QStringLiteral("mnuCreateSupportFile"))->setEnabled(true);
    setMainTabsVisible(true);
    m_menus.toolbar->show();
    picOpenItems->show();
    picAudioBar->show();
    if (m_storyList)
        m_storyList->setNewsDatabase(db.get());
    // The housekeeping interval is counted afresh from this open, not from an earlier one.
    tmrHousekeeping->stop();
    tmrHousekeeping->start();
}

// Checks nothing and can be called repeatedly. OpenNewsDatabase calls it after closing the old
// database, so that caption() no longer finds a station to show.
void frmMain::HideDatabaseControls()
{
    setWindowTitle(caption());
    m_background->setNotice(QStringLiteral("No news database is open.\n\nChoose 'Change News Database' on the File menu "
                                           "to open or create one."));
    for (const char *name : kDatabaseMenus)
        mnu(QString::fromLatin1(name))->setEnabled(false);
    mnu(QStringLiteral("mnuCreateSupportFile"))->setEnabled(true);
    picOpenItems->hide();
    picAudioBar->hide();
    picMainTabs->hide();
    m_menus.toolbar->hide();
    if (m_storyList)
        m_storyList->setNewsDatabase(nullptr);
    tmrHousekeeping->stop();
}

// Closes the current database, settles on a name, opens it and returns true only once the window
// is back in its open state. The name is the requested one, the only one on the server, a newly
// created one or the user's choice. A false result after the close leaves the window in its
// no-database state; the old database is not reopened.
bool frmMain::OpenNewsDatabase(const QString &requestedName, bool PromptForDB)
{
    QString Name = requestedName;
    WriteTrace(QStringLiteral("Start OpenNewsDatabase Database:'") + Name + QStringLiteral("', ") +
                   (PromptForDB ? QStringLiteral("Prompt") : QStringLiteral("NoPrompt")),
               qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);
    // Ends the trace step begun above, so that each indent gets its outdent; return through this
    // or write the outdent by hand. Name is captured by reference, so the line shows the name
    // finally settled on, not the one requested.
    const auto finish = [&Name](bool result) {
        WriteTrace(QStringLiteral("Finish OpenNewsDatabase DB:'") + Name + QStringLiteral("'"), qlGeneral::kTraceStepLevel,
                   qlGeneral::tiOutdent);
        return result;
    };
    const auto &db = newsProgram().NewsDB;
    const auto &general = programObjects().DuzoRazGeneral;
    // Tested before the close, so this failure leaves the window as it was.
    if (!db || !general)
        return finish(false);
    db->CloseNewsDatabase();
    HideDatabaseControls();

    // An empty connection is the embedded SQLite default, which every
    // database object here accepts.
    const QString location = general->GetLocation(config::plNewsDatabaseLocation);
    const QString connection = general->GetLocation(config::plNewsDatabaseConnection);
    WriteTrace(QStringLiteral("Create Databases Object"));
    newscore::DatabaseManager manager;
    const auto server = manager.Server(location, connection);
    // Only a logged-on user with news administration rights may choose. It decides whether a lone
    // database is opened unasked, and it is passed on to the choose dialog.
    const bool MayChoose = mclsOsteryLocal && mclsOsteryLocal->CurrentUser() &&
                           mclsOsteryLocal->CurrentUser()->Rights().NewsAdministration();

    if (!Name.isEmpty()) {
        // Accepts a file name as well as a database name: 'News.sqlite' and 'News.SQLITE' both
        // lose their last 7 characters and become 'News'.
        if (Name.endsWith(QLatin1String(".sqlite"), Qt::CaseInsensitive))
            Name.chop(int(QStringLiteral(".sqlite").size()));
        WriteTrace(QStringLiteral("Check Database Exists"));
        if (!server->GetDatabaseInfo(Name)) {
            WriteTrace(QStringLiteral("Database is missing"));
            // PromptForDB matters only here, when a requested database is missing. Without it the
            // call fails without a message box; with it the name is cleared and the search below
            // runs as if none had been given.
            if (!PromptForDB) {
                WriteTrace(QStringLiteral("Exit OpenNewsDatabase as cannot be found"), qlGeneral::kTraceStepLevel,
                           qlGeneral::tiOutdent);
                return false;
            }
            Name.clear();
        }
    }
    // Stays 0 when the requested database was found. That does no harm, because Count is read
    // again only while Name is empty.
    int32_t Count = 0;
    if (Name.isEmpty()) {
        WriteTrace(QStringLiteral("Get Number Databases in '") + location + QStringLiteral("'"));
        QString OnlyName;
        Count = server->CountDatabases(&OnlyName);
        if (Count == 0 && !server->LastError().isEmpty()) {
            // A server that cannot be asked is no empty server.
            WriteTrace(QStringLiteral("Databases not listed: ") + server->LastError());
            services::msgBox(server->LastError() + QStringLiteral("\n\nNo news database is open. Once the server "
                                                                  "can be reached, choose 'Change News Database' on "
                                                                  "the File menu."),
                             services::vbCritical);
            return finish(false);
        }
        if (Count == 0) {
            WriteTrace(QStringLiteral("No Databases, prompt for auto-create"));
            if (services::msgBox(QStringLiteral("Do you want a new News Database to be automatically created for you?"),
                                 services::vbQuestion | services::vbYesNo) != services::vbYes) {
                WriteTrace(QStringLiteral("No database selected so jump to end of function"));
                return finish(false);
            }
            WriteTrace(QStringLiteral("Call to Validate new DB 'Desk4'"));
            // The station the set-up named is the new database's, so the
            // opening does not ask for it a second time.
            const QString station = ql::registryUtility().ReadString(
                config::RegistryRoot::LocalMachine, config::ProfileKey(programObjects().CurrentProfile),
                QStringLiteral("StationName"));
            // CreateDatabase returns 0 for success. On failure Name stays empty and Count is still
            // 0, so the code below skips the dialog and ends with false.
            if (server->CreateDatabase(QStringLiteral("Kelvane"), QStringLiteral("Orvella v4 News Database"), -1,
                                       station) == 0)
                Name = QStringLiteral("Kelvane");
            else
                services::msgBox(QStringLiteral("The news database could not be created: ") + server->LastError(),
                                 services::vbCritical);
        } else if (Count == 1 && !OnlyName.trimmed().isEmpty() && !MayChoose) {
            // A lone database is opened without asking, but only for a user who may not choose. An
            // administrator gets the dialog even with a single database.
            Name = OnlyName.trimmed();
        }
    }
    if (Name.isEmpty()) {
        // There is something to choose from only when databases were counted; after a failed
        // creation an empty list would be shown otherwise.
        if (Count > 0) {
            WriteTrace(QStringLiteral("Displaying Choose Database Dialog"));
            const QString last = ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser,
                                                                  QString::fromLatin1(kNewsKey), kLastDatabase);
            Name = manager.ChooseDatabase(newscore::kNewsDatabaseKind, location, connection, MayChoose, last);
        }
        if (Name.isEmpty()) {
            WriteTrace(QStringLiteral("No database selected so jump to end of function"));
            return finish(false);
        }
    }
    WriteTrace(QStringLiteral("Loading Splash"));
    // The start-up's splash, when it is on screen, goes on with its next
    // icon; otherwise this open shows a splash of its own.
    frmSplash &splash = Splash();
    // Kept for the end of the call, because finishWithSplash must unload only a splash set up here
    // and leave the start-up's splash on screen.
    const bool ownSplash = splash.LastIconChangedIndex() == 0;
    int16_t Base = splash.LastIconChangedIndex();
    if (ownSplash) {
        splash.setNumberIcons(2);
        splash.SetIconInfo(1, QStringLiteral("validate"), QStringLiteral("Validate Database"));
        splash.SetIconInfo(2, QStringLiteral("opendatabase"), QStringLiteral("Open Database"));
        splash.setLastIconChangedIndex(0);
        Base = 0;
    }
    splash.show();
    // From here on, return through this instead of finish, or a splash set up by this call would
    // stay on screen.
    const auto finishWithSplash = [&](bool result) {
        if (ownSplash)
            UnloadSplash();
        return finish(result);
    };
    WriteTrace(QStringLiteral("Prevalidate database"));
    splash.SetCurrentAction(QStringLiteral("Validating the Database"));
    splash.SetCurrentAction(QStringLiteral("Opening the Database"));
    // Starts as a failure, so that an EngineError thrown before the assignment still leads to the
    // error branch below.
    int32_t opened = -1;
    QString failure;
    try {
        opened = db->OpenNewsDatabase(server->DatabaseFolder(Name), connection, Name, newscore::natEdit);
        failure = db->OpenFailure();
    } catch (const newscore::EngineError &error) {
        failure = error.Description();
    }
    if (opened != 0) {
        // A failed validation has shown its own box.
        if (!failure.isEmpty())
            services::msgBox(QStringLiteral("The news database '%1' could not be opened:\n\n%2").arg(Name, failure),
                             services::vbCritical);
        return finishWithSplash(false);
    }
    if (SplashLoaded())
        Splash().SetIconInfo(int16_t(Base + 1), QStringLiteral("opendatabaseon"), QStringLiteral("Open Database"));
    // Saved only after the open has succeeded, so a database that failed to open does not become
    // the remembered one. The name is the one the database itself reports.
    ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, QString::fromLatin1(kNewsKey), kLastDatabase,
                                      db->DatabaseInfo()->DatabaseName());
    // Templates are put in place before the controls appear, and LoadSettings runs last, with the
    // database open and the story list already attached to it.
    copyMissingTemplates();
    ShowDatabaseControls();
    LoadSettings();
    return finishWithSplash(true);
}

// Needs an open database, as NewsDB is used without a test; OpenNewsDatabase calls it only after
// success. It returns quietly when the shipped folder or the template path is not there.
void frmMain::copyMissingTemplates()
{
    const QString source = ql::ShippedFilesFolder() + QStringLiteral("/HTMLDocs");
    const auto *wkx = newsProgram().NewsDB->WKX();
    if (!QFileInfo(source).isDir() || !wkx || wkx->TemplatePath().isEmpty())
        return;
    const QString target = wkx->TemplatePath();
    config::MakeFolder(target);
    // Only files directly in the folder are copied; subfolders are passed over.
    for (const QFileInfo &file : QDir(source).entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        // QFileInfo gives size 0 for a file that does not exist, so one test covers both missing
        // and empty: a 3000-byte template is kept, a 0-byte one is replaced.
        const QString copy = target + QLatin1Char('/') + file.fileName();
        // A template already there, even changed by the station, stays; a
        // missing or empty one gets the shipped template, written beside it
        // and put in its place whole.
        if (QFileInfo(copy).size() > 0)
            continue;
        QFile shipped(file.filePath());
        QSaveFile placed(copy);
        // The steps run in order and stop at the first failure. Without commit() QSaveFile
        // discards what was written, so a short read or write leaves the target as it was and the
        // next open tries again.
        if (shipped.open(QIODevice::ReadOnly) && placed.open(QIODevice::WriteOnly) &&
            config::GiveSaveFileMode(placed, copy) && placed.write(shipped.readAll()) == shipped.size())
            placed.commit();
    }
}

// Returns true only if no item window is left, and callers must stop on false. Windows already
// closed by then stay closed.
bool frmMain::CloseDBWindows()
{
    // An item window is a form held in an MDI subwindow, apart from the main window itself, the
    // players and the pad, which stay open across a change of database.
    const auto isItemWindow = [this](Form *form) {
        const QString name = form->Name();
        return form != this && name != QLatin1String("frmPlayers") && name != QLatin1String("frmPad") &&
               qobject_cast<QMdiSubWindow *>(form->window().parentWidget());
    };
    for (Form *form : Forms::All())
        if (isItemWindow(form))
            form->Unload(vbFormCode);
    // A second pass looks at what is really left, since a window may still be there after Unload.
    for (Form *form : Forms::All())
        if (isItemWindow(form))
            return false;
    return true;
}

// The old database is touched only after the item windows have closed. From then on it is gone
// even if the user cancels the choice, because OpenNewsDatabase closes it first.
void frmMain::mnuChangeDB_Click()
{
    if (!CloseDBWindows())
        return;
    OpenNewsDatabase(QString(), true);
    const auto &db = newsProgram().NewsDB;
    // The open's result is judged by the database's state: without one there is nothing to reset,
    // and the no-database display stays.
    if (!db || !db->DatabaseInfo())
        return;
    if (m_storyList)
        m_storyList->ResetDisplay();
    // The cart browser starts at the first cart of the user's personal area.
    if (mclsCurrentUser)
        ctlCartBrowser->setStartingCart(QString::number(mclsCurrentUser->CartRights().PersonalAreaFirst()));
}

} // namespace desk
