// The recovery utility's window, driven as a person would through the
// scripted answerer: the start (also on a computer without a profile), the
// data box, saving, closing, the database command's file choice, and the
// settings backup and the page of the manual.
#include "RecoveryFixture.h"
#include "WindowDriver.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "widgets/settings/frmDarirarerSettings.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"
#include "widgets/help/HelpManual.h"
#include "widgets/windows/frmPrintPreview.h"
#include "files/ShippedFiles.h"
#include "files/UpdateInformation.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class RecoveryWindow : public RecoveryFixture {};

// Three starts over the same settings: declined, cancelled at the chooser, and completed. The
// first two come before loaded(), because that one stores LastProfile and the test first has to
// see it empty.
TEST_F(RecoveryWindow, TheStartAsksThenTakesTheChosenProfile)
{
    {
        tarnvik::frmMain window;
        answerer->answer(kNo);
        EXPECT_FALSE(window.Form_Load());
        EXPECT_TRUE(answerer->shown("list").isEmpty()); // ended before the chooser
    }
    {
        tarnvik::frmMain window;
        answerer->answer(kYes);
        answerer->answer(QVariant()); // the chooser cancelled
        EXPECT_FALSE(window.Form_Load());
        EXPECT_EQ(lastProfile(), QString());
    }
    auto window = loaded();
    EXPECT_TRUE(window->bLoaded);
    EXPECT_EQ(lastProfile(), kProfile);
    EXPECT_EQ(window->txtDataLocation->text(), data());
    EXPECT_EQ(window->txtDarirarerLocation->text(), folders.path() + "/Store");
    // Filling the boxes while loading must not count as an edit, or the window would ask about
    // saving when nothing was changed.
    EXPECT_FALSE(window->cmdSave->isEnabled());
    EXPECT_EQ(window->windowTitle(), "Orvella News Emergency Recovery Utility");
}

// The data location stays shown so it can be mended; the store box sends the
// person to the locations dialog.
TEST_F(RecoveryWindow, AProfileWhoseStoreCannotOpenPointsToTheLocations)
{
    // An ordinary file takes the place of the parent folder. No folder can exist below a file, so
    // the store cannot be opened whatever rights the user has.
    QFile plain(folders.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plAudioStoreFolder, plain.fileName() + "/Store"));
    auto window = loaded();
    EXPECT_EQ(window->txtDataLocation->text(), data());
    EXPECT_EQ(window->txtDarirarerLocation->text(), " (Click 'Locations' for more details)");
    EXPECT_FALSE(window->cmdSave->isEnabled());
}

TEST_F(RecoveryWindow, TheDataBoxLosesOneTrailingSlashAndItsSpaces)
{
    auto window = loaded();
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {{"/srv/data/", "/srv/data"}, {"/srv/data ", "/srv/data"}, {"/srv/data//", "/srv/data/"}};
    for (const auto &c : cases) {
        window->txtDataLocation->setText(c.typed);
        // Called directly, because setting the text from code moves no focus.
        window->txtDataLocation_LostFocus();
        EXPECT_EQ(window->txtDataLocation->text(), c.kept) << c.typed;
    }
}

TEST_F(RecoveryWindow, SavingChecksTheFolderAsksAndStoresTheLocation)
{
    auto window = loaded();
    window->txtDataLocation->setText(folders.path() + "/Missing");
    // The missing folder is reported before any question, so no answer is queued for this attempt.
    EXPECT_FALSE(window->SaveSettings(true));
    EXPECT_EQ(boxes(), QStringList{"The Data Location is not valid"});
    // A refused save leaves the change pending, so Save must still be offered.
    EXPECT_TRUE(window->cmdSave->isEnabled());

    ASSERT_TRUE(QDir().mkpath(folders.path() + "/Moved"));
    window->txtDataLocation->setText(folders.path() + "/Moved");
    answerer->answer(kNo);
    EXPECT_FALSE(window->SaveSettings(true));
    // Read from the stored profile and not from the window: after No, the old folder must still be
    // there.
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plDataFolder), data());

    answerer->answer(kYes);
    EXPECT_TRUE(window->SaveSettings(true));
    EXPECT_FALSE(window->cmdSave->isEnabled());
    // A new object opens the profile again, so the value comes from what was stored and not from
    // anything the window still holds.
    audiostore::DuzoRazGeneral fresh;
    fresh.OpenProfile(kProfile);
    EXPECT_EQ(fresh.GetLocation(config::plDataFolder), folders.path() + "/Moved");
}

