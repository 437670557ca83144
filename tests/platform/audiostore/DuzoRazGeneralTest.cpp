// The general playout object of a run over the profile's locations, and the
// run's audio settings: the players' values of the workstation and the
// store's settings once the store is open.

#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/RunAudioSettings.h"

#include "config/ProfileLocations.h"

#include "ScopedConfigFolders.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using audiostore::DuzoRazGeneral;
using audiostore::RunAudioSettings;

// Follows the store settings through a whole run: absent before the profile is opened, present
// while it is open, and absent again after Close().
TEST(DuzoRazGeneral, OpensTheAudioStoreOfTheProfileAndGivesItsLocations)
{
    // Declared first so that it is destroyed last, after the objects that work in its folder.
    testsupport::ScopedConfigFolders folders;
    const QString store = folders.path() + "/AudioStore";
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plAudioStoreFolder, store));
    ASSERT_TRUE(config::SetProfileLocation("Profile1", config::plNewsDatabaseLocation, folders.path() + "/News"));

    // Shared between the test and the general object, so the test can watch the store settings
    // appear and disappear in the very object it handed over.
    auto settings = std::make_shared<RunAudioSettings>();
    ASSERT_TRUE(settings->LoadProfile("Profile1", false, 12));
    DuzoRazGeneral general;
    general.setAudioSettings(settings);
    EXPECT_FALSE(settings->StoreSettings());
    ASSERT_TRUE(general.OpenProfile("Profile1", true, true, true)) << general.LastError().toStdString();
    EXPECT_TRUE(general.DuzoRazAudio()->IsOpen());
    EXPECT_EQ(general.DuzoRazAudio()->AudioStoreFolder(), store);
    // The test never made this folder or database; opening the profile created them.
    EXPECT_TRUE(QFileInfo::exists(store + "/AudioStore.sqlite"));
    ASSERT_TRUE(settings->StoreSettings());
    EXPECT_EQ(settings->StoreSettings()->Profile(), "Profile1");
    EXPECT_EQ(general.GetLocation(config::plNewsDatabaseLocation), folders.path() + "/News");
    EXPECT_EQ(general.GetLocation(config::plNewsDatabaseConnection), ""); // the embedded default
    EXPECT_TRUE(general.SetApplication("Kelvane", true));

    EXPECT_TRUE(general.Close());
    // The audio store object can still be asked after Close(); it is merely no longer open.
    EXPECT_FALSE(general.DuzoRazAudio()->IsOpen());
    EXPECT_FALSE(settings->StoreSettings());
    EXPECT_FALSE(general.SetApplication("Kelvane", true)); // no profile open any more
}

TEST(DuzoRazGeneral, RefusesProfilesItCannotUse)
{
    testsupport::ScopedConfigFolders folders;
    const QString file = folders.path() + "/plain-file";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Each profile fails for a reason of its own: NoFolder names only a data folder, FileStore
    // points to a plain file, and Secret has a store folder but asks for a database server.
    ASSERT_TRUE(config::SetProfileLocation("NoFolder", config::plDataFolder, folders.path()));
    ASSERT_TRUE(config::SetProfileLocation("FileStore", config::plAudioStoreFolder, file));
    ASSERT_TRUE(config::SetProfileLocation("Secret", config::plAudioStoreFolder, folders.path() + "/Store"));
    ASSERT_TRUE(config::SetProfileLocation("Secret", config::plNewsDatabaseConnection,
                                           "host=newsdb user=news password=hunter2"));
    struct Case {
        const char *profile;
        const char *why;
    };
    for (const Case &c : {Case{"../etc", "not a profile"}, Case{"NoFolder", "no audio store folder"},
                          Case{"FileStore", ""}, Case{"Secret", "server settings"}}) {
        // A new object for each case, so that neither an error text nor a location from one
        // refusal can reach the next.
        DuzoRazGeneral general;
        EXPECT_FALSE(general.OpenProfile(c.profile)) << c.profile;
        EXPECT_TRUE(general.LastError().contains(c.why)) << general.LastError().toStdString();
        // A password is never repeated, not even in the reason.
        EXPECT_FALSE(general.LastError().contains("hunter2"));
        EXPECT_FALSE(general.DuzoRazAudio()->IsOpen());
    }
}

