// The start-up sequence of the main window's load: checks of the machine,
// the program initialisation, settings, the news database object, the audio
// engine, the login, the news database and the first-run question.
#include "frmMain.h"

#include "dispatch/Desk4_FN.h"
#include "editors/AudioEditor_FN.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmPlayers.h"
#include "interfaces/WindowKinds.h"
#include "splash/frmSplash.h"
#include "startup/CommandLine.h"
#include "startup/Desk4_Common_API.h"
#include "startup/NewsProgram.h"
#include "startup/StartupSeams.h"

#include "carts/AudioManipulation_FN.h"
#include "carts/frmHardwareManager3.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "setup/cSettings.h"

#include "errors/NotAvailable.h"
#include "files/UpdateInformation.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "widgets/help/HelpManual.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/RunAudioSettings.h"
#include "config/RegistryUtility.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"
#include "vb/VbMath.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using qlGeneral::WriteTrace;

namespace desk {

namespace {
// 500 x 1024 x 1024, that is 500 MiB.
constexpr double kStartupFreeBytes = 524288000.0;
const QString kLoadName = QStringLiteral("frmMain:MDIForm_Load");
const QString kProduct = QString::fromLatin1(kProductName);
const QString LF = QStringLiteral("\n");
} // namespace

// MDIForm_Load returns nothing, and its failing steps unload the window through stop(), so
// Loaded() afterwards tells whether the start-up succeeded.
bool frmMain::Load()
{
    MDIForm_Load();
    return Loaded();
}

// Ends a failed start-up: sets the exit code to 1, writes the closing trace line and unloads the
// window. The line is written once, before or after the unload, and its outdent matches the indent
// of the "Start" line. The caller has to return by itself, as the load must not go on with an
// unloaded window.
bool frmMain::stop(const QString &exitLine, bool traceBeforeUnload)
{
    m_exitCode = 1;
    if (traceBeforeUnload)
        WriteTrace(exitLine, qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
    Unload(vbFormCode);
    if (!traceBeforeUnload)
        WriteTrace(exitLine, qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
    return false;
}

// Either side being too short is enough. 1024 by 700 passes, while 1366 by 680 fails on its
// height.
bool frmMain::screenTooSmall() const
{
    const QSize screen = startupSeams().screenSize();
    return screen.height() < 690 || screen.width() < 1000;
}

// The steps build on one another, so their order matters. A step the program cannot do without
// calls stop() and returns, so nothing after it runs. The players, the cart browser window and a
// named user are optional, and the load goes on without them.
void frmMain::MDIForm_Load()
{
    ProgramObjects &run = programObjects();
    NewsProgram &program = newsProgram();
    // The File menu stays disabled until the last steps of the load, so no command in it can run
    // against objects that do not exist yet.
    mnu(QStringLiteral("mnuFile"))->setEnabled(false);
    ql::globalUtility().RegisterApplication(kProduct);
    services::setApplicationTitle(kProduct);
    // The debug mode comes from the command line and is set before the first trace line is
    // written.
    qlGeneral::InitialiseDebugMode(commandLine().AsTyped());
    WriteTrace(QStringLiteral("Start ") + kLoadName, qlGeneral::kTraceEntryLevel, qlGeneral::tiIndent);

    WriteTrace(QStringLiteral("Check For Disk space"), -1);
    if (!startupSeams().checkAppDiskSpace(kStartupFreeBytes, false)) {
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Low on disk space"));
        return;
    }
    if (screenTooSmall()) {
        WriteTrace(QStringLiteral("VERY Low Screen resolution"));
        services::msgBox(QStringLiteral("You must have your display set to at least 1024x700 to use ") + kProduct + LF + LF +
                             QStringLiteral("You can change this in 'Display' in your Windows Control Panel") + LF + LF +
                             QStringLiteral("Quenlow strongly recommend you use a resolution of 1024x768 or higher"),
                         services::vbCritical);
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Screen too small"));
        return;
    }
    CreateGraphics();
    // The answer is kept for the end of the load, where it decides whether the window is simply
    // shown or maximised.
    const bool positioned = ql::userInterfaceUtility().RestoreWindowPosition(this, QString::fromLatin1(kNewsKey));

    WriteTrace(QStringLiteral("Loading Splash screen"), -1);
    frmSplash &splash = Splash();
    // The icons are numbered from 1 to 5, and the later steps use the same numbers to switch them
    // to their "on" pictures.
    splash.setNumberIcons(5);
    splash.SetIconInfo(1, QStringLiteral("local"), QStringLiteral("Local Settings"));
    splash.SetIconInfo(2, QStringLiteral("playout"), QStringLiteral("Audio Engine"));
    splash.SetIconInfo(3, QStringLiteral("security"), QStringLiteral("User Security"));
    splash.SetIconInfo(4, QStringLiteral("validate"), QStringLiteral("Validate Database"));
    splash.SetIconInfo(5, QStringLiteral("opendatabase"), QStringLiteral("Open Database"));
    splash.setLastIconChangedIndex(0);
    splash.SetCurrentAction(QStringLiteral("Starting Orvella News"));
    splash.show();
    splash.SetCurrentAction(QStringLiteral("Loading Computer Settings"));
    // The splash the steps below report to, while it is on screen.
    const auto splashIcon = [](int16_t index, const char *key, const char *description) {
        if (SplashLoaded())
            Splash().SetIconInfo(index, QString::fromLatin1(key), QString::fromLatin1(description));
    };
    const auto splashAction = [](const char *action) {
        if (SplashLoaded())
            Splash().SetCurrentAction(QString::fromLatin1(action));
    };

    // The steps below use the directory, the audio objects and the current profile held by
    // ProgramObjects, so a failure here ends the load. The splash is taken down before the window
    // unloads.
    if (!Desk4_Common_API::InitialiseNews(true, QString())) {
        UnloadSplash();
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Failed to initialise"));
        return;
    }
    mclsOsteryLocal = run.Directory;
    // Connected ahead of the login steps below, so that the signals they raise already reach this
    // window. The handles are kept so the connections can be undone later.
    m_directoryLinks = {connect(mclsOsteryLocal.get(), &directory::Directory::ContactLogin, this, &frmMain::ContactLogin),
                        connect(mclsOsteryLocal.get(), &directory::Directory::ContactLogout, this, &frmMain::ContactLogout)};
    run.DuzoRazGeneral->RegisterCallback(this);
    // Marks the icon after the last one changed; if none has changed since the 0 set above, that
    // is icon 1. The sum is an int, hence the cast back.
    if (SplashLoaded())
        splashIcon(int16_t(Splash().LastIconChangedIndex() + 1), "localon", "Local Settings");
    splashAction("Reading Local Settings and Directory");

    program.ProgramSettings = std::make_shared<setup::cSettings>();
    // The settings window opens only when the settings cannot be read, and the load ends only if
    // that window fails as well.
    if (!program.ProgramSettings->ReadSettings(run.CurrentProfile) && !program.ProgramSettings->DisplaySettings()) {
        UnloadSplash();
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Failed Settings Display"));
        return;
    }

    // The object is made here but no database is opened until OpenNewsDatabase. The shared pointer
    // given to it as callback has a deleter that does nothing, so dropping it never deletes this
    // window.
    program.NewsDB = std::make_shared<newscore::cNewsDB>();
    program.NewsDB->setParentApp(newscore::HostApplication{QStringLiteral("Kelvane"), kVersionMajor, kVersionMinor, kVersionRevision});
    // The main window outlives the news database object, which only borrows it.
    program.NewsDB->setCallback(std::shared_ptr<audiostore::IDuzoRazCallback>(this, [](auto *) {}));
    program.NewsDB->setDebugMode(ql::globalUtility().TraceLevel());
    program.NewsDB->setPlayoutSysAudio(run.DuzoRazAudio);
    // A free personal cart is none that a news audio item names.
    AudioManipulation_FN::setNewsCartCheck([](const QString &cart) {
        // The check captures nothing and looks up the database object each time it runs, so it
        // follows whatever is current. Without an object or an open connection no cart counts as
        // used by the news.
        const auto &db = newsProgram().NewsDB;
        return db && db->ADOConnection() && db->GetAudioReferenceByHDRef(cart) != 0;
    });

    if (!LoadSettings()) {
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Failed to LoadSettings"));
        return;
    }
    splashIcon(1, "localon", "Local Settings");
    splashAction("Loading Audio Engine");
    int16_t autoInitialise = -1;
    if (!AudioPlayer_FN::InitialiseAudio(autoInitialise)) {
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Failed to InitialiseAudio"));
        return;
    }
    // The studio lines the players switch, when the machine has cards.
    StartStudioHardware();
    ConnectRecorder();
    RegisterAudioCallback();
    picPlayers->show();
    picRecorder->hide();
    // The recorder has to be hidden before the heights are worked out, or the bar would keep room
    // for it. With it hidden the bar is as high as the players alone.
    applyAreaHeights();
    picAudioBar->show();
    CartBrowser_Initialise();

    // The players panel and the cart browser window come with their own
    // issues; the start-up loads them only when their areas are built.
    const auto loadQuietly = [](const char *kind, const QString &what) {
        // A window the catalogue does not have is only traced, without a message box, and the
        // start-up carries on.
        if (!windowCatalogue().Has(QString::fromLatin1(kind)))
            ql::TraceNotAvailable(what);
        else
            windowCatalogue().Create(QString::fromLatin1(kind), nullptr);
    };
    splashAction("Loading Audio Players");
    loadQuietly(WindowKinds::frmPlayers, QStringLiteral("The players panel"));
    // The window must have been created just before, because docking looks it up among the open
    // forms and does nothing if it is not there.
    DockPlayersPanel();
    loadQuietly(WindowKinds::frmAudioBrowser, QStringLiteral("The cart browser window"));
    splashAction("Loading VelourEditors");
    AudioEditor_FN::InitAudioEditors();
    splashIcon(2, "playouton", "Audio Systems");

    // A search is made only when no external editor is set, so a choice already made is not
    // overwritten. If none is found either, the menu item for it is hidden.
    if (run.AudioSettings->ExternalEditor().isEmpty())
        run.AudioSettings->setExternalEditor(run.AudioSettings->FindExternalEditor());
    mnu(QStringLiteral("mnuCartEditExternal"))->setVisible(!run.AudioSettings->ExternalEditor().isEmpty());

    // A user named on the command line is named to the directory first; the
    // directory lets that user in without a password only when the user is
    // mapped to the account running the program. Anyone else gets the login
    // window with the name filled in; an unknown name is ignored.
    std::shared_ptr<directory::DirectoryUser> named;
    const QString userName = commandLine().Value(QStringLiteral("/User"));
    if (!userName.isEmpty()) {
        named = run.Directory->FindUser(userName);
        // The result is not looked at here. The LoginUser call below decides whether the load may
        // go on, and it is given the same user.
        if (named)
            run.Directory->LoginUser(named->Name(), directory::kDirectoryApplication, kProduct);
    }
    if (!LoginUser(program.ProgramSettings->StartupAttemptAutoLogin ? 1 : 0, named)) {
        // Here the closing line is written before the window unloads, unlike at the other exits.
        stop(QStringLiteral("Exit frmMain:MDIForm_Load - Failed to Login"), true);
        return;
    }

    splashIcon(3, "securityon", "User Security");
    // A silent start does not open the update information, which would otherwise appear in the
    // middle of the start-up.
    if (!run.SilentStart && qlGeneral::HasNewUpdateInformation(QString::fromLatin1(kNewsKey) + QStringLiteral("\\News")))
        mnuUpdateInfo_Click();

    splashAction("Choosing News Database..");
    QString lastDatabase;
    // The name of the last database is looked up only when the settings ask to reopen it.
    if (program.ProgramSettings->StartupOpenPreviousDB)
        lastDatabase = ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, QString::fromLatin1(kNewsKey),
                                                       QStringLiteral("LastV4Database"));
    // A database that does not open does not end the load. Whether one is open is asked further
    // down through DatabaseInfo().
    OpenNewsDatabase(lastDatabase, true);

    WriteTrace(QStringLiteral("Setting Display Automatic Update"));
    WriteTrace(QStringLiteral("Connecting Contacts list to Quenlow Directory"));
    WriteTrace(QStringLiteral("Connecting Websites list to Quenlow Directory"));
    WriteTrace(QStringLiteral("Check for help file"));
    if (!ql::HelpInstalled())
        for (const char *name : {"mnuHelpContents", "mnuHelpSearch", "mnuHelpBarSearchSep"})
            mnu(QString::fromLatin1(name))->setVisible(false);
    WriteTrace(QStringLiteral("Updating MRU Lists"));
    UpdateMRU(255);
    WriteTrace(QStringLiteral("Positioning Main Window Ticker"));
    WriteTrace(QStringLiteral("Displaying"));
    mbDeviceDetection = !commandLine().Has(QStringLiteral("/NoDeviceDetection"));

    // The clock needs this first start, because MDIForm_Resize starts it only when the window
    // comes back from being minimised.
    tmrClock->start();
    // Without a stored position (the first start) the window takes the
    // whole screen rather than its smallest size.
    if (positioned) {
        show();
    } else {
        // The geometry is set before maximising, so it also serves as the normal size the window
        // goes back to. primaryScreen() can be null, and then this is skipped.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        showMaximized();
    }
    WriteTrace(QStringLiteral("Setting Storylist Update Interval"));
    if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList)) {
        // The interval is set before the updates are switched on, so they start with the chosen
        // spacing.
        list->setAutoUpdateInterval(float(program.ProgramSettings->StoryListUpdateInterval));
        list->setAutoUpdate(true);
    }
    WriteTrace(QStringLiteral("Setting Cart Browser Update Interval"));
    // A null DatabaseInfo means that no database was opened. The bulletin, the tabs column and the
    // personal area question all depend on this.
    const bool databaseOpen = program.NewsDB->DatabaseInfo() != nullptr;
    if (databaseOpen) {
        if (program.ProgramSettings->StartupOpenLatestBulletin) {
            WriteTrace(QStringLiteral("Opening Latest Bulletin"));
            Desk4_FN::OpenLatestBulletin();
        } else {
            WriteTrace(QStringLiteral("Processing Tabs toolbar button"));
            setMainTabsVisible(true);
        }
    }
    // This must be set before the resize calls below, since MDIForm_Resize and picPlayers_Resize
    // return at once while it is false.
    mbLoadComplete = true;
    WriteTrace(QStringLiteral("Loading Pad"));
    if (commandLine().Has(QStringLiteral("/NOSETTINGS")) || commandLine().Has(QStringLiteral("/NOOPTIONS")))
        mnu(QStringLiteral("mnuSettings"))->setVisible(false);
    WriteTrace(QStringLiteral("Forcing Main window resize"));
    // Makes up for the resize events ignored during the load: it applies the column's width,
    // places the item windows and limits the ticker's width.
    MDIForm_Resize();
    WriteTrace(QStringLiteral("Forcing Players windows resize"));
    picPlayers_Resize();
    WriteTrace(QStringLiteral("Forcing Open Items area resize"));
    picOpenItems_Resize();
    WriteTrace(QStringLiteral("Unloading Splash screen"), qlGeneral::kTraceEntryLevel);
    // The splash goes only after the forced resizes, when the window behind it has its final
    // layout.
    UnloadSplash();

