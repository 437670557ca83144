// The settings dialogs of the playout and directory objects: each keeps or
// stores only what changed and answers whether anything did; a server text
// holding a password is refused and nothing is kept.

#include "widgets/settings/frmAudioSettings.h"
#include "widgets/settings/frmDarirarerSettings.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"

#include "TestEnvironment.h"
#include "WindowDriver.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/RunAudioSettings.h"
#include "config/ProfileLocations.h"
#include "services/ScriptedInteraction.h"

#include "ScopedConfigFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

const QString kProfile = QStringLiteral("Profile1");

// A profile with its locations and an open audio store, and the run's audio
// settings bound to it.
class SettingsDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        answerer = &testsupport::freshAnswerer();
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plDataFolder, folders.path() + "/Data"));
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plAudioStoreFolder, folders.path() + "/Store"));
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plNewsDatabaseLocation, folders.path() + "/News"));
        ASSERT_TRUE(config::SetProfileLocation(kProfile, config::plDirectoryFolder, folders.path() + "/Directory"));
        audio = std::make_shared<audiostore::RunAudioSettings>();
        ASSERT_TRUE(audio->LoadProfile(kProfile));
        general.setAudioSettings(audio);
        ASSERT_TRUE(general.OpenProfile(kProfile)) << general.LastError().toStdString();
    }

    testsupport::ScopedConfigFolders folders;
    services::ScriptedInteraction *answerer = nullptr;
    std::shared_ptr<audiostore::RunAudioSettings> audio;
    audiostore::DuzoRazGeneral general;
};

TEST_F(SettingsDialogs, TheLocationsDialogKeepsChangesUntilTheProfileIsSaved)
{
    {
        settings::frmLocations dialog(general, settings::lmAll);
        EXPECT_EQ(dialog.txtDataLocation->text(), folders.path() + "/Data");
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_FALSE(dialog.Changed()); // nothing touched
    }
    // The mask chooses the boxes.
    settings::frmLocations storeOnly(general, settings::lmAudioStoreFolder);
    EXPECT_FALSE(storeOnly.txtDataLocation);
    ASSERT_TRUE(storeOnly.txtAudioStoreLocation);

    settings::frmLocations dialog(general, settings::lmAll);
    dialog.txtDataLocation->setText("  " + folders.path() + "/Elsewhere/ "); // tidied
    dialog.txtNewsConnection->setText("host=newsdb port=5432 user=news");
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_TRUE(dialog.Changed());
    // The caller reads the new values at once; the profile keeps the old
    // ones until it is saved.
    EXPECT_EQ(general.GetLocation(config::plDataFolder), folders.path() + "/Elsewhere");
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plDataFolder), folders.path() + "/Data");
    ASSERT_TRUE(general.SaveProfile(kProfile));
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plDataFolder), folders.path() + "/Elsewhere");
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plNewsDatabaseConnection), "host=newsdb port=5432 user=news");
}

TEST_F(SettingsDialogs, ServerTextsHoldingAPasswordAreRefused)
{
    {
        settings::frmLocations dialog(general, settings::lmAll);
        dialog.txtDataLocation->setText(folders.path() + "/Elsewhere");
        dialog.txtNewsConnection->setText("host=newsdb user=news password=hunter2");
        EXPECT_FALSE(dialog.cmdOK_Click());
        EXPECT_FALSE(dialog.Changed());
        EXPECT_EQ(dialog.result(), 0); // still open
        // Nothing is kept, not even the other box's change.
        EXPECT_EQ(general.GetLocation(config::plDataFolder), folders.path() + "/Data");
        EXPECT_EQ(general.GetLocation(config::plNewsDatabaseConnection), "");
    }
    {
        settings::frmDirectorySettings dialog(kProfile);
        dialog.setConnectionText("host=directory password='x y'");
        // The settings are never shown as their text, so no password either.
        EXPECT_FALSE(dialog.txtDirectoryConnection->text().contains("x y"));
        EXPECT_FALSE(dialog.cmdOK_Click());
        EXPECT_EQ(config::ProfileLocation(kProfile, config::plDirectoryConnection), "");
    }
    const auto boxes = answerer->shown("msgbox");
    ASSERT_EQ(boxes.size(), 2);
    for (const auto &box : boxes) {
        EXPECT_TRUE(box.prompt.contains("password")) << box.prompt.toStdString();
        EXPECT_FALSE(box.prompt.contains("hunter2"));
    }
}

