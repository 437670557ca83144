// The setup wizard: what a new profile is offered, the checks made when
// moving forward, the folder corrections, applying the set-up (and a failed
// folder leaving the profile unmarked), and closing it.

#include "setup/frmSetupWizard.h"
#include "setup/MachineFolderAccess.h"
#include "setup/NewsProfileFolder.h"
#include "setup/WizardLocations.h"

#include "audiofile/WaveDevices.h"
#include "audiostore/RunAudioSettings.h"
#include "config/IniFile.h"
#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "run/ProgramObjects.h"
#include "services/ConfigRoot.h"
#include "widgets/settings/frmDatabaseConnection.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"
#include "WindowDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using setup::frmSetupWizard;

namespace {

// The answer chooseFolder gives. It is read at the moment of the call, so a test can change it
// between two clicks without installing the chooser again; an empty string means the person
// cancelled.
QString g_chosenFolder;
QString chooseFolder(const QString &, const QString &)
{
    return g_chosenFolder;
}

} // namespace

// Gives each test its own configuration folders and points XDG_DATA_HOME below them, so the
// folders the wizard proposes, and makes when it applies, stay inside the temporary tree.
class frmSetupWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (m_folders.path() + "/share").toUtf8());
        testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        // A variable that was not set before comes back as an empty one, which the XDG base
        // directory rules treat as not set.
        qputenv("XDG_DATA_HOME", m_oldData);
        // The chooser is static and would otherwise outlive the test that installed it.
        frmSetupWizard::setFolderChooser(nullptr);
    }
    // The folder under which a new profile is offered Data, Directory and AudioStore.
    QString root() const { return m_folders.path() + "/share/quenlow"; }
    // The page's own number, not its position: the numbers have a gap. From page 3 the second Next
    // lands on 8, the summary, so one page lies between them.
    static int page(const frmSetupWizard &wizard) { return wizard.ctlWizard->CurrentPage()->PageNumber; }
    // From the welcome page onto the page of that number with the page-1 names.
    static void forwardTo(frmSetupWizard &wizard, int number)
    {
        // The blanks around both names are deliberate; the stored values are later expected
        // without them.
        wizard.txtStationName->setText("  Test FM ");
        wizard.txtComputerName->setText(" Studio 1 ");
        // The summary, the furthest target used, is five steps from the welcome page, so six tries
        // are enough. The limit also ends the loop when a page refuses to be left.
        for (int i = 0; i < 6 && page(wizard) != number; ++i)
            wizard.ctlWizard->Next();
        // A failed ASSERT leaves this helper but not the test that called it, so the caller still
        // runs on from the wrong page.
        ASSERT_EQ(page(wizard), number);
    }
    // Reads a value back from the machine's part of the registry, so that a check sees what was
    // saved and not what a wizard still holds in memory.
    static QString machineValue(const QString &key, const QString &name)
    {
        return config::RegistryUtility().ReadString(config::RegistryRoot::LocalMachine, key, name);
    }

    // As a member it exists before SetUp asks for its path and goes after TearDown has put the
    // environment back.
    testsupport::ScopedConfigFolders m_folders;
    QByteArray m_oldData;
};

// Two names are refused: no current profile at all, and "../x", which would climb out of a folder
// if used as part of a path. Hidden windows count among the top level widgets too, so zero means
// that none was left behind.
TEST_F(frmSetupWizardTest, NoProfileAnswersFalseWithoutAWindow)
{
    desk::programObjects().CurrentProfile.clear();
    EXPECT_FALSE(frmSetupWizard::DisplaySetupWizard(true));
    EXPECT_FALSE(frmSetupWizard::DisplaySetupWizard(true, "../x"));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
}

// The same value is written under the user's root and then under the machine's. The user's copy is
// ignored and the wizard opens on page 0; the machine's makes it open on page 1.
TEST_F(frmSetupWizardTest, TheWelcomePageIsSkippedByTheMachinesFlag)
{
    struct Case {
        config::RegistryRoot scope;
        int first; // the page the wizard opens on
    };
    for (const Case &c : {Case{config::RegistryRoot::CurrentUser, 0}, Case{config::RegistryRoot::LocalMachine, 1}}) {
        // New folders for each round, laid over the fixture's, so the flag written in the first
        // round cannot influence the second.
        testsupport::ScopedConfigFolders fresh;
        ASSERT_TRUE(config::RegistryUtility().WriteNumber(c.scope, "Software\\Quenlow\\Orvella v3\\SetupWizard",
                                                          "SkipIntro", 1));
        frmSetupWizard wizard("Profile1");
        EXPECT_EQ(page(wizard), c.first);
    }
}

