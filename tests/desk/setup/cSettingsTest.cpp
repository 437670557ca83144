// The program settings of a profile in its Settings.ini: only what differs
// from a default is stored, the setup wizard's mark is left alone, the older
// generation's values are imported once, and the settings dialog writes the
// file only when confirmed.

#include "setup/cSettings.h"
#include "setup/NewsProfileFolder.h"
#include "setup/frmSettings.h"

#include "config/IniFile.h"
#include "config/RegistryUtility.h"

#include "ScopedConfigFolders.h"
#include "TestEnvironment.h"
#include "WindowDriver.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using setup::cSettings;

namespace {

// Exercises reading and writing one profile's settings against real files in configuration folders
// that each test sets up for itself. A test reads a profile into a cSettings, changes fields or
// the stored text, and checks a second read or the raw file. ReadSettings has to come first: it
// sets IniFile and the profile that a later write with an empty name falls back on. keysOf
// flattens a file into "Section.key=value" strings in the order the file gives them, so comparing
// its whole list also proves that nothing else was stored.
QStringList keysOf(const QString &file)
{
    QStringList all;
    const config::IniFile ini(file);
    for (const QString &section : ini.sections())
        for (const QString &key : ini.keys(section))
            all << section + "." + key + "=" + ini.read(section, key);
    return all;
}

} // namespace

TEST(cSettings, ANewObjectAndAnEmptyNameKeepTheInitialValues)
{
    testsupport::ScopedConfigFolders folders;
    cSettings settings;
    QString none;
    // Nothing has been read yet, so an empty name has no earlier profile to stand for and both
    // calls answer false.
    EXPECT_FALSE(settings.ReadSettings(none));
    EXPECT_FALSE(settings.WriteSettings(none));
    // A name that would climb out of the profiles folder is refused too. The refusal leaves
    // IniFile empty and the fields as constructed, which is not the same as their defaults: the
    // bulletin count is 0 here and 4 after the successful read below.
    QString escaping = "../../etc";
    EXPECT_FALSE(settings.ReadSettings(escaping));
    EXPECT_EQ(settings.IniFile, "");
    EXPECT_EQ(settings.BulletinManagerNumberBulletins, 0);
    EXPECT_FALSE(settings.BulletinsHidePlayers);

    // No file: every default, and no file is made by reading.
    QString profile = "Profile1";
    ASSERT_TRUE(settings.ReadSettings(profile));
    EXPECT_EQ(settings.IniFile, setup::SettingsFile("Profile1"));
    EXPECT_TRUE(settings.IniFile.startsWith(folders.machine() + "/Quenlow/Orvella News v4/News/Profiles/Profile1"));
    EXPECT_FALSE(QFileInfo::exists(settings.IniFile));
    EXPECT_TRUE(settings.BulletinsHidePlayers);
    EXPECT_EQ(settings.BulletinManagerNumberBulletins, 4);
    EXPECT_EQ(settings.StoryListUpdateInterval, 10);
    EXPECT_TRUE(settings.StartupAttemptAutoLogin);
    EXPECT_EQ(settings.ClockUrgentWarningSeconds, 3300);
}

TEST(cSettings, OnlyValuesThatDifferFromTheirDefaultsAreStored)
{
    testsupport::ScopedConfigFolders folders;
    QString profile = "Profile1";
    const QString file = setup::SettingsFile(profile);
    cSettings settings;
    ASSERT_TRUE(settings.ReadSettings(profile));
    // The wizard's mark goes in through a separate IniFile after the read, so the write that
    // follows meets a key it does not own. With every setting at its default it must add nothing
    // and keep that key.
    ASSERT_TRUE(config::IniFile(file).write("General", "SetupWizardVersion", "4.01"));
    ASSERT_TRUE(settings.WriteSettings(profile));
    EXPECT_EQ(keysOf(file), QStringList{"General.SetupWizardVersion=4.01"});

    settings.ClockWarningSeconds = 2700;
    settings.ShutdownDisableCloseButton = true;
    settings.BulletinsHidePlayers = false;
    settings.StoryListUpdateInterval = 30;
    QString remembered; // an empty name writes the profile last read, and hands it back
    ASSERT_TRUE(settings.WriteSettings(remembered));
    EXPECT_EQ(remembered, "Profile1");
    // The list is compared in file order, which is not the order of the assignments above. The
    // stored key can differ from the field's name: ClockWarningSeconds is kept as
    // Clock.WarningSettings. HidePlayers is stored as 0 because its default is true.
    EXPECT_EQ(keysOf(file),
              (QStringList{"General.SetupWizardVersion=4.01", "Shutdown.DisableCloseButton=1",
                           "StoryList.UpdateInterval=30", "Bulletins.HidePlayers=0", "Clock.WarningSettings=2700"}));

    // A second object has no values in memory, so what it shows can only have come from the file.
    cSettings reread;
    ASSERT_TRUE(reread.ReadSettings(profile));
    EXPECT_EQ(reread.ClockWarningSeconds, 2700);
    EXPECT_TRUE(reread.ShutdownDisableCloseButton);
    EXPECT_FALSE(reread.BulletinsHidePlayers);
    EXPECT_EQ(reread.StoryListUpdateInterval, 30);
}