TEST_F(SettingsDialogs, TheDirectoryDialogStoresItsPlaceAmongTheProfilesLocations)
{
    {
        settings::frmDirectorySettings dialog(kProfile);
        EXPECT_EQ(dialog.txtDirectoryFolder->text(), folders.path() + "/Directory");
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_FALSE(dialog.Changed());
    }
    settings::frmDirectorySettings dialog(kProfile);
    dialog.txtDirectoryFolder->setText(folders.path() + "/Users/");
    dialog.setConnectionText("host=directory user=desk");
    // Shown as the server's fields, never as the settings text.
    EXPECT_EQ(dialog.txtDirectoryConnection->text(), "directory:5432 (user desk)");
    EXPECT_TRUE(dialog.txtDirectoryConnection->isReadOnly());
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plDirectoryFolder), folders.path() + "/Users");
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plDirectoryConnection), "host=directory user=desk");
}

TEST_F(SettingsDialogs, TheAudioSettingsDialogStoresTheWorkstationsAndTheStoresValues)
{
    {
        settings::frmAudioSettings dialog(*audio);
        ASSERT_TRUE(dialog.cboStoreFormat);
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_FALSE(dialog.Changed());
    }
    settings::frmAudioSettings dialog(*audio);
    dialog.spnNumberPlayers->setValue(4);
    dialog.txtExternalEditor->setText("/usr/bin/audacity");
    dialog.chkEditorLaunchOption->setChecked(true);
    dialog.spnEditorWait->setValue(1.5);
    dialog.txtTempFolder->setText(folders.path() + "/Work/");
    dialog.cboStoreFormat->setCurrentIndex(dialog.cboStoreFormat->count() - 1);
    const QString chosenFormat = dialog.cboStoreFormat->currentData().toString();
    dialog.chkConvertOnImport->setChecked(!audio->StoreSettings()->ConvertOnImport());
    const bool convert = dialog.chkConvertOnImport->isChecked();
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_TRUE(dialog.Changed());

    // What a caller re-reads from the profile and the store.
    audiostore::RunAudioSettings again;
    ASSERT_TRUE(again.LoadProfile(kProfile));
    EXPECT_EQ(again.NumberPlayers(), 4);
    EXPECT_EQ(again.ExternalEditor(), "/usr/bin/audacity");
    EXPECT_TRUE(again.ExternalEditorLaunchOption());
    EXPECT_EQ(again.ExternalEditorWait(), 15);
    EXPECT_EQ(again.TempFolder(), folders.path() + "/Work");
    EXPECT_EQ(audio->StoreSettings()->DarirarerFormat()->FormatString(), chosenFormat);
    EXPECT_EQ(audio->StoreSettings()->ConvertOnImport(), convert);
}