// Follows one profile through the whole course: the proposals, the summary, a change made after
// going back, applying, reading the saved values through new objects, and a second run on the
// finished profile.
TEST_F(frmSetupWizardTest, ANewProfileIsSetUpWithTheProposedFolders)
{
    auto &answerer = testsupport::freshAnswerer();
    frmSetupWizard wizard("Profile1");
    EXPECT_EQ(wizard.txtDataLocation->text(), root() + "/Data");
    EXPECT_EQ(wizard.txtDirectoryLocation->text(), root() + "/Directory");
    EXPECT_EQ(wizard.txtAudioStoreLocation->text(), root() + "/AudioStore");
    EXPECT_TRUE(wizard.optUseEmbeddedDatabase->isChecked());
    EXPECT_FALSE(wizard.chkUseServer->isChecked());
    EXPECT_TRUE(wizard.lblSharedDataNote->isHidden());
    // A new profile has no players yet: the editor's devices, the hook and the preview.
    EXPECT_EQ(wizard.lvwSoundDevices->topLevelItemCount(), 4);
    // The preview is the last of the four rows; column 0 holds the row's title and column 1 the
    // device or player.
    EXPECT_EQ(wizard.lvwSoundDevices->topLevelItem(3)->text(1), "Last Player");

    forwardTo(wizard, 8);
    const QString summary = wizard.txtSummary->toPlainText();
    EXPECT_TRUE(summary.contains("\t" + root() + "/Data\n")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("The Database Mode will be: \n\tthe embedded SQLite database\n"));
    EXPECT_FALSE(summary.contains("PostgreSQL"));
    // Coming forward again rebuilds it from the boxes.
    wizard.ctlWizard->Back();
    // Two steps back from the summary reach the folder page, where the data box is, and the two
    // Next calls after the change return to 8.
    wizard.ctlWizard->Back();
    wizard.txtDataLocation->setText(root() + "/Other");
    wizard.ctlWizard->Next();
    wizard.ctlWizard->Next();
    EXPECT_TRUE(wizard.txtSummary->toPlainText().contains(root() + "/Other\n"));

    // Next on the summary is what saves the set-up and makes the folders; on success the wizard
    // moves on to the finish page.
    wizard.ctlWizard->Next(); // applies
    ASSERT_EQ(wizard.ctlWizard->CurrentPage(), wizard.ctlWizard->FinishPage());
    // The version the splash and the about box name.
    EXPECT_EQ(wizard.ctlWizard->FinishHeadline(), "Finished Setting up Orvella News v4.1.0");
    EXPECT_TRUE(answerer.shown().isEmpty());
    EXPECT_TRUE(wizard.ctlWizard->NextEnabled());
    // With the set-up already saved there is no way back to the pages.
    EXPECT_FALSE(wizard.ctlWizard->BackEnabled());

    // This entry in the profile's settings file marks it as set up. A refused or failed set-up
    // must not leave that file behind, which other tests check by its absence.
    EXPECT_EQ(config::IniFile(setup::SettingsFile("Profile1")).read("General", "SetupWizardVersion"), "4.01");
    const QString key = config::ProfileKey("Profile1");
    // Typed as "  Test FM ", stored without the outer blanks.
    EXPECT_EQ(machineValue(key, "StationName"), "Test FM");
    EXPECT_EQ(machineValue(key, "ComputerName"), "Studio 1");
    EXPECT_EQ(machineValue(key + "\\SetupWizard", "Role"), "0");
    // New objects load the profile from storage, so these checks would fail if the wizard had
    // changed just its own copies.
    const setup::WizardPlayout playout("Profile1");
    const setup::WizardDirectory directory("Profile1");
    EXPECT_EQ(playout.DataFolder, root() + "/Other");
    EXPECT_EQ(playout.AudioStoreFolder, root() + "/AudioStore");
    EXPECT_EQ(playout.Connection.LocationText(), "");
    // The news databases have no box of their own: their location is the chosen data folder with
    // "/News" added.
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plNewsDatabaseLocation), root() + "/Other/News");
    EXPECT_EQ(directory.Folder, root() + "/Directory");
    // Applying makes the folders themselves, besides saving their paths.
    EXPECT_TRUE(QFileInfo(root() + "/Other").isDir());
    EXPECT_TRUE(QFileInfo(root() + "/Directory").isDir());

    // Run again on the set-up profile: what it shows is what was saved, and
    // the new names are written.
    frmSetupWizard again("Profile1");
    EXPECT_EQ(again.txtStationName->text(), "Test FM");
    EXPECT_EQ(again.txtDataLocation->text(), root() + "/Other");
    again.ctlWizard->Next();
    again.txtStationName->setText("Radio Two");
    again.ctlWizard->Next();
    // The two calls above went from page 0 to 1 and from 1 to 2. These four go to 3, to the page
    // between, to 8 and, by applying, to the finish page.
    for (int i = 0; i < 4; ++i)
        again.ctlWizard->Next();
    EXPECT_EQ(again.ctlWizard->CurrentPage(), again.ctlWizard->FinishPage());
    EXPECT_EQ(machineValue(key, "StationName"), "Radio Two");
}