TEST(cSettings, StoredValuesReadAsTheNumberTheyStartWith)
{
    testsupport::ScopedConfigFolders folders;
    QString profile = "Profile1";
    const QString file = setup::SettingsFile(profile);
    config::IniFile ini(file);
    struct Case {
        const char *section;
        const char *key;
        const char *stored;
    };
    // "no" starts with no digit and reads as 0, so AutoLogin becomes false although its default is
    // true. "2" is not zero and reads as true, and "125%" stops at the sign and gives 125.
    for (const Case &c :
         {Case{"Bulletins", "HidePlayers", "2"}, Case{"Startup", "AutoLogin", "no"},
          Case{"StoryList", "UpdateInterval", "99999"}, Case{"Bulletins", "ReaderZoom", "125%"},
          Case{"Clock", "UrgentWarningSeconds", "3400 seconds"}, Case{"BulletinManager", "NumberBulletins", "70000"}})
        ASSERT_TRUE(ini.write(c.section, c.key, c.stored));
    cSettings settings;
    ASSERT_TRUE(settings.ReadSettings(profile));
    EXPECT_TRUE(settings.BulletinsHidePlayers);
    EXPECT_FALSE(settings.StartupAttemptAutoLogin);
    EXPECT_EQ(settings.StoryListUpdateInterval, 10); // too large for its field: the default
    EXPECT_EQ(settings.BulletinReaderZoom, 125);
    EXPECT_EQ(settings.ClockUrgentWarningSeconds, 3400);
    EXPECT_EQ(settings.BulletinManagerNumberBulletins, 4); // too large for its field: the default
    // HidePlayers read as True is its default: the next write removes it.
    ASSERT_TRUE(settings.WriteSettings(profile));
    // The comparison with the default is made on the value and not on the text: "2" was read as
    // true, which is the default.
    EXPECT_FALSE(config::IniFile(file).contains("Bulletins", "HidePlayers"));
}

TEST(cSettings, ACancelledSettingsDialogAnswersFalseAndWritesNothing)
{
    testsupport::ScopedConfigFolders folders;
    cSettings settings;
    QString profile = "Profile1";
    ASSERT_TRUE(settings.ReadSettings(profile));
    // The clicks are arranged before DisplaySettings is called, because that call returns only
    // once the dialog has been answered.
    testwindows::whenShown<setup::frmSettings>([](setup::frmSettings *d) {
        d->chkDisplayClock->click();
        d->cmdCancel->click();
    });
    EXPECT_FALSE(settings.DisplaySettings());
    EXPECT_FALSE(settings.ShowStoryListClock);
    EXPECT_FALSE(QFileInfo::exists(settings.IniFile));

    // Confirmed, the change is written to the profile's file.
    testwindows::whenShown<setup::frmSettings>([](setup::frmSettings *d) {
        // The cancelled click left the setting off, so the box opens clear again and one click
        // turns it on.
        d->chkDisplayClock->click();
        d->cmdOK->click();
    });
    EXPECT_TRUE(settings.DisplaySettings());
    EXPECT_EQ(keysOf(settings.IniFile), QStringList{"Clock.ShowStoryListClock=1"});
}

TEST(cSettings, AFirstReadImportsTheOlderGenerationsValuesOnce)
{
    testsupport::ScopedConfigFolders folders;
    config::RegistryUtility registry;
    const auto root = config::RegistryRoot::LocalMachine;
    const QString key = "SOFTWARE\\Quenlow\\Tarrow v3\\Edit";
    // Without the old database path nothing is imported and no file made.
    ASSERT_TRUE(registry.WriteNumber(root, key, "Clock.WarningSeconds", 2700));
    cSettings settings;
    QString profile = "Profile1";
    ASSERT_TRUE(settings.ReadSettings(profile));
    // The old 2700 is ignored while DatabasePath is missing, and the default of 3000 stands.
    EXPECT_EQ(settings.ClockWarningSeconds, 3000);
    EXPECT_FALSE(QFileInfo::exists(settings.IniFile));

    ASSERT_TRUE(registry.WriteString(root, key, "DatabasePath", "C:\\News"));
    ASSERT_TRUE(registry.WriteNumber(root, key, "Startup.OpenLatestBulletin", 1));
    // This equals the default of 4, so it is imported but does not appear in the expected file
    // below.
    ASSERT_TRUE(registry.WriteNumber(root, key, "BulletinManager.NumberBulletins", 4));
    cSettings imported;
    ASSERT_TRUE(imported.ReadSettings(profile));
    EXPECT_EQ(imported.ClockWarningSeconds, 2700);
    EXPECT_TRUE(imported.StartupOpenLatestBulletin);
    // The old key holds no such value. The import takes a missing one as false and not as the
    // default true, which is why HidePlayers=0 is stored.
    EXPECT_FALSE(imported.BulletinsHidePlayers);
    QStringList expected{"Bulletins.HidePlayers=0", "Clock.WarningSettings=2700", "Startup.OpenLatestBulletin=1"};
    QStringList stored = keysOf(imported.IniFile);
    // Sorted so that the check does not depend on the order of the sections in the file.
    stored.sort();
    EXPECT_EQ(stored, expected);

    // Once the file exists, the old values are never read again.
    ASSERT_TRUE(registry.WriteNumber(root, key, "Clock.WarningSeconds", 1800));
    cSettings again;
    ASSERT_TRUE(again.ReadSettings(profile));
    EXPECT_EQ(again.ClockWarningSeconds, 2700);
}