TEST_F(SettingsDialogs, TheAudioSettingsDialogStoresThePlayersStopChoiceAndDevices)
{
    audio->setNumberPlayers(2);
    audio->setPlayerOutputDevice(2, QStringLiteral("Studio Card 2"));
    audio->setEditorDevice(1, 3);
    audio->setEditorDevice(2, 7);
    {
        settings::frmAudioSettings dialog(*audio);
        // The audio editor's devices by number; the playback device is kept.
        EXPECT_EQ(dialog.cboEditorRecordDevice->currentData().toInt(), 3);
        EXPECT_EQ(dialog.cboEditorPlayDevice->currentData().toInt(), 7);
        dialog.cboEditorRecordDevice->setCurrentIndex(0);
        // A device this computer does not have is kept as it is.
        ASSERT_EQ(dialog.tblOutputDevices->rowCount(), 2);
        auto *second = qobject_cast<QComboBox *>(dialog.tblOutputDevices->cellWidget(1, 0));
        ASSERT_TRUE(second);
        EXPECT_EQ(second->currentData().toString(), QStringLiteral("Studio Card 2"));
        EXPECT_EQ(dialog.spnChoiceFirst->value(), 0); // no bound
        dialog.cboPlayerStop->setCurrentIndex(dialog.cboPlayerStop->findData(255));
        dialog.spnChoiceFirst->setValue(3);
        dialog.spnChoiceLast->setValue(4);
        dialog.spnNumberPlayers->setValue(4);
        ASSERT_EQ(dialog.tblOutputDevices->rowCount(), 4);
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_TRUE(dialog.Changed());
    }
    audiostore::RunAudioSettings again;
    ASSERT_TRUE(again.LoadProfile(kProfile));
    EXPECT_EQ(again.PlayerStopPolicy(), 255);
    EXPECT_EQ(again.PlayerChoiceFirst(), 3);
    EXPECT_EQ(again.PlayerChoiceLast(), 4);
    EXPECT_EQ(again.PlayerOutputDevices(),
              (QStringList{QString(), QStringLiteral("Studio Card 2"), QString(), QString()}));
    EXPECT_EQ(again.RecorderInputDevice(), QString());
    EXPECT_EQ(again.EditorDevice(1), 0);
    EXPECT_EQ(again.EditorDevice(2), 7);
    {
        settings::frmAudioSettings dialog(*audio);
        dialog.spnChoiceFirst->setValue(0);
        ASSERT_TRUE(dialog.cmdOK_Click());
    }
    ASSERT_TRUE(again.LoadProfile(kProfile));
    EXPECT_EQ(again.PlayerChoiceFirst(), -1);
}

TEST_F(SettingsDialogs, TheRecordingFormatAndPlayersVolumeAreTheProfilesWithTheirDefaults)
{
    // A new profile records in the default format and plays at full volume;
    // a run without the store answers the same defaults.
    const auto store = audio->StoreSettings();
    ASSERT_TRUE(store);
    const QString defaultFormat = audiofile::AudioFormat().FormatString();
    EXPECT_EQ(store->RecordingFormat()->FormatString(), defaultFormat);
    EXPECT_EQ(store->PlayersVolume(), 100);
    audiostore::RunAudioSettings closed;
    EXPECT_EQ(closed.RecordingFormat()->FormatString(), defaultFormat);
    EXPECT_EQ(closed.PlayersVolume(), 100);

    // The dialog offers only formats the recorder takes and stores the choice.
    {
        settings::frmAudioSettings dialog(*audio);
        ASSERT_TRUE(dialog.cboRecordingFormat && dialog.spnPlayersVolume);
        EXPECT_EQ(dialog.cboRecordingFormat->currentData().toString(), defaultFormat);
        EXPECT_EQ(dialog.spnPlayersVolume->value(), 100);
        EXPECT_EQ(dialog.spnPlayersVolume->maximum(), 100);
        for (int i = 0; i < dialog.cboRecordingFormat->count(); ++i) {
            audiofile::AudioFormat offered;
            ASSERT_TRUE(offered.setFormatString(dialog.cboRecordingFormat->itemData(i).toString()));
            EXPECT_TRUE(audiostore::AudioSettings::IsRecordingFormat(offered)) << offered.Description().toStdString();
        }
        const int mono = dialog.cboRecordingFormat->findText("Mono", Qt::MatchContains);
        ASSERT_GE(mono, 0) << "PCM in mono is offered";
        dialog.cboRecordingFormat->setCurrentIndex(mono);
        dialog.spnPlayersVolume->setValue(80);
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_TRUE(dialog.Changed());
        EXPECT_EQ(audio->RecordingFormat()->Channels(), 1);
        EXPECT_EQ(audio->PlayersVolume(), 80);
    }
    {
        // Shown again it holds the stored values, and OK changes nothing.
        settings::frmAudioSettings dialog(*audio);
        EXPECT_EQ(dialog.spnPlayersVolume->value(), 80);
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_FALSE(dialog.Changed());
    }

    // What the recorder cannot take, and a volume out of range, are refused
    // with a reason and change nothing.
    audiofile::AudioFormat wide;
    wide.setSampleRate(96000);
    audiofile::AudioFormat surround;
    surround.setChannels(4);
    for (const audiofile::AudioFormat &refused : {wide, surround}) {
        EXPECT_FALSE(store->setRecordingFormat(refused));
        EXPECT_TRUE(store->LastError().contains("48000 Hz")) << store->LastError().toStdString();
        EXPECT_EQ(store->RecordingFormat()->Channels(), 1);
    }
    EXPECT_FALSE(store->setPlayersVolume(101));
    EXPECT_FALSE(store->setPlayersVolume(-1));
    EXPECT_EQ(store->PlayersVolume(), 80);
}