// Every row starts from a wizard that is complete up to its page and spoils one thing there, so
// the single message expected must belong to that change. Blanks alone count as empty.
TEST_F(frmSetupWizardTest, MovingForwardIsRefusedUntilThePageIsComplete)
{
    const struct {
        const char *what;
        int page;
        std::function<void(frmSetupWizard &)> change;
        const char *warning;
    } cases[] = {
        {"blank station", 1, [](frmSetupWizard &w) { w.txtStationName->setText("   "); },
         "You must enter the name of your Station"},
        {"blank computer", 1, [](frmSetupWizard &w) { w.txtComputerName->setText(" "); },
         "You must enter the name that describes this computers location"},
        {"no mode", 2,
         [](frmSetupWizard &w) {
             // Qt does not let the checked button of an exclusive group be switched off, so the
             // exclusiveness has to go first; otherwise a mode would remain chosen.
             w.optUseEmbeddedDatabase->setAutoExclusive(false);
             w.optUseEmbeddedDatabase->setChecked(false);
         },
         "You must choose whether to use the embedded SQLite database or a PostgreSQL server"},
        {"empty data folder", 3, [](frmSetupWizard &w) { w.txtDataLocation->setText("  "); },
         "You must select a folder for the 'Data location' that will contain the main Orvella files"},
        {"server without connection", 3,
         [](frmSetupWizard &w) {
             // Turning the server on is not enough to provoke the refusal, so the connection text
             // is emptied as well.
             w.chkUseServer->setChecked(true);
             w.Playout().Connection.setCurrentText("");
         },
         "You must enter a valid connection string for the PostgreSQL server"},
        {"empty directory", 3, [](frmSetupWizard &w) { w.txtDirectoryLocation->clear(); },
         "You must select a folder for the 'Quenlow Directory'"},
        {"empty store", 3, [](frmSetupWizard &w) { w.txtAudioStoreLocation->setText(" "); },
         "You must select a folder for the 'DarirArer'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &answerer = testsupport::freshAnswerer();
        // The same profile name serves all rows; that works because a refused page saves nothing,
        // as the check after the loop confirms.
        frmSetupWizard wizard("Checks");
        forwardTo(wizard, c.page);
        c.change(wizard);
        wizard.ctlWizard->Next();
        EXPECT_EQ(page(wizard), c.page);
        ASSERT_EQ(answerer.shown("msgbox").size(), 1);
        EXPECT_EQ(answerer.shown("msgbox").first().prompt, c.warning);
    }
    EXPECT_FALSE(QFileInfo::exists(setup::SettingsFile("Checks")));
}

TEST_F(frmSetupWizardTest, ADataFolderThisAccountCannotWriteToIsRefusedOnItsPage)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to every folder";
    // The second folder does not exist, so the judgement falls on the folder it would be created
    // in, and the reason is worded differently.
    const struct {
        const char *what;
        QString folder;
        const char *reason;
    } cases[] = {
        {"the folder itself", m_folders.path() + "/readonly", "This account may not write to the folder"},
        {"the folder it would be made in", m_folders.path() + "/readonly/Data", "This account may not make folders in"},
    };
    // Mode 0555 lets the account list and enter the folder but create nothing in it. The mode is
    // put back after the loop.
    ASSERT_TRUE(QDir().mkpath(m_folders.path() + "/readonly"));
    ::chmod(QFile::encodeName(m_folders.path() + "/readonly").constData(), 0555);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto &answerer = testsupport::freshAnswerer();
        frmSetupWizard wizard("Unwritable");
        forwardTo(wizard, 3);
        wizard.txtDataLocation->setText(c.folder);
        wizard.ctlWizard->Next();
        EXPECT_EQ(page(wizard), 3);
        ASSERT_EQ(answerer.shown("msgbox").size(), 1);
        // The message goes on after the reason, so its beginning is what gets compared.
        EXPECT_TRUE(answerer.shown("msgbox").first().prompt.startsWith("The 'Data location' cannot be used: " +
                                                                        QString::fromLatin1(c.reason)));
    }
    ::chmod(QFile::encodeName(m_folders.path() + "/readonly").constData(), 0755);
}