    if (!mclsCurrentUser) {
        mbDisplayStoryTicker = true;
    } else {
        // The question about the personal area reads the database's settings and the user's cart
        // rights, so it needs both an open database and a logged-on user with a number above 0.
        if (databaseOpen && mclsCurrentUser->UserNumber() > 0) {
            PersonalEditAreaCheck();
            // The carts pane starts in the personal area the check may have moved.
            CartBrowser_UserChanged();
        }
        mbDisplayStoryTicker = mclsCurrentUser->Preferences().GetValue(QStringLiteral("DisplayStoryTicker"), true).toBool();
    }
    DisplayStoryTicker();
    // Undoes the disabling at the start of the load. The exits through stop() never get here, so
    // the menu stays disabled for them.
    mnu(QStringLiteral("mnuFile"))->setEnabled(true);
    WriteTrace(QStringLiteral("Finish ") + kLoadName, qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
}

// Asks whether the user's personal cart range should move to the part of the database's news range
// that News Capture does not use. Yes and No both count as an answer and are remembered in
// AlreadyRun; Cancel leaves the question for the next start.
void frmMain::PersonalEditAreaCheck()
{
    // There is no test for null: the caller has made sure that a user is logged on and a database
    // is open.
    auto &user = *mclsCurrentUser;
    auto &preferences = user.Preferences();
    // A user without the preference gets 0 and is asked. A stored 1.1 ends the method here, while
    // an older 1.0 would ask again.
    if (ql::vbVal(preferences.GetValue(QStringLiteral("AlreadyRun"), 0.0).toString()) >= 1.1)
        return;
    const auto &settings = *newsProgram().NewsDB->Settings();
    const auto &store = programObjects().DuzoRazAudio;
    // The highest cart number of the audio store is the upper limit for the numbers shown and set
    // below; without a store it is 0.
    const int32_t Max = store ? int32_t(ql::vbVal(store->GetMaxCartNumber())) : 0;
    auto &utility = ql::globalUtility();
    const auto clamp = [&](int32_t v, int32_t lo) { return utility.Clamp(v, lo, Max); };
    const QString TAB = QStringLiteral("\t");
    // arg() returns a new string and leaves n alone, so the one pattern serves for each number in
    // the text.
    const QString n = QStringLiteral("%1");

    QString text = QStringLiteral("As this is the first time you have used this version of Orvella News, would you like "
                                  "your Personal Edit Area ") +
                   QStringLiteral("of the Vedovidav changed to be inside the audio area set for this News Database?") + LF;
    text += LF + LF + TAB + QStringLiteral("Your current Personal Edit Area is set as ") +
            n.arg(clamp(user.CartRights().PersonalAreaFirst(), 1)) + QStringLiteral(" to ") +
            n.arg(clamp(user.CartRights().PersonalAreaLast(), 1));
    text += LF + LF + TAB + QStringLiteral("The News Cart Range for this database is set as ") +
            n.arg(clamp(settings.AlterAudioRangeStart(), 1)) + QStringLiteral(" to ") +
            n.arg(clamp(settings.AlterAudioRangeEnd(), 1));
    int32_t NewFirst = 0;
    int32_t NewLast = 0;
    // A capture range starting below 1 counts as not set, and then the whole news range is
    // offered.
    if (settings.CaptureAudioRangeStart() < 1) {
        NewFirst = clamp(settings.AlterAudioRangeStart(), 1);
        NewLast = clamp(settings.AlterAudioRangeEnd(), 1);
    } else {
        text += LF + LF + TAB + QStringLiteral("News Capture is using ") + n.arg(clamp(settings.CaptureAudioRangeStart(), 1)) +
                QStringLiteral(" to ") + n.arg(clamp(settings.CaptureAudioRangeEnd(), 1));
        // The part after the capture range is taken if there is one, otherwise the part before it.
        // With news carts 1000 to 1999, a capture range of 1000 to 1199 gives 1200 to 1999, and
        // one of 1800 to 1999 gives 1000 to 1799. NewFirst as the lower limit keeps the last cart
        // from falling before the first.
        if (settings.CaptureAudioRangeEnd() < settings.AlterAudioRangeEnd()) {
            NewFirst = clamp(settings.CaptureAudioRangeEnd() + 1, 1);
            NewLast = clamp(settings.AlterAudioRangeEnd(), NewFirst);
        } else {
            NewFirst = clamp(settings.AlterAudioRangeStart(), 1);
            NewLast = clamp(settings.CaptureAudioRangeStart() - 1, NewFirst);
        }
    }
    text += LF + LF + TAB + QStringLiteral("Your new Personal Edit Area will be set to ") + n.arg(NewFirst) +
            QStringLiteral(" to ") + n.arg(NewLast) + LF + LF + LF +
            QStringLiteral("Click 'Cancel' to be asked this again next time you start Orvella News.");
    const int answer = services::msgBox(text, services::vbQuestion | services::vbYesNoCancel);
    // Returning here skips the storing of AlreadyRun at the end, which is what brings the question
    // back at the next start.
    if (answer == services::vbCancel)
        return;
    // The outcome and, when the person may not edit those carts yet, what to
    // do about it: one notice, not one box after another.
    QString notice;
    if (answer == services::vbYes) {
        user.CartRights().setPersonalArea(NewFirst, NewLast);
        // The new range is set in the user object first and then saved through the directory, so
        // it also holds for later sessions.
        programObjects().Directory->SaveUser(user);
        notice = QStringLiteral("Your Personal Edit Area is now set to ") + n.arg(NewFirst) + QStringLiteral(" to ") +
                 n.arg(NewLast) + LF + LF +
                 QStringLiteral("If you need to change it, use the 'Customise Orvella News' option on the Tools menu.") +
                 LF + LF + QStringLiteral("You should check that this does not conflict with any other Orvella News Users.");
    } else {
        notice = QStringLiteral("Your Cart ranges have not been adjusted - you can alter these manually by clicking "
                                "'Tools' then 'Customise Orvella News'");
    }
    // The right to edit is tried on the first cart of the new range only, after the answer has
    // been dealt with, so its advice can join the same notice.
    if (!AudioManipulation_FN::CanEditCart(n.arg(NewFirst), false))
        notice += LF + LF +
                  QStringLiteral("You should now contact your System Administrator as you need to be given Security "
                                 "Rights to be able to edit carts inside your range");
    services::msgBox(notice, services::vbInformation);
    // If the value cannot be stored the trace gets the reason and the user is not told; the
    // question then comes up again at the next start.
    if (!preferences.SetValue(QStringLiteral("AlreadyRun"), 1.1, 0))
        WriteTrace(QStringLiteral("AlreadyRun not stored - ") + preferences.LastError());
}

} // namespace desk