TEST_F(SettingsDialogs, TheAudioSettingsSearchFillsTheEditorOrSaysThereIsNone)
{
    const QByteArray path = qgetenv("PATH");
    const QString bin = folders.path() + "/bin";
    QDir().mkpath(bin);
    qputenv("PATH", QFile::encodeName(bin));
    settings::frmAudioSettings dialog(*audio);
    dialog.txtExternalEditor->setText("kept");
    dialog.cmdFindEditor_Click();
    EXPECT_EQ(dialog.txtExternalEditor->text(), "kept");
    EXPECT_EQ(answerer->shown("msgbox").size(), 1);

    // A known editor on the path is taken.
    const QString editor = bin + "/" + audiostore::RunAudioSettings::KnownExternalEditors().value(0);
    {
        QFile file(editor);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    dialog.cmdFindEditor_Click();
    qputenv("PATH", path);
    EXPECT_EQ(dialog.txtExternalEditor->text(), editor);
}

TEST_F(SettingsDialogs, TheVedovidavDialogWritesOnlyWhatChanged)
{
    const auto store = general.DuzoRazAudio()->DarirarerSettings();
    ASSERT_TRUE(store);
    {
        settings::frmDarirarerSettings dialog(store);
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_FALSE(dialog.Changed());
    }
    settings::frmDarirarerSettings dialog(store);
    auto *normalise = dialog.findChild<QCheckBox *>("chkNormaliseOnImport");
    auto *level = dialog.findChild<QSpinBox *>("spnNormaliseLevel");
    auto *field = dialog.findChild<QLineEdit *>("txtCustomFieldName2");
    ASSERT_TRUE(normalise && level && field);
    const bool wasNormalising = store->NormaliseOnImport();
    normalise->setChecked(!wasNormalising);
    level->setValue(87);
    field->setText("  Composer ");
    ASSERT_TRUE(dialog.cmdOK_Click());
    EXPECT_TRUE(dialog.Changed());
    EXPECT_EQ(store->NormaliseOnImport(), !wasNormalising);
    EXPECT_EQ(store->NormaliseLevel(), 87);
    EXPECT_EQ(store->CustomFieldName(2), "Composer");
    EXPECT_FALSE(settings::frmDarirarerSettings::DisplaySettings(nullptr, nullptr));
}

TEST_F(SettingsDialogs, AChangedFolderHoldingNothingOfItsKindIsAskedAboutFirst)
{
    // Folders that hold what their kind keeps.
    const QString directory = folders.path() + "/Directory2";
    const QString news = folders.path() + "/News2";
    const QString store = folders.path() + "/Store2";
    for (const QString &file : {directory + "/Directory.sqlite", news + "/Kelvane/Kelvane.sqlite",
                                store + "/AudioStore.sqlite"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QString slip = folders.path() + "/Directoryx";
    ASSERT_TRUE(QDir().mkpath(news + "x/Temp")); // a folder, but no database in it

    struct Case {
        const char *name;
        int32_t kind;
        QString folder;
        int answer; // 0: no question
        const char *asked;
        bool kept;
    };
    const Case cases[] = {
        {"DirectorySlipAnsweredNo", config::plDirectoryFolder, slip, services::vbNo,
         " holds no directory of users. Use it and start a new one?", false},
        {"DirectorySlipAnsweredYes", config::plDirectoryFolder, slip, services::vbYes,
         " holds no directory of users. Use it and start a new one?", true},
        {"AFolderWithADirectory", config::plDirectoryFolder, directory, 0, "", true},
        {"NewsFolderWithoutDatabases", config::plNewsDatabaseLocation, news + "x", services::vbNo,
         " holds no news databases. Use it and start new ones?", false},
        {"NewsFolderWithADatabase", config::plNewsDatabaseLocation, news, 0, "", true},
        {"StoreFolderWithoutAStore", config::plAudioStoreFolder, folders.path() + "/Nowhere", services::vbNo,
         " holds no audio store. Use it and start a new one?", false},
        {"StoreFolderWithAStore", config::plAudioStoreFolder, store, 0, "", true},
        {"TheDataFolderIsNotAsked", config::plDataFolder, folders.path() + "/Nowhere", 0, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = general.GetLocation(c.kind);
        answerer->clear();
        if (c.answer)
            answerer->answer(c.answer);
        settings::frmLocations dialog(general, settings::lmAll);
        QLineEdit *box = c.kind == config::plDirectoryFolder        ? dialog.txtDirectoryLocation
                         : c.kind == config::plNewsDatabaseLocation ? dialog.txtNewsLocation
                         : c.kind == config::plAudioStoreFolder     ? dialog.txtAudioStoreLocation
                                                                    : dialog.txtDataLocation;
        box->setText(c.folder);
        EXPECT_EQ(dialog.cmdOK_Click(), c.kept);
        const auto boxes = answerer->shown("msgbox");
        if (c.answer) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes.first().prompt, "'" + c.folder + "'" + c.asked);
            EXPECT_TRUE(boxes.first().style & services::vbDefaultButton2); // No unless said otherwise
        } else {
            EXPECT_TRUE(boxes.isEmpty());
        }
        EXPECT_EQ(general.GetLocation(c.kind), c.kept ? c.folder : before);
        EXPECT_EQ(dialog.Changed(), c.kept);
        general.SetLocation(c.kind, before);
    }
}

TEST_F(SettingsDialogs, ShownModallyTheyAnswerWhetherOKChangedSomething)
{
    answerer->answer(services::vbYes); // "/srv/carts" holds no store yet: use it
    testwindows::whenShown<settings::frmLocations>([](settings::frmLocations *dialog) {
        dialog->txtAudioStoreLocation->setText("/srv/carts");
        dialog->cmdOK->click();
    });
    EXPECT_TRUE(settings::frmLocations::DisplayLocations(general, settings::lmAudioStoreFolder, true, true, nullptr));
    EXPECT_EQ(general.GetLocation(config::plAudioStoreFolder), "/srv/carts");

    testwindows::whenShown<settings::frmDirectorySettings>([](settings::frmDirectorySettings *dialog) {
        dialog->txtDirectoryFolder->setText("/srv/directory");
        dialog->cmdCancel->click();
    });
    EXPECT_FALSE(settings::frmDirectorySettings::DisplaySettings(kProfile, nullptr));
    EXPECT_EQ(config::ProfileLocation(kProfile, config::plDirectoryFolder), folders.path() + "/Directory");
}

} // namespace

TEST_F(SettingsDialogs, TheAudioSettingsDialogStoresWhichPlayersThePanelShows)
{
    audio->setNumberPlayers(3);
    {
        settings::frmAudioSettings dialog(*audio);
        EXPECT_EQ(dialog.spnDisplayedPlayerCount->value(), 3); // every player until set
        dialog.spnDisplayedPlayerCount->setValue(2);
        dialog.tblOutputDevices->item(1, 1)->setCheckState(Qt::Unchecked); // player 2 not always shown
        dialog.tblOutputDevices->item(2, 2)->setCheckState(Qt::Checked);   // player 3 shown on demand
        ASSERT_TRUE(dialog.cmdOK_Click());
        EXPECT_TRUE(dialog.Changed());
    }
    audiostore::RunAudioSettings again;
    ASSERT_TRUE(again.LoadProfile(kProfile));
    EXPECT_EQ(again.DisplayedPlayerCount(), 2);
    for (int16_t n = 1; n <= 3; ++n) {
        EXPECT_EQ(again.PlayerAlwaysShown(n), n != 2) << n;
        EXPECT_EQ(again.PlayerShownOnDemand(n), n == 3) << n;
    }
    // Shown as stored the next time.
    settings::frmAudioSettings dialog(again);
    EXPECT_EQ(dialog.spnDisplayedPlayerCount->value(), 2);
    EXPECT_EQ(dialog.tblOutputDevices->item(1, 1)->checkState(), Qt::Unchecked);
}