// Outer blanks go, and exactly one closing slash goes with them: "/srv/news/" becomes "/srv/news",
// but "/srv/news//" keeps one slash. The typed text reaches Playout() when the page is left,
// whereas a folder chosen by browsing arrives there at once.
TEST_F(frmSetupWizardTest, FolderBoxesAreCorrectedAndBrowseReachesTheLocations)
{
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {{"  /srv/news  ", "/srv/news"}, {"/srv/news/", "/srv/news"}, {"/srv/news//", "/srv/news/"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        frmSetupWizard wizard("Folders");
        forwardTo(wizard, 3);
        wizard.txtDataLocation->setText(c.typed);
        wizard.txtAudioStoreLocation->setText(c.typed);
        wizard.ctlWizard->Next(); // leaving the page takes the boxes' corrections
        EXPECT_EQ(wizard.Playout().DataFolder, c.stored);
        EXPECT_EQ(wizard.Playout().AudioStoreFolder, c.stored);
    }
    frmSetupWizard wizard("Folders");
    forwardTo(wizard, 3);
    g_chosenFolder = m_folders.path() + "/chosen";
    frmSetupWizard::setFolderChooser(chooseFolder);
    wizard.cmdDataLocation->click();
    EXPECT_EQ(wizard.Playout().DataFolder, g_chosenFolder);
    g_chosenFolder.clear(); // cancelled: nothing changes
    wizard.cmdAudioStoreLocation->click();
    // Still the proposal for a new profile, since none of the wizards named "Folders" was taken as
    // far as applying.
    EXPECT_EQ(wizard.Playout().AudioStoreFolder, root() + "/AudioStore");
}

// Unlike the data and audio store boxes, the directory's is used as typed.
TEST_F(frmSetupWizardTest, TheDirectoryFolderIsKeptAsTyped)
{
    frmSetupWizard wizard("Typed");
    forwardTo(wizard, 3);
    // A blank opens the last folder name and another closes it. Trimming would lose the closing
    // one and name a different folder.
    const QString typed = root() + "/ Shared Directory ";
    wizard.txtDirectoryLocation->clear();
    QTest::keyClicks(wizard.txtDirectoryLocation, typed);
    wizard.ctlWizard->Next();
    wizard.ctlWizard->Next();
    ASSERT_EQ(page(wizard), 8);
    EXPECT_TRUE(wizard.txtSummary->toPlainText().contains("Directory will be stored in: \n\t" + typed + "\n"))
        << wizard.txtSummary->toPlainText().toStdString();
    wizard.ctlWizard->Next(); // applies
    ASSERT_EQ(wizard.ctlWizard->CurrentPage(), wizard.ctlWizard->FinishPage());
    EXPECT_EQ(setup::WizardDirectory("Typed").Folder, typed);
    // The folder on disk carries the same blanks as the saved path, so the two keep matching.
    EXPECT_TRUE(QFileInfo(typed).isDir());
}

// The folder page lets this path through, and the trouble shows when the summary is applied. Of
// the three Next calls two lead to page 8, and the third tries to save and stays there.
TEST_F(frmSetupWizardTest, AFolderThatCannotBeMadeKeepsTheSummaryAndLeavesTheProfileUnmarked)
{
    auto &answerer = testsupport::freshAnswerer();
    const QString blocked = m_folders.path() + "/blocked";
    {
        // No folder can be made below a plain file, and that holds for root as well, whereas a
        // missing write permission would not stop root. The system's own wording for it is "Not a
        // directory".
        QFile f(blocked); // a file where a folder should be
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    frmSetupWizard wizard("Blocked");
    forwardTo(wizard, 3);
    wizard.txtDataLocation->setText(blocked + "/Data");
    wizard.ctlWizard->Next();
    wizard.ctlWizard->Next();
    wizard.ctlWizard->Next();
    EXPECT_EQ(page(wizard), 8);
    // Back stays open so that the folder can be changed, while Next is closed on a set-up that has
    // just failed.
    EXPECT_TRUE(wizard.ctlWizard->BackEnabled());
    EXPECT_FALSE(wizard.ctlWizard->NextEnabled());
    // A set-up that cannot be saved can still be given up.
    EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_TRUE(answerer.shown("msgbox").first().prompt.contains(blocked + "/Data"));
    EXPECT_TRUE(answerer.shown("msgbox").first().prompt.contains("Not a directory"));
    EXPECT_FALSE(QFileInfo::exists(setup::SettingsFile("Blocked")));
    wizard.ctlWizard->Cancel();
    EXPECT_TRUE(wizard.Cancelled);
    EXPECT_FALSE(QFileInfo::exists(setup::SettingsFile("Blocked")));
}

// The machine settings a station shares in a folder of its group: an
// account outside the group is told, before the wizard asks anything, which
// folder and which group; one in the group is not. Tried in a child process
// that becomes such an account (numbers no account of this machine has).
TEST_F(frmSetupWizardTest, AnAccountOutsideTheSharedFoldersGroupIsToldWhichGroupToJoin)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another account needs root";
    // Looks for a group number without a name, beginning at 61000; the search for the account
    // below works the same way. Having no names, both must appear in the message as plain numbers.
    gid_t station = 61000;
    while (::getgrgid(station))
        ++station;
    uid_t account = 61000;
    while (::getpwuid(account))
        ++account;
    // Right below /tmp, so the other account may pass through to it.
    QTemporaryDir top(QStringLiteral("/tmp/wizard-shared-XXXXXX"));
    ASSERT_TRUE(top.isValid());
    const QString shared = top.path() + "/etc-quenlow";
    ASSERT_TRUE(QDir().mkpath(shared));
    // QTemporaryDir makes its folder for the owner alone. 0711 lets others pass through to a path
    // they know, without listing what is there.
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0711), 0);
    // An owner of -1 tells chown to leave the owner as it is; the group is what changes.
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), uid_t(-1), station), 0);
    // 02770 opens the folder to owner and group and shuts out everybody else; the leading 2 makes
    // new entries inherit the folder's group.
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 02770), 0);
    // Answers the refusal text as an account in the given group would get it. The change of
    // account cannot be undone, so it happens in a forked child, which sends the text back through
    // a pipe.
    const auto refusalAs = [&](gid_t group) {
        int pipe[2];
        EXPECT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipe[0]);
            // The order matters: the supplementary groups are replaced first, then the group, and
            // the user last, because after setuid the process no longer has the right to change
            // its groups.
            const gid_t groups[] = {group};
            if (::setgroups(1, groups) != 0 || ::setgid(group) != 0 || ::setuid(account) != 0)
                ::_exit(2);
            const QByteArray text = setup::MachineFolderRefusal(shared).toUtf8();
            // The exit code tells whether the whole text was sent. The child leaves by _exit,
            // which runs no destructors, so it does not delete the temporary folder the parent is
            // still using.
            const bool written = ::write(pipe[1], text.constData(), size_t(text.size())) == text.size();
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        // The parent has closed its own writing end, so read answers 0 once the child is gone;
        // with that end open the loop would wait for ever. Reading comes before waitpid so that a
        // full pipe cannot block the child.
        QByteArray text;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // An empty text is also the answer for "no refusal", so a child that failed to change
        // account (2) or to send its text (1) has to be told apart here.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return QString::fromUtf8(text);
    };
    // With station at 61000 the account runs in group 61001, yet the message must name 61000, the
    // group to join.
    const QString outside = refusalAs(station + 1);
    EXPECT_TRUE(outside.contains("'" + shared + "'")) << outside.toStdString();
    EXPECT_TRUE(outside.contains(QStringLiteral("the group '%1'").arg(station))) << outside.toStdString();
    EXPECT_TRUE(outside.contains(QStringLiteral("usermod -a -G %1 %2").arg(station).arg(account)))
        << outside.toStdString();
    EXPECT_EQ(refusalAs(station), QString());
    // A folder not made yet is made by the set-up: nothing to refuse.
    EXPECT_EQ(setup::MachineFolderRefusal(top.path() + "/not-yet"), QString());
}