TEST_F(RecoveryWindow, ClosingAsksOnlyAboutUnsavedChangesAndKeepsThemWhenTheSaveIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(folders.path() + "/Moved"));
    // Each row gives the text typed, the answers to the boxes, and then whether the window closes,
    // how many boxes it shows and which folder ends up stored. "yes, invalid" shows two boxes, the
    // question about saving and the message about the folder, and the window stays open.
    const struct {
        const char *name;
        bool load;
        QString typed;
        QList<int> answers;
        bool closes;
        int boxesShown;
        QString saved;
    } cases[] = {
        {"not loaded", false, {}, {}, true, 0, data()},
        {"yes, valid", true, folders.path() + "/Moved", {kYes}, true, 1, folders.path() + "/Moved"},
        {"yes, invalid", true, folders.path() + "/Missing", {kYes}, false, 2, data()},
        {"no", true, folders.path() + "/Moved", {kNo}, true, 1, data()},
        {"cancel", true, folders.path() + "/Moved", {kCancel}, false, 1, data()},
    };
    for (const auto &c : cases) {
        // The "yes, valid" case stores the moved folder, so every case first puts the original one
        // back.
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plDataFolder, data()));
        // The first case never calls Form_Load, so there is nothing to save and closing asks
        // nothing.
        auto window = c.load ? loaded() : std::make_unique<tarnvik::frmMain>();
        if (c.load)
            window->txtDataLocation->setText(c.typed);
        // Queued only now, because loaded() clears the script before it returns.
        for (int answer : c.answers)
            answerer->answer(answer);
        window->show();
        // QWidget::close() returns false when the window refuses the close event.
        EXPECT_EQ(window->close(), c.closes) << c.name;
        EXPECT_EQ(answerer->shown("msgbox").size(), c.boxesShown) << c.name;
        EXPECT_EQ(config::ProfileLocation(kProfile, config::plDataFolder), c.saved) << c.name;
        // Forgets the boxes of this case, so the next one counts from zero.
        answerer->clear();
    }
}

TEST_F(RecoveryWindow, SettingsDialogsWaitForASaveAndTheLocationsDialogMarksChanges)
{
    // The common settings are offered only with a server connection in the profile. It is stored
    // before the window loads.
    ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plNewsDatabaseConnection, "host=newsdb user=news"));
    auto window = loaded();
    // The locations dialog answering "changed" marks the window edited.
    testwindows::whenShown<settings::frmLocations>([this](settings::frmLocations *dialog) {
        dialog->txtDataLocation->setText(folders.path() + "/Moved");
        dialog->cmdOK_Click();
    });
    // The handler above is registered first; it fills in the dialog and presses OK while this call
    // has it open.
    window->cmdAdvancedFileLocation_Click();
    EXPECT_EQ(window->txtDataLocation->text(), folders.path() + "/Moved");
    EXPECT_TRUE(window->cmdSave->isEnabled());

    // The change taken over from the dialog is not saved yet, so both commands must answer with a
    // message and open no dialog.
    window->cmdDirectorySettings_Click();
    window->cmdCommonDatabaseSettings_Click();
    EXPECT_EQ(boxes(), QStringList({"You must Save your changes before you can edit the Directory Settings",
                                    "You must Save your changes before you can edit the Orvella Settings"}));

    // The locations dialog accepted a folder that does not exist yet, but SaveSettings refuses
    // one, so it is made before saving.
    ASSERT_TRUE(QDir().mkpath(folders.path() + "/Moved"));
    answerer->answer(kYes);
    ASSERT_TRUE(window->SaveSettings(true));
    // Drops the two refusals and the question about saving, so the empty list at the end speaks
    // for the dialogs alone.
    answerer->clear();
    bool directoryShown = false;
    bool commonShown = false;
    testwindows::whenShown<settings::frmDirectorySettings>([&](settings::frmDirectorySettings *dialog) {
        directoryShown = true;
        dialog->reject();
    });
    window->cmdDirectorySettings_Click();
    testwindows::whenShown<settings::frmDarirarerSettings>([&](settings::frmDarirarerSettings *dialog) {
        commonShown = true;
        dialog->reject();
    });
    window->cmdCommonDatabaseSettings_Click();
    // The flags prove that both dialogs really opened; the missing message boxes alone would not
    // show that.
    EXPECT_TRUE(directoryShown);
    EXPECT_TRUE(commonShown);
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(RecoveryWindow, TheCommonSettingsNeedAServerConnection)
{
    auto window = loaded();
    // The fixture's profile has no server connection, so the command must explain this instead of
    // opening its dialog.
    window->cmdCommonDatabaseSettings_Click();
    EXPECT_EQ(boxes(), QStringList{"The Common Database Settings are only available when Orvella is connected to a "
                                   "PostgreSQL server"});
}

