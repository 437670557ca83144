// The start-up of the main program: a first run as a person answers it, a
// second start, the stops of the start-up and its command-line switches.
#include "KelvaneRun.h"

#include "setup/NewsProfileFolder.h"
#include "startup/SingleInstance.h"

#include "utility/UtilityObjects.h"

#include "audiostore/RunAudioSettings.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "database/Connection.h"
#include "directory/SystemAccount.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QAction>
#include <QFile>
#include <QLockFile>

using namespace kelvanetest;

namespace {

QString registryText(const QString &scopeFolder)
{
    QFile file(scopeFolder + QStringLiteral("/registry.ini"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString userValue(const QString &name)
{
    return ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, QString::fromLatin1(desk::kNewsKey), name);
}

} // namespace

TEST(frmMainLoad, FirstRunCreatesTheAdministratorAndTheDatabase)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();

    EXPECT_TRUE(run.traceHoldsInOrder({QStringLiteral("Start frmMain:MDIForm_Load"), QStringLiteral("Started InitialiseNews"),
                                       QStringLiteral("Finished OK"), QStringLiteral("Finish frmMain:MDIForm_Load")}));
    const auto &db = desk::newsProgram().NewsDB;
    ASSERT_TRUE(db->DatabaseInfo());
    EXPECT_EQ(db->DatabaseInfo()->DatabaseName(), QStringLiteral("Kelvane"));
    EXPECT_EQ(run.window->windowTitle(), QStringLiteral("Quenlow Orvella News - Test FM - ") + kAdmin +
                                             QStringLiteral(" Logged on"));
    EXPECT_EQ(userValue(QStringLiteral("LastV4Database")), QStringLiteral("Kelvane"));
    EXPECT_EQ(ql::registryUtility().ReadIniValue(setup::kSetupWizardSection, setup::kSetupWizardVersionKey, {},
                                                 setup::SettingsFile(QStringLiteral("Profile1"))),
              QStringLiteral("4.01"));
    const auto user = desk::programObjects().Directory->CurrentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->CartRights().PersonalAreaFirst(), 9001);
    EXPECT_EQ(user->CartRights().PersonalAreaLast(), 9999);
    EXPECT_DOUBLE_EQ(user->Preferences().GetValue(QStringLiteral("AlreadyRun"), 0.0).toDouble(), 1.1);
    EXPECT_TRUE(user->Rights().NewsAdministration());
    EXPECT_TRUE(user->SystemAccount().isEmpty());
    EXPECT_TRUE(run.window->mnu(QStringLiteral("mnuFile"))->isEnabled());
    // The station is named once, in the set-up wizard; the new database
    // takes that name. The edit-area question ends in one notice.
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("input")).isEmpty());
    EXPECT_EQ(db->DatabaseInfo()->StationName(), QStringLiteral("Test FM"));
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("Do you want a new News Database to be automatically created for you?"));
    EXPECT_TRUE(boxes[1].prompt.startsWith(QStringLiteral("As this is the first time")));
    EXPECT_TRUE(boxes[2].prompt.startsWith(QStringLiteral("Your Personal Edit Area is now set to 9001 to 9999")));
    for (const auto &box : boxes)
        EXPECT_EQ(box.title, QStringLiteral("Orvella News"));
    run.stop();

    // The password lies in the directory as a hash only.
    const auto address = directory::DirectoryConfiguration::ForProfile(QStringLiteral("Profile1")).Address();
    QByteArray bytes;
    for (const QString &path : {address.filePath(), address.filePath() + QStringLiteral("-wal")}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains(kPassword.toUtf8()));
    EXPECT_TRUE(bytes.contains("$argon2id$"));

    // A second start asks only for the login.
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, kPassword});
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    const auto shown = run.answerer().shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().kind, QStringLiteral("credentials"));
    EXPECT_EQ(desk::newsProgram().NewsDB->DatabaseInfo()->DatabaseName(), QStringLiteral("Kelvane"));
}

TEST(frmMainLoad, AJournalistWithoutCartRightsHearsOfTheEditAreaInOneNotice)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.stop();
    {
        auto directory = run.openDirectory();
        auto user = directory->CreateUser(QStringLiteral("jo"));
        user->Rights().setCreateStories(true);
        ASSERT_TRUE(directory->SaveUser(*user) && directory->SetPassword(*user, QStringLiteral("pw")));
    }
    run.answerer().clear();
    run.answerer().answer(QStringList{QStringLiteral("jo"), QStringLiteral("pw")});
    run.answerer().answer(int(services::vbNo));
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("As this is the first time")));
    EXPECT_TRUE(boxes[1].prompt.startsWith(QStringLiteral("Your Cart ranges have not been adjusted")));
    EXPECT_TRUE(boxes[1].prompt.endsWith(QStringLiteral("You should now contact your System Administrator as you need "
                                                        "to be given Security Rights to be able to edit carts inside "
                                                        "your range")))
        << boxes[1].prompt.toStdString();
    EXPECT_EQ(boxes[1].style, int(services::vbInformation));
}