// The wizard says so on its first page, and the person can only cancel.
TEST_F(frmSetupWizardTest, TheFirstPageRefusesToGoOnWhenTheMachineSettingsCannotBeWritten)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write to every folder";
    // This folder lies within the fixture's temporary configuration, so its mode can be changed
    // without touching the computer's real settings.
    const QString machine = services::machineConfigFolder();
    ASSERT_TRUE(QDir().mkpath(machine));
    ::chmod(QFile::encodeName(machine).constData(), 0555);
    auto &answerer = testsupport::freshAnswerer();
    {
        frmSetupWizard wizard("Outsider");
        wizard.txtStationName->setText("Test FM");
        wizard.txtComputerName->setText("Studio 1");
        // Stops on page 1 whether the wizard opens on the welcome page or directly on it.
        for (int i = 0; i < 3 && page(wizard) != 1; ++i)
            wizard.ctlWizard->Next();
        ASSERT_EQ(page(wizard), 1);
        // Both names are filled in, so the refusal has to come from the machine folder, and the
        // message must quote its path.
        wizard.ctlWizard->Next();
        EXPECT_EQ(page(wizard), 1);
        ASSERT_EQ(answerer.shown("msgbox").size(), 1);
        EXPECT_TRUE(answerer.shown("msgbox").first().prompt.contains("'" + machine + "'"));
        EXPECT_TRUE(wizard.ctlWizard->CancelEnabled());
        wizard.ctlWizard->Cancel();
        EXPECT_TRUE(wizard.Cancelled);
    }
    ::chmod(QFile::encodeName(machine).constData(), 0755);
}