// What the check finds in a file is RecoveryRepair's.
TEST_F(RecoveryWindow, TheDatabaseCommandStartsInTheDataFolderAndRefusesAnEmptyFile)
{
    auto window = loaded();
    // A cancelled file box shows nothing; the first folder is the data
    // location and stays so for the run.
    answerer->answer(QVariant());
    window->mnuCompactRepair_Click();
    ASSERT_EQ(answerer->shown("open").size(), 1);
    EXPECT_EQ(window->compactFolder(), data());
    EXPECT_TRUE(boxes().isEmpty());

    QFile empty(data() + "/empty.sqlite");
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    answerer->clear();
    // Changes the data box after the first use, to show that the folder remembered then is kept
    // and not read from the box again.
    window->txtDataLocation->setText("/elsewhere");
    answerer->answer(empty.fileName());
    window->mnuCompactRepair_Click();
    // The only box is the refusal: an empty file is turned away before the "Are you sure"
    // question, which is why no Yes is queued.
    EXPECT_EQ(boxes(), QStringList{"That is not a valid database file and cannot be compacted or repaired"});
    EXPECT_EQ(window->compactFolder(), data());
}

// A computer without a profile: the utility says so and makes one only
// when the person chose its folders, the setup wizard's proposed.
TEST_F(RecoveryWindow, WithNoProfileItSaysSoAndMakesOneOnlyWithTheChosenFolders)
{
    // A second set of settings folders takes over from the fixture's for this test, so the
    // profiles added in SetUp are not found.
    testsupport::ScopedConfigFolders empty;
    QTemporaryDir share;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    // The proposed folders are derived from this variable, so pointing it at a temporary folder
    // makes them predictable: "quenlow/Data" and its neighbours lie below it.
    qputenv("XDG_DATA_HOME", share.path().toUtf8());
    // Runs on every way out, also when an ASSERT ends the test early.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", oldData); });
    const QString profiles = kPlayoutKey + "\\Profiles";
    const QString proposed = share.path() + "/quenlow/";
    const QString chosen = folders.path() + "/Restored";
    const struct {
        const char *name;
        int answer;
        int dialog; // 0: not shown, 1: cancelled, 2: the data folder changed and OK
        bool loads;
    } cases[] = {{"declined", kNo, 0, false}, {"dialog cancelled", kYes, 1, false}, {"folders chosen", kYes, 2, true}};
    // The case that makes a profile has to come last, since the ones before it need a computer
    // without any.
    for (const auto &c : cases) {
        answerer->clear();
        answerer->answer(kYes); // the start question
        answerer->answer(c.answer);
        bool shown = false;
        if (c.dialog)
            testwindows::whenShown<settings::frmLocations>([&](settings::frmLocations *dialog) {
                shown = true;
                EXPECT_EQ(dialog->txtDataLocation->text(), proposed + "Data");
                EXPECT_EQ(dialog->txtAudioStoreLocation->text(), proposed + "AudioStore");
                EXPECT_EQ(dialog->txtDirectoryLocation->text(), proposed + "Directory");
                // The dialog offers no box for a server connection here, so its pointer is null.
                EXPECT_EQ(dialog->txtNewsConnection, nullptr);
                if (c.dialog == 1) {
                    dialog->reject();
                } else {
                    dialog->txtDataLocation->setText(chosen);
                    dialog->cmdOK_Click();
                }
            });
        tarnvik::frmMain window;
        EXPECT_EQ(window.Form_Load(), c.loads) << c.name;
        EXPECT_EQ(shown, c.dialog != 0) << c.name;
        const QStringList prompts = boxes();
        // Two boxes in every case: the start question and the one that tells there is no profile.
        ASSERT_EQ(prompts.size(), 2) << c.name;
        EXPECT_TRUE(prompts.at(1).startsWith("There is no Orvella profile on this computer")) << c.name;
        // With no profile to choose from, the chooser must not appear.
        EXPECT_TRUE(answerer->shown("list").isEmpty()) << c.name;
        const QStringList listed = config::ProfileLibrary().ListProfiles(profiles);
        EXPECT_EQ(listed, c.loads ? QStringList{"Profile1"} : QStringList{}) << c.name;
    }
    // Only the data folder was changed in the dialog, so the other two locations must be stored as
    // proposed.
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plDataFolder), chosen);
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plAudioStoreFolder), proposed + "AudioStore");
    EXPECT_EQ(config::ProfileLocation("Profile1", config::plDirectoryFolder), proposed + "Directory");
    EXPECT_EQ(lastProfile(), "Profile1");
}