TEST(DuzoRazGeneral, AProfileWhoseStoreDoesNotOpenCanHaveItsLocationsMended)
{
    testsupport::ScopedConfigFolders folders;
    ASSERT_TRUE(config::SetProfileLocation("Broken", config::plDataFolder, folders.path() + "/Data"));
    DuzoRazGeneral general;
    EXPECT_FALSE(general.OpenProfile("Broken")); // no audio store folder
    // Although the open failed, the profile's locations stay loaded. That is what lets a user
    // correct them and save, as the steps below do.
    EXPECT_EQ(general.GetLocation(config::plDataFolder), folders.path() + "/Data");

    // A change is the object's until the profile is saved.
    general.SetLocation(config::plAudioStoreFolder, folders.path() + "/Store");
    EXPECT_EQ(general.GetLocation(config::plAudioStoreFolder), folders.path() + "/Store");
    EXPECT_EQ(config::ProfileLocation("Broken", config::plAudioStoreFolder), "");
    // The station databases: "Stations" in the data folder until set.
    EXPECT_EQ(general.GetLocation(config::plStationDatabaseFolder), folders.path() + "/Data/Stations");
    // While the station folder is not set, it follows the data folder: moving Data to Moved moves
    // Stations along. Once set to Playout, it no longer depends on the data folder.
    general.SetLocation(config::plDataFolder, folders.path() + "/Moved");
    EXPECT_EQ(general.GetLocation(config::plStationDatabaseFolder), folders.path() + "/Moved/Stations");
    general.SetLocation(config::plStationDatabaseFolder, folders.path() + "/Playout");
    EXPECT_EQ(general.GetLocation(config::plStationDatabaseFolder), folders.path() + "/Playout");
    // Put back before saving, so the profile is stored with its original data folder.
    general.SetLocation(config::plDataFolder, folders.path() + "/Data");
    // A refused name must write nothing: the stored audio store folder is still empty until the
    // save to Broken succeeds.
    EXPECT_FALSE(general.SaveProfile("../etc"));
    EXPECT_EQ(config::ProfileLocation("Broken", config::plAudioStoreFolder), "");
    ASSERT_TRUE(general.SaveProfile("Broken"));
    EXPECT_EQ(config::ProfileLocation("Broken", config::plAudioStoreFolder), folders.path() + "/Store");
    // The same call that failed at the start now succeeds, since the profile has an audio store
    // folder.
    EXPECT_TRUE(general.OpenProfile("Broken")) << general.LastError().toStdString();
    general.Close();
}

TEST(RunAudioSettings, ThePlayersValuesOfTheWorkstationRoundTrip)
{
    testsupport::ScopedConfigFolders folders;
    RunAudioSettings settings;
    // Loading succeeds for a profile that has no saved players' values; the expectations that
    // follow are the defaults.
    ASSERT_TRUE(settings.LoadProfile("Profile1"));
    EXPECT_EQ(settings.NumberPlayers(), 0);
    EXPECT_EQ(settings.ExternalEditor(), "");
    EXPECT_FALSE(settings.ExternalEditorLaunchOption());
    EXPECT_EQ(settings.ExternalEditorWait(), 0);
    EXPECT_EQ(settings.TempFolder(), "");
    EXPECT_EQ(settings.DefaultAudioFormat()->FormatString(), audiofile::AudioFormat().FormatString());
    EXPECT_EQ(settings.PreferredHookPlayer(), RunAudioSettings::kAnyPlayer);
    EXPECT_EQ(settings.PreviewPlayer(), RunAudioSettings::kLastPlayer);
    // The two choices are player numbers with special values among them: 2 is later named "Player
    // 2", while 255 is named "Last Player".
    settings.setPreferredHookPlayer(2);
    settings.setPreviewPlayer(255);
    settings.setNumberPlayers(3);
    settings.setExternalEditor("/usr/bin/audacity");
    settings.setExternalEditorLaunchOption(true);
    settings.setExternalEditorWait(15);
    settings.setTempFolder("/srv/edits");
    ASSERT_TRUE(settings.SaveProfile("Profile1"));

    // A second object reads the values back, so they must come from what was saved and not from
    // the first object's memory.
    RunAudioSettings again;
    ASSERT_TRUE(again.LoadProfile("Profile1"));
    EXPECT_EQ(again.NumberPlayers(), 3);
    EXPECT_EQ(again.ExternalEditor(), "/usr/bin/audacity");
    EXPECT_TRUE(again.ExternalEditorLaunchOption());
    EXPECT_EQ(again.ExternalEditorWait(), 15);
    EXPECT_EQ(again.TempFolder(), "/srv/edits");
    EXPECT_EQ(RunAudioSettings::PlayerChoiceName(again.PreferredHookPlayer()), "Player 2");
    EXPECT_EQ(RunAudioSettings::PlayerChoiceName(again.PreviewPlayer()), "Last Player");
    EXPECT_EQ(RunAudioSettings::PlayerChoiceName(RunAudioSettings::kAnyPlayer), "Any Player");
    // Names with a slash and empty names are refused, for loading and saving alike.
    EXPECT_FALSE(again.LoadProfile("a/b"));
    EXPECT_FALSE(again.SaveProfile(""));
}

TEST(RunAudioSettings, FindsTheFirstKnownEditorOnThePath)
{
    QTemporaryDir first, second;
    auto makeProgram = [](const QString &path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // The file is made executable so that it can count as a program on the PATH.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    makeProgram(first.filePath("mhwaveedit"));
    makeProgram(second.filePath("tenacity"));
    // PATH belongs to the whole process, so the old value is kept and put back below; later tests
    // would otherwise search these temporary folders.
    const QByteArray oldPath = qgetenv("PATH");
    RunAudioSettings settings;

    // Order of the known editors wins over the order of the PATH.
    qputenv("PATH", (first.path() + ":" + second.path()).toUtf8());
    EXPECT_EQ(settings.FindExternalEditor(), second.filePath("tenacity"));
    qputenv("PATH", first.path().toUtf8());
    EXPECT_EQ(settings.FindExternalEditor(), first.filePath("mhwaveedit"));
    // A PATH without any known editor gives an empty text.
    QTemporaryDir empty;
    qputenv("PATH", empty.path().toUtf8());
    EXPECT_EQ(settings.FindExternalEditor(), "");
    qputenv("PATH", oldPath);
    EXPECT_EQ(RunAudioSettings::KnownExternalEditors(),
              (QStringList{"audacity", "tenacity", "ocenaudio", "mhwaveedit"}));
}