// The count runs from closing the welcome page, with 0 steps, to 6 steps, which pass the summary
// and apply the set-up. Closing the finish page by its window still answers false.
TEST_F(frmSetupWizardTest, ClosingTheWindowOnAnyPageAnswersFalse)
{
    for (int pages = 0; pages < 7; ++pages) {
        SCOPED_TRACE(pages);
        // Queued before the call because DisplaySetupWizard does not return until its window
        // closes. The timer fires in the event loop that runs meanwhile, when the wizard is the
        // active modal window.
        QTimer::singleShot(0, [pages] {
            auto *wizard = qobject_cast<frmSetupWizard *>(QApplication::activeModalWidget());
            ASSERT_NE(wizard, nullptr);
            wizard->txtStationName->setText("Test FM");
            wizard->txtComputerName->setText("Studio");
            for (int i = 0; i < pages; ++i)
                wizard->ctlWizard->Next();
            wizard->close();
        });
        EXPECT_FALSE(frmSetupWizard::DisplaySetupWizard(true, "Closed"));
    }
}

TEST_F(frmSetupWizardTest, TheStationNameRefusesCharactersOfPaths)
{
    frmSetupWizard wizard("Keys");
    wizard.show();
    wizard.txtStationName->clear();
    for (const QChar c : QStringLiteral("A/b\\:*?\"<>|-_@ 1")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(wizard.txtStationName, &press);
    }
    EXPECT_EQ(wizard.txtStationName->text(), "Ab-_@ 1");
}

// Follows a server connection from the choice of mode through its dialog and its test to the saved
// profile, with the directory taking over the same server along the way. The message counts add
// up, since one answerer serves the whole test.
TEST_F(frmSetupWizardTest, TheServerIsConfiguredTestedAndSharedWithTheDirectory)
{
    auto &answerer = testsupport::freshAnswerer();
    frmSetupWizard wizard("Server");
    forwardTo(wizard, 2);
    wizard.optUseServer->setChecked(true);
    wizard.ctlWizard->Next();
    ASSERT_EQ(page(wizard), 3);
    // The proposed server on this computer, which the directory now shares.
    EXPECT_TRUE(wizard.chkUseServer->isChecked());
    EXPECT_TRUE(wizard.cmdServerConnection->isEnabled());
    EXPECT_EQ(wizard.txtServerConnection->text(), "localhost:5432");
    // The data folder is the station's shared one, and the page says so.
    EXPECT_FALSE(wizard.lblSharedDataNote->isHidden());
    EXPECT_TRUE(wizard.lblSharedDataNote->text().contains("every workstation of the station shares"));
    // The directory has no folder while it lives on a server, so its box shows a hint in place of
    // a path and accepts no typing.
    EXPECT_EQ(wizard.txtDirectoryLocation->text(), "(Click 'Advanced' for Details)");
    EXPECT_TRUE(wizard.txtDirectoryLocation->isReadOnly());
    EXPECT_FALSE(wizard.cmdDirectoryLocation->isEnabled());

    // Configured in its dialog: the box, the directory and the summary follow.
    testwindows::whenShown<settings::frmDatabaseConnection>([](settings::frmDatabaseConnection *dialog) {
        dialog->txtHost->setText("127.0.0.1");
        dialog->txtPort->setText("1");
        dialog->txtUser->setText("news");
        dialog->cmdOK->click();
    });
    wizard.cmdServerConnection->click();
    // The box shows a short form for people, host:port and user; the text kept for connecting is
    // the quoted list of keywords and values below.
    EXPECT_EQ(wizard.txtServerConnection->text(), "127.0.0.1:1 (user news)");
    EXPECT_EQ(wizard.Directory().Connection.CurrentText(), "host='127.0.0.1' port=1 user='news'");

    // Nothing listens on that port: the reason is shown, not a success.
    wizard.cmdTestServerConnection->click();
    ASSERT_EQ(answerer.shown("msgbox").size(), 1);
    EXPECT_TRUE(
        answerer.shown("msgbox").first().prompt.startsWith("The PostgreSQL server 127.0.0.1:1 could not be reached: "));
    // Settings that cannot be used are not tried.
    wizard.Playout().Connection.setCurrentText("host=db password=x");
    // The settings are checked before a connection is tried, so the answer is about their validity
    // and not about a server out of reach.
    wizard.cmdTestServerConnection->click();
    ASSERT_EQ(answerer.shown("msgbox").size(), 2);
    EXPECT_EQ(answerer.shown("msgbox").last().prompt,
              "The PostgreSQL connection cannot be tested as the settings are not valid!");
    // The tests' own server answers.
    const QString server = qEnvironmentVariable("NEWSROOM_TEST_PG");
    if (!server.isEmpty()) {
        wizard.Playout().Connection.setCurrentText(server);
        wizard.cmdTestServerConnection->click();
        ASSERT_EQ(answerer.shown("msgbox").size(), 3);
        EXPECT_EQ(answerer.shown("msgbox").last().prompt, "The connection to the PostgreSQL server was successful.");
    }

    // No port is given here. The summary fills in 5432 for display, while the saved connection
    // stays exactly as it was entered.
    wizard.Playout().Connection.setCurrentText("host=newsdb user=news");
    // Cancelled: nothing changes.
    testwindows::whenShown<settings::frmDatabaseConnection>(
        [](settings::frmDatabaseConnection *dialog) { dialog->cmdCancel->click(); });
    wizard.cmdServerConnection->click();
    EXPECT_EQ(wizard.Playout().Connection.CurrentText(), "host=newsdb user=news");
    wizard.ctlWizard->Next();
    wizard.ctlWizard->Next();
    ASSERT_EQ(page(wizard), 8);
    EXPECT_TRUE(wizard.txtSummary->toPlainText().contains("The Database Mode will be: \n\ta PostgreSQL server\n"));
    EXPECT_TRUE(wizard.txtSummary->toPlainText().contains(
        "Orvella will also connect to the PostgreSQL server via: \n\tnewsdb:5432 (user news)\n"));
    EXPECT_TRUE(
        wizard.txtSummary->toPlainText().contains("Directory will be stored in: \n\tPostgreSQL server newsdb:5432"));
    wizard.ctlWizard->Next();
    ASSERT_EQ(wizard.ctlWizard->CurrentPage(), wizard.ctlWizard->FinishPage());
    EXPECT_EQ(config::ProfileLocation("Server", config::plNewsDatabaseConnection), "host=newsdb user=news");
    // The directory follows the news server, but its text is composed anew, hence the quotes that
    // the text above lacks.
    EXPECT_EQ(config::ProfileLocation("Server", config::plDirectoryConnection), "host='newsdb' user='news'");
}