TEST(frmMainLoad, TheNewsEnginesBoxesCarryTheProgramsTitle)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.answerer().clear();
    auto &db = *desk::newsProgram().NewsDB;
    ASSERT_TRUE(db.ADOConnection()->exec(QStringLiteral(R"(ALTER TABLE "Bulletins" RENAME TO "BulletinsGone")")));
    EXPECT_FALSE(db.SetBulletinLock(1, true));
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].prompt.startsWith(QStringLiteral("There was a problem "))) << boxes[0].prompt.toStdString();
    EXPECT_EQ(boxes[0].title, QStringLiteral("Orvella News"));
}

std::shared_ptr<QLockFile> g_otherInstance;

struct StopCase {
    const char *name;
    std::function<void(KelvaneRun &)> arrange;
    const char *traceLine; // empty: the start-up goes through
};

class frmMainLoadStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(frmMainLoadStops, StopsWithItsTraceLineAndLeavesThePositionAlone)
{
    const StopCase &c = GetParam();
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.stop();
    run.window.reset();
    // A stored position from the first run shows whether a stop writes it.
    ql::registryUtility().DeleteKey(config::RegistryRoot::CurrentUser, QString::fromLatin1(desk::kNewsKey));
    ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, QString::fromLatin1(desk::kNewsKey),
                                      QStringLiteral("LastV4Database"), QStringLiteral("Kelvane"));
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, kPassword});
    c.arrange(run);
    const bool started = run.start();
    const QString line = QString::fromLatin1(c.traceLine);
    if (line.isEmpty()) {
        EXPECT_TRUE(started) << run.trace().toStdString();
        return;
    }
    g_otherInstance.reset();
    EXPECT_FALSE(started);
    // The exit line follows the unload, or for a failed login goes before it.
    EXPECT_TRUE(run.traceHoldsInOrder({QStringLiteral("Start frmMain:MDIForm_Load"), line}));
    EXPECT_TRUE(run.traceHoldsInOrder({QStringLiteral("Start frmMain:MDIForm_Load"),
                                       QStringLiteral("Finish Desk4_Common_API:TerminateNews")}))
        << run.trace().toStdString();
    EXPECT_FALSE(registryText(services::userConfigFolder()).contains(QStringLiteral("frmMain")));
    EXPECT_EQ(run.window->ExitCode(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, frmMainLoadStops,
    ::testing::Values(
        StopCase{"LowDisk", [](KelvaneRun &r) { r.freeBytes = 524'288'000; }, "Exit frmMain:MDIForm_Load - Low on disk space"},
        StopCase{"OneByteMore", [](KelvaneRun &r) { r.freeBytes = 524'288'001; }, ""},
        StopCase{"Narrow", [](KelvaneRun &r) { r.screen = QSize(999, 768); }, "Exit frmMain:MDIForm_Load - Screen too small"},
        StopCase{"Low", [](KelvaneRun &r) { r.screen = QSize(1024, 689); }, "Exit frmMain:MDIForm_Load - Screen too small"},
        StopCase{"SmallestScreen", [](KelvaneRun &r) { r.screen = QSize(1000, 690); }, ""},
        StopCase{"SecondInstance",
                 [](KelvaneRun &) {
                     g_otherInstance = std::make_shared<QLockFile>(desk::SingleInstance::LockPath());
                     g_otherInstance->tryLock(0);
                 },
                 "Exit frmMain:MDIForm_Load - Failed to initialise"},
        StopCase{"LoginCancelled",
                 [](KelvaneRun &r) {
                     r.answerer().clear();
                     r.answerer().answer(QVariant());
                 },
                 "Exit frmMain:MDIForm_Load - Failed to Login"}),
    [](const auto &info) { return std::string(info.param.name); });

struct SwitchCase {
    const char *name;
    QStringList switches;
    std::function<void(KelvaneRun &)> check;
};

class frmMainLoadSwitches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(frmMainLoadSwitches, Apply)
{
    const SwitchCase &c = GetParam();
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.stop();
    // Two players configured on this workstation.
    auto settings = audiostore::RunAudioSettings();
    settings.LoadProfile(QStringLiteral("Profile1"));
    settings.setNumberPlayers(2);
    settings.SaveProfile(QStringLiteral("Profile1"));
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, kPassword});
    ASSERT_TRUE(run.start(c.switches)) << run.trace().toStdString();
    c.check(run);
}

void expectPlayers(KelvaneRun &run, int count, bool overridden)
{
    EXPECT_EQ(desk::programObjects().AudioSettings->NumberPlayers(), count);
    EXPECT_EQ(run.trace().contains(QStringLiteral("Overriding NumberPlayers to ")), overridden);
}