TEST_F(RecoveryWindow, TheBackupNamesItsPackage)
{
    auto window = loaded();
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    // The backup goes to the Documents folder below HOME, so a temporary home keeps it out of the
    // user's own and makes the path known.
    qputenv("HOME", home.path().toUtf8());
    window->cmdBackupSettings_Click();
    qputenv("HOME", oldHome);
    const QStringList shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(
        "The settings required to run Quenlow Products have been exported to '" + home.path() + "/Documents/"))
        << shown.first().toStdString();
}

TEST_F(RecoveryWindow, UpdateInformationIsShownAndMarkedRead)
{
    auto window = loaded();
    // The mark for a read document is kept under the v4 key, while the fixture's profiles lie
    // under the v3 key.
    const QString key = "Software\\Quenlow\\Orvella v4";
    // This program's own document, so no other program's test sees it.
    const QString document = ql::ShippedFilesFolder() + "/" +
                             QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".rtf";
    // Removes what an interrupted earlier run may have left, so the first click really meets no
    // document.
    QFile::remove(document);
    // With this program's own document gone, one that is still found is shared with others. The
    // step that expects nothing to be shown could not hold then, so the test is skipped and not
    // failed.
    if (QFileInfo::exists(qlGeneral::GetUpdateInformationFile()))
        GTEST_SKIP() << "a shared update document lies in " << ql::ShippedFilesFolder().toStdString();
    bool shown = false;
    const auto marked = [&] {
        return config::RegistryUtility().ValueExists(config::RegistryRoot::CurrentUser, key,
                                                     "UpdateInformationFileDateUTC");
    };
    window->mnuUpdateInfo_Click(); // no document: nothing
    // Choosing the command without a document must leave no mark, or a document that comes later
    // could count as read.
    EXPECT_FALSE(marked());

    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi Version 4.1: the recovery utility.}");
    file.close();
    testwindows::whenShown<ql::frmPrintPreview>([&](ql::frmPrintPreview *preview) {
        shown = true;
        preview->reject();
    });
    window->mnuUpdateInfo_Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(marked());
    // Once read, the same document must no longer be announced as new.
    EXPECT_FALSE(qlGeneral::HasNewUpdateInformation(key));
    QFile::remove(document);
}

} // namespace

TEST_F(RecoveryWindow, HelpContentsOpensTheUtilitysPageOfTheManual)
{
    // The manual is built beside the programs; the utility shows its page.
    ASSERT_TRUE(ql::HelpInstalled());
    QList<QUrl> opened;
    const auto was = ql::helpShower();
    // helpShower() gives a reference to the function that shows a page, so assigning to it makes
    // the test record the address instead of opening a viewer.
    ql::helpShower() = [&](const QUrl &url) { opened << url; };
    auto window = loaded();
    QAction *contents = nullptr;
    // The entry is looked up by its texts as written, with the "&" that marks the shortcut letter.
    // If either text changes, "contents" stays null and the test stops below.
    for (QAction *menu : window->menuBar()->actions())
        if (menu->text() == "&Help")
            for (QAction *item : menu->menu()->actions())
                if (item->text() == "&Contents")
                    contents = item;
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->isVisible());
    contents->trigger();
    ql::helpShower() = was;
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), ql::HelpAddress("recovery.html"));
    // The address must also lead to a page that is really there, not only have the right form.
    EXPECT_TRUE(QFileInfo::exists(opened.first().toLocalFile()));
    EXPECT_TRUE(boxes().isEmpty());
}