TEST_F(frmSetupWizardTest, TheAdvancedButtonsPlaceTheDirectoryAndTheStore)
{
    // Another profile of this computer keeps its directory in a folder: a
    // new profile shares it.
    const QString shared = m_folders.path() + "/SharedDirectory";
    ASSERT_TRUE(QDir().mkpath(shared));
    // The file is left empty: the proposal below appears without anything being read from a real
    // database.
    QFile(shared + "/Directory.sqlite").open(QIODevice::WriteOnly);
    ASSERT_TRUE(config::ProfileLibrary().AddProfile(config::ProfilesKey(), "Newsroom"));
    ASSERT_TRUE(config::SetProfileLocation("Newsroom", config::plDirectoryFolder, shared));

    frmSetupWizard wizard("Advanced");
    forwardTo(wizard, 3);
    // The other profile's folder takes the place of the usual proposal, root() + "/Directory".
    EXPECT_EQ(wizard.txtDirectoryLocation->text(), shared);

    // The directory put on a server of its own: the box is locked.
    testwindows::whenShown<settings::frmDirectorySettings>([](settings::frmDirectorySettings *dialog) {
        dialog->setConnectionText("host=directory user=desk");
        dialog->cmdOK->click();
    });
    wizard.cmdAdvancedDirectoryLocation->click();
    EXPECT_EQ(wizard.txtDirectoryLocation->text(), "(Click 'Advanced' for Details)");
    EXPECT_TRUE(wizard.txtDirectoryLocation->isReadOnly());
    // While the directory is on a server, AdvancedLocation() answers its connection text.
    EXPECT_EQ(wizard.Directory().AdvancedLocation(), "host=directory user=desk");
    // A server it chose itself is kept when the news databases use a server too.
    wizard.ctlWizard->Back();
    // In a wizard whose directory still had its proposed folder, this choice moved the directory
    // to the news server; a connection set by hand must not be replaced like that.
    wizard.optUseServer->setChecked(true);
    wizard.ctlWizard->Next();
    EXPECT_EQ(wizard.Directory().AdvancedLocation(), "host=directory user=desk");
    // And back into a folder.
    testwindows::whenShown<settings::frmDirectorySettings>([this](settings::frmDirectorySettings *dialog) {
        dialog->txtDirectoryFolder->setText(m_folders.path() + "/Own/");
        // The connection has to be emptied before OK for the folder to count again. The folder
        // loses its closing slash on the way: "/Own/" comes back as "/Own".
        dialog->cmdNoConnection->click();
        EXPECT_EQ(dialog->txtDirectoryConnection->text(), "");
        dialog->cmdOK->click();
    });
    wizard.cmdAdvancedDirectoryLocation->click();
    EXPECT_EQ(wizard.txtDirectoryLocation->text(), m_folders.path() + "/Own");
    EXPECT_FALSE(wizard.txtDirectoryLocation->isReadOnly());

    // The store's folder in the locations dialog; cancelled changes nothing.
    testwindows::whenShown<settings::frmLocations>([this](settings::frmLocations *dialog) {
        // Opened for the audio store, the dialog has no box for the data folder, so the pointer is
        // null and must not be followed.
        EXPECT_EQ(dialog->txtDataLocation, nullptr);
        dialog->txtAudioStoreLocation->setText(m_folders.path() + "/Carts");
        dialog->cmdOK->click();
    });
    wizard.cmdAdvancedAudioStoreLocation->click();
    EXPECT_EQ(wizard.txtAudioStoreLocation->text(), m_folders.path() + "/Carts");
    EXPECT_EQ(wizard.Playout().AudioStoreFolder, m_folders.path() + "/Carts");
    testwindows::whenShown<settings::frmLocations>([](settings::frmLocations *dialog) {
        dialog->txtAudioStoreLocation->setText("/elsewhere");
        dialog->cmdCancel->click();
    });
    wizard.cmdAdvancedAudioStoreLocation->click();
    EXPECT_EQ(wizard.Playout().AudioStoreFolder, m_folders.path() + "/Carts");
    // Nothing is saved before the set-up is applied.
    EXPECT_EQ(config::ProfileLocation("Advanced", config::plAudioStoreFolder), "");
    EXPECT_EQ(config::ProfileLocation("Advanced", config::plDirectoryConnection), "");
}

