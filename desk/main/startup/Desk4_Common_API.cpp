#include "Desk4_Common_API.h"

#include "CommandLine.h"
#include "NewsProgram.h"
#include "SingleInstance.h"

#include "splash/frmSplash.h"

#include "run/ProgramObjects.h"
#include "setup/DirectoryDatabase.h"
#include "setup/NewsProfileFolder.h"
#include "setup/frmSetupWizard.h"

#include "files/TemporaryAttribute.h"
#include "localisation/Localisation.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "utility/WebEngineSandbox.h"
#include "vb/VbMath.h"

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/RunAudioSettings.h"
#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "directory/Applications.h"
#include "directory/Directory.h"
#include "services/Interaction.h"
#include "config/FileModes.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSqlDatabase>
#include <QVariant>

using qlGeneral::WriteTrace;

namespace desk::Desk4_Common_API {

namespace {

SingleInstance &instanceLock()
{
    static SingleInstance lock;
    return lock;
}

const QString kNewsSubKey = QStringLiteral("Software\\Quenlow\\Orvella News v4\\News");

bool exitWith(const QString &line)
{
    WriteTrace(line, qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
    return false;
}

// The splash while this initialisation drives it (not with "/SILENT").
QPointer<frmSplash> g_splash;
void splashAction(const QString &action)
{
    if (g_splash)
        g_splash->SetCurrentAction(action);
}

QString chooseProfile(const QString &ForcedProfile)
{
    const QString fromCommandLine = commandLine().Value(QStringLiteral("/Profile"));
    if (!fromCommandLine.isEmpty()) {
        WriteTrace(QStringLiteral("Command line forcing Profile '") + fromCommandLine +
                       QStringLiteral("', dbmNormal, qlNone"),
                   -1);
        return fromCommandLine;
    }
    if (!ForcedProfile.isEmpty()) {
        WriteTrace(QStringLiteral("Forcing Profile (not via Command Line) '") + ForcedProfile +
                       QStringLiteral("', dbmNormal, qlNone"),
                   -1);
        return ForcedProfile;
    }
    splashAction(QStringLiteral("Creating Profile Library"));
    WriteTrace(QStringLiteral("Creating Profile Library"));
    config::ProfileLibrary library;
    auto &registry = ql::registryUtility();
    const QString suggested = registry.ReadString(config::RegistryRoot::CurrentUser, kNewsSubKey,
                                                  QStringLiteral("LastProfile"), QStringLiteral("Profile1"));
    library.setSuggestedProfile(suggested);
    WriteTrace(QStringLiteral("Getting Profile Name") +
               (suggested.isEmpty() ? QString() : QStringLiteral(" (Suggesting '") + suggested + QStringLiteral("')")));
    const QString profile = library.ChooseProfile(config::ProfilesKey());
    if (!profile.isEmpty())
        registry.WriteString(config::RegistryRoot::CurrentUser, kNewsSubKey, QStringLiteral("LastProfile"), profile);
    return profile;
}

// A driver that is listed may still fail to load (its client library
// missing): only a connection made with it tells.
bool driverLoads(const QString &driver)
{
    const QString name = QStringLiteral("kelvane-driver-check-") + driver;
    bool loaded = false;
    {
        const QSqlDatabase probe = QSqlDatabase::addDatabase(driver, name);
        loaded = probe.isValid();
    }
    QSqlDatabase::removeDatabase(name);
    return loaded;
}

} // namespace

bool setupWizardNeeded(const QString &profile)
{
    const QString version = ql::registryUtility().ReadIniValue(
        setup::kSetupWizardSection, setup::kSetupWizardVersionKey, QStringLiteral("0"), setup::SettingsFile(profile));
    return float(ql::vbVal(version)) < 4.01f || commandLine().Has(QStringLiteral("/SETUPWIZARD"));
}

bool InitialiseNews(bool ShowSplash, const QString &ForcedProfile)
{
    ProgramObjects &run = programObjects();
    g_splash = nullptr;
    qlGeneral::InitialiseDebugMode(commandLine().AsTyped());
    WriteTrace(QStringLiteral("Started InitialiseNews"), qlGeneral::kTraceStepLevel, qlGeneral::tiIndent);

    if (!commandLine().Has(QStringLiteral("/NOPREVCHECK"))) {
        WriteTrace(QStringLiteral("Check if already running"), -1);
        if (instanceLock().AnotherIsRunning())
            return exitWith(QStringLiteral("Exit as App already running"));
    }
    // The data-access components: Qt's drivers of both engines, loaded.
    if (!driverLoads(QStringLiteral("QSQLITE")) || !driverLoads(QStringLiteral("QPSQL"))) {
        services::msgBox(QStringLiteral("The database drivers of Qt (SQLite and PostgreSQL) are not installed.\n\n"
                                        "Install the packages libqt6sql6-sqlite and libqt6sql6-psql."),
                         services::vbCritical);
        return exitWith(QStringLiteral("Exit as No MDAC Installed"));
    }
    // The web-browser components are part of this build, so that check passes.
    if (ql::PrepareWebEngineSandbox())
        WriteTrace(QStringLiteral("Running as root: the web engine runs without its sandbox"));
    run.SilentStart = commandLine().Has(QStringLiteral("/SILENT"));
    WriteTrace(QStringLiteral("Read StartupOptions :") + commandLine().Stored());
    WriteTrace(QStringLiteral("Initalising Localisation"));
    ql::localisation().InitialiseLocalisation(true);
    if (ShowSplash && !run.SilentStart) {
        g_splash = &Splash();
        g_splash->setNumberIcons(3);
        g_splash->SetIconInfo(1, QStringLiteral("local"), QStringLiteral("Local Settings"));
        g_splash->SetIconInfo(2, QStringLiteral("security"), QStringLiteral("User Security"));
        g_splash->SetIconInfo(3, QStringLiteral("playout"), QStringLiteral("Audio Systems"));
        g_splash->SetCurrentAction(QStringLiteral("Initialising Tool"));
        g_splash->show();
        QCoreApplication::processEvents();
    }
    int16_t icon = 1;

    run.CurrentProfile = chooseProfile(ForcedProfile);
    if (run.CurrentProfile.isEmpty()) {
        WriteTrace(QStringLiteral("No Profile chosen so finished, dbmNormal, qlOutdent"), -1, qlGeneral::tiOutdent);
        return false;
    }
    WriteTrace(QStringLiteral("Profile Chosen: '") + run.CurrentProfile + QStringLiteral("'"));

    // A profile name becomes a folder name: the folders refuse a name that
    // would reach outside them.
    run.NewsProfileFolder = setup::NewsProfileFolder(run.CurrentProfile);
    const QString playoutFolder = setup::PlayoutProfileFolder(run.CurrentProfile);
    if (run.NewsProfileFolder.isEmpty() || playoutFolder.isEmpty()) {
        services::msgBox(QStringLiteral("'") + run.CurrentProfile +
                             QStringLiteral("' cannot be the name of a profile."),
                         services::vbExclamation);
        return exitWith(QStringLiteral("Exit as the profile name is not valid"));
    }
    config::MakeFolder(playoutFolder);
    config::MakeFolder(run.NewsProfileFolder);

    if (setupWizardNeeded(run.CurrentProfile)) {
        splashAction(QStringLiteral("Starting Setup Wizard..."));
        if (g_splash)
            g_splash->hide();
        if (!setup::frmSetupWizard::DisplaySetupWizard(true, run.CurrentProfile))
            return false;
        if (g_splash)
            g_splash->show();
    }
    if (g_splash)
        g_splash->SetIconInfo(icon++, QStringLiteral("localon"), QStringLiteral("Local Settings"));

    splashAction(QStringLiteral("Creating Directory Interface"));

    WriteTrace(QStringLiteral("Creating Quenlow Directory Interface"));
    WriteTrace(QStringLiteral("Setting Ostery DebugMode=%1").arg(ql::globalUtility().TraceLevel()));
    splashAction(QStringLiteral("Opening Quenlow Directory"));
    WriteTrace(QStringLiteral("Opening Default Directory"));
    // Its server database is offered when missing; every failure is said
    // in a box before the start ends.
    run.Directory = setup::OpenProfileDirectory(run.CurrentProfile);
    if (!run.Directory)
        return exitWith(QStringLiteral("Failed so finished"));
    run.Directory->EventLog().LogProgramStart(directory::kNewsApplication, QString::fromLatin1(kProductName));
    if (g_splash)
        g_splash->SetIconInfo(icon++, QStringLiteral("securityon"), QStringLiteral("User Security"));

    splashAction(QStringLiteral("Creating Audio Settings Interface"));

    WriteTrace(QStringLiteral("Creating Audio Settings Interface"));
    run.AudioSettings = std::make_shared<audiostore::RunAudioSettings>();
    WriteTrace(QStringLiteral("Setting AudioSettings DebugMode=%1").arg(ql::globalUtility().TraceLevel()));
    run.AudioSettings->setDebugMode(ql::globalUtility().TraceLevel());
    splashAction(QStringLiteral("Loading Audio Settings Profile"));
    WriteTrace(QStringLiteral("Loading Profile '") + run.CurrentProfile +
               QStringLiteral("' into Audio Settings Interface"));
    run.AudioSettings->LoadProfile(run.CurrentProfile, false, 12);

    const auto players = int16_t(ql::vbVal(commandLine().Value(QStringLiteral("/PLAYERS"))));
    if (players > 0 && players != run.AudioSettings->NumberPlayers()) {
        WriteTrace(QStringLiteral("Overriding NumberPlayers to %1").arg(players));
        run.AudioSettings->setNumberPlayers(players);
    }

    splashAction(QStringLiteral("Creating Playout Interface (General)"));
    WriteTrace(QStringLiteral("Creating Playout Interface (General)"));
    run.DuzoRazGeneral = std::make_shared<audiostore::DuzoRazGeneral>();
    WriteTrace(QStringLiteral("Setting DuzoRazGeneral DebugMode=%1").arg(ql::globalUtility().TraceLevel()));
    run.DuzoRazGeneral->setDebugMode(ql::globalUtility().TraceLevel());
    run.DuzoRazGeneral->setAudioSettings(run.AudioSettings);
    if (!run.DuzoRazGeneral->OpenProfile(run.CurrentProfile, true, true, true) ||
        !run.DuzoRazGeneral->SetApplication(QString::fromLatin1(kProductName), true)) {
        WriteTrace(QStringLiteral("Playout profile not opened: ") + run.DuzoRazGeneral->LastError());
        services::msgBox(QStringLiteral("The audio store and locations of profile '%1' could not be opened, so the "
                                        "program cannot start.\n\n%2")
                             .arg(run.CurrentProfile, run.DuzoRazGeneral->LastError()),
                         services::vbCritical);
        return false;
    }
    const QString newsLocation = run.DuzoRazGeneral->GetLocation(config::plNewsDatabaseLocation);
    if (newsLocation.isEmpty() || !config::MakeFolder(newsLocation)) {
        WriteTrace(QStringLiteral("News database folder not made: '") + newsLocation + QStringLiteral("'"));
        services::msgBox(newsLocation.isEmpty()
                             ? QStringLiteral("Profile '%1' has no folder for its news databases, so the program "
                                              "cannot start. Run the setup wizard again (/SETUPWIZARD).")
                                   .arg(run.CurrentProfile)
                             : QStringLiteral("The folder of the news databases '%1' cannot be made, so the program "
                                              "cannot start. Check that it lies in a folder this account may write "
                                              "to.")
                                   .arg(newsLocation),
                         services::vbCritical);
        return false;
    }

    splashAction(QStringLiteral("Creating Playout Interface (Audio)"));
    WriteTrace(QStringLiteral("Creating Playout Interface (Audio)"));
    run.DuzoRazAudio = run.DuzoRazGeneral->DuzoRazAudio();
    // Files being recorded or edited are marked through the shared
    // utilities' temporary attribute: the store then leaves them alone.
    run.DuzoRazAudio->setFileMarker({qlGeneral::SetTemporaryFileAttribute, qlGeneral::ClearTemporaryFileAttribute,
                                     qlGeneral::HasTemporaryFileAttribute});
    // The store's repairs and what its database said go to the trace.
    run.DuzoRazAudio->setTraceWriter([](const QString &line) { WriteTrace(line, qlGeneral::kTraceStepLevel); });
    splashAction(QStringLiteral("Finished Initialising Tool"));
    g_splash = nullptr;
    WriteTrace(QStringLiteral("Finished OK"), qlGeneral::kTraceStepLevel, qlGeneral::tiOutdent);
    return true;
}

void TerminateNews()
{
    ProgramObjects &run = programObjects();
    WriteTrace(QStringLiteral("Start Desk4_Common_API:TerminateNews"), qlGeneral::kTraceEntryLevel,
               qlGeneral::tiIndent);
    run.DuzoRazAudio.reset();
    if (run.DuzoRazGeneral) {
        run.DuzoRazGeneral->Close();
        run.DuzoRazGeneral.reset();
    }
    run.AudioSettings.reset();
    if (run.Directory) {
        run.Directory->LogoutUser();
        run.Directory->EventLog().LogProgramEnd(directory::kNewsApplication, QString::fromLatin1(kProductName));
        run.Directory.reset();
    }
    UnloadSplash();
    WriteTrace(QStringLiteral("Finish Desk4_Common_API:TerminateNews"), qlGeneral::kTraceEntryLevel,
               qlGeneral::tiOutdent);
}

bool LogAction(int32_t applicationCode, int32_t actionReference, const QString &action, const QString &notes,
               int32_t success)
{
    const auto &directory = programObjects().Directory;
    if (!directory)
        return false;
    return directory->EventLog().WriteEntry(applicationCode, actionReference, action, notes, success, 0) != 0;
}

bool ConfirmCartMove(const QString &, QString &)
{
    return false;
}

bool IsPlayerCommandBlocked(int16_t, int32_t &)
{
    return false;
}

QString GetItemSpeechText(const QVariant &, bool)
{
    return {};
}

void HandleGrabbedMessage(intptr_t, int32_t, intptr_t, intptr_t, int32_t)
{
}

void ReleaseInstanceLock()
{
    instanceLock().Release();
}

} // namespace desk::Desk4_Common_API