INSTANTIATE_TEST_SUITE_P(
    Table, frmMainLoadSwitches,
    ::testing::Values(
        SwitchCase{"Silent", {QStringLiteral("/silent")}, [](KelvaneRun &) { EXPECT_TRUE(desk::programObjects().SilentStart); }},
        SwitchCase{"NotSilent", {}, [](KelvaneRun &) { EXPECT_FALSE(desk::programObjects().SilentStart); }},
        SwitchCase{"PlayersZero", {QStringLiteral("/PLAYERS=0")}, [](KelvaneRun &r) { expectPlayers(r, 2, false); }},
        SwitchCase{"PlayersNegative", {QStringLiteral("/PLAYERS=-1")}, [](KelvaneRun &r) { expectPlayers(r, 2, false); }},
        SwitchCase{"PlayersText", {QStringLiteral("/PLAYERS=x")}, [](KelvaneRun &r) { expectPlayers(r, 2, false); }},
        SwitchCase{"PlayersConfigured", {QStringLiteral("/PLAYERS=2")}, [](KelvaneRun &r) { expectPlayers(r, 2, false); }},
        SwitchCase{"PlayersFour",
                   {QStringLiteral("/PLAYERS=4")},
                   [](KelvaneRun &r) {
                       expectPlayers(r, 4, true);
                       EXPECT_TRUE(r.trace().contains(QStringLiteral("Overriding NumberPlayers to 4")));
                   }},
        SwitchCase{"EmptyProfile",
                   {QStringLiteral("/Profile=")},
                   [](KelvaneRun &r) {
                       EXPECT_EQ(desk::programObjects().CurrentProfile, QStringLiteral("Profile1"));
                       EXPECT_FALSE(r.trace().contains(QStringLiteral("Command line forcing Profile")));
                   }},
        SwitchCase{"NoSettings",
                   {QStringLiteral("/NOSETTINGS")},
                   [](KelvaneRun &r) { EXPECT_FALSE(r.window->mnu(QStringLiteral("mnuSettings"))->isVisible()); }},
        SwitchCase{"SettingsShown",
                   {},
                   [](KelvaneRun &r) { EXPECT_TRUE(r.window->mnu(QStringLiteral("mnuSettings"))->isVisible()); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(frmMainLoad, UserSwitchLogsInOnlyTheMappedUserWithoutPassword)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun());
    run.stop();
    {
        auto directory = run.openDirectory();
        ASSERT_TRUE(directory);
        auto mapped = directory->CreateUser(QStringLiteral("Desk Account"));
        mapped->setSystemAccount(directory::SystemAccount::Current());
        ASSERT_TRUE(directory->SaveUser(*mapped));
        auto other = directory->CreateUser(QStringLiteral("Ann Smith"));
        ASSERT_TRUE(directory->SaveUser(*other) && directory->SetPassword(*other, QStringLiteral("ann-pw")));
    }
    // The mapped user: nothing asked.
    run.answerer().clear();
    ASSERT_TRUE(run.start({QStringLiteral("/User=Desk Account")})) << run.trace().toStdString();
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("credentials")).isEmpty());
    EXPECT_EQ(desk::programObjects().Directory->CurrentUser()->Name(), QStringLiteral("Desk Account"));
    run.stop();

    // Anyone else: the login window with the name filled in.
    run.answerer().clear();
    run.answerer().answer(QStringList{QStringLiteral("Ann Smith"), QStringLiteral("ann-pw")});
    ASSERT_TRUE(run.start({QStringLiteral("/User=Ann Smith")})) << run.trace().toStdString();
    const auto asked = run.answerer().shown(QStringLiteral("credentials"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().offered.toString(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(desk::programObjects().Directory->CurrentUser()->Name(), QStringLiteral("Ann Smith"));
}

TEST(frmMainLoad, ANewsDatabaseServerThatCannotBeAskedIsSaidInABoxNotOfferedAsEmpty)
{
    KelvaneRun run;
    ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();
    run.stop();
    clearApplicationExit();
    // The news databases now on a server nothing answers for.
    ASSERT_TRUE(config::SetProfileLocation(QStringLiteral("Profile1"), config::plNewsDatabaseConnection,
                                           QStringLiteral("host=127.0.0.1 port=1 user=news")));
    run.answerer().clear();
    run.answerer().answer(QStringList{kAdmin, kPassword});
    run.answerer().answer(int(services::vbOK));
    ASSERT_TRUE(run.start()) << run.trace().toStdString();
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().prompt.startsWith(
        QStringLiteral("The news databases on the PostgreSQL server could not be listed: ")))
        << boxes.first().prompt.toStdString();
    EXPECT_TRUE(boxes.first().prompt.contains(QStringLiteral("Change News Database")));
    EXPECT_FALSE(desk::newsProgram().NewsDB->DatabaseInfo());
    EXPECT_FALSE(run.window->mnu(QStringLiteral("mnuView"))->isEnabled());
}