TEST_F(frmSetupWizardTest, TheSoundDevicesAreThoseOfTheProfilesAudioSettings)
{
    // Saved through an object of its own before the wizard exists, so the rows below must come
    // from the stored profile.
    audiostore::RunAudioSettings settings;
    ASSERT_TRUE(settings.LoadProfile("Devices"));
    settings.setNumberPlayers(2);
    settings.setPlayerOutputDevice(2, "Studio Desk");
    settings.setEditorDevice(1, 1);
    settings.setEditorDevice(2, 1);
    settings.setPreferredHookPlayer(2);
    // 255 is shown as "Last Player", not as a player number, although the profile has two players.
    settings.setPreviewPlayer(255);
    ASSERT_TRUE(settings.SaveProfile("Devices"));

    frmSetupWizard wizard("Devices");
    // Without a sound system the default device has no name of its own.
    const QString defaultOutput = audiofile::WaveDevices::OutputDeviceName(0);
    // Player 1 was given no device and falls back to the default. Both editor devices are number
    // 1, yet their rows may differ: editing looks the number up among the outputs, recording among
    // the inputs.
    const QString rows[][2] = {
        {"Player 1", defaultOutput.isEmpty() ? "(Default Device)" : defaultOutput},
        {"Player 2", "Studio Desk"},
        {"Edit Sound Device", audiofile::WaveDevices::OutputDeviceName(1)},
        {"Record Sound Device", audiofile::WaveDevices::InputDeviceName(1)},
        {"Preferred Hook Player", "Player 2"},
        {"Preview Player", "Last Player"},
    };
    // Two players and the four rows a new profile has as well.
    ASSERT_EQ(wizard.lvwSoundDevices->topLevelItemCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(wizard.lvwSoundDevices->topLevelItem(i)->text(0), rows[i][0]);
        EXPECT_EQ(wizard.lvwSoundDevices->topLevelItem(i)->text(1), rows[i][1]);
    }
    // Applying keeps them.
    forwardTo(wizard, 8);
    wizard.ctlWizard->Next();
    ASSERT_EQ(wizard.ctlWizard->CurrentPage(), wizard.ctlWizard->FinishPage());
    // Read from the stored profile again: saving the set-up must not put defaults over audio
    // settings made earlier.
    EXPECT_EQ(setup::WizardPlayout("Devices").AudioSettings.PreferredHookPlayer(), 2);
    EXPECT_EQ(setup::WizardPlayout("Devices").AudioSettings.PlayerOutputDevice(2), "Studio Desk");
}
