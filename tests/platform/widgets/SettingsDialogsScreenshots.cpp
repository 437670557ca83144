// Shows the settings dialogs of the playout profile as a station's
// engineer would find them, on a real X server, and saves each as
// <folder>/<dialog>.png:
//   xvfb-run -a platform_settings_dialogs_screenshots <folder>
#include "widgets/settings/frmAudioSettings.h"
#include "widgets/settings/frmDarirarerSettings.h"
#include "widgets/settings/frmDatabaseConnection.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/RunAudioSettings.h"
#include "config/ProfileLocations.h"
#include "database/DatabaseConnection.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    QTemporaryDir work;
    const QString profile = QStringLiteral("Studio");
    config::SetProfileLocation(profile, config::plDataFolder, QStringLiteral("/srv/quenlow/Orvella"));
    config::SetProfileLocation(profile, config::plNewsDatabaseConnection,
                               QStringLiteral("host=newsdb port=5432 user=newsroom sslmode=require"));
    config::SetProfileLocation(profile, config::plNewsDatabaseLocation, QStringLiteral("/srv/quenlow/News"));
    config::SetProfileLocation(profile, config::plAudioStoreFolder, work.path() + QStringLiteral("/DarirArer"));
    config::SetProfileLocation(profile, config::plDirectoryFolder, QStringLiteral("/srv/quenlow/Directory"));

    auto audio = std::make_shared<audiostore::RunAudioSettings>();
    audio->LoadProfile(profile);
    audio->setNumberPlayers(4);
    audio->setExternalEditor(QStringLiteral("/usr/bin/audacity"));
    audio->setExternalEditorWait(15);
    // Players 3 and 4 on the studio's second card; the last two players
    // take carts without a player of their own.
    audio->setPlayerOutputDevice(3, QStringLiteral("Studio B (hw:1,0)"));
    audio->setPlayerOutputDevice(4, QStringLiteral("Studio B (hw:1,0)"));
    audio->setPlayerChoiceFirst(3);
    audio->setPlayerChoiceLast(4);
    audio->setPlayerStopPolicy(255);
    audiostore::DuzoRazGeneral general;
    general.setAudioSettings(audio);
    if (!general.OpenProfile(profile)) {
        qWarning("The audio store did not open: %s", qPrintable(general.LastError()));
        return 1;
    }
    auto store = general.DuzoRazAudio()->DarirarerSettings();
    store->setNormaliseOnImport(true);
    store->setNormaliseLevel(89);
    store->setAutoExtroLevel(12);
    store->setCustomFieldName(1, QStringLiteral("Composer"));
    // Recordings at 48000 Hz, players a little below full volume.
    audiofile::AudioFormat recording;
    recording.setSampleRate(48000);
    audio->StoreSettings()->setRecordingFormat(recording);
    audio->StoreSettings()->setPlayersVolume(85);

    bool saved = true;
    {
        settings::frmLocations dialog(general, settings::lmAll);
        dialog.show();
        saved &= testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmLocations"));
    }
    {
        settings::frmAudioSettings dialog(*audio);
        dialog.show();
        saved &= testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmAudioSettings"));
    }
    {
        settings::frmDarirarerSettings dialog(store);
        dialog.show();
        saved &= testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmDarirarerSettings"));
    }
    {
        settings::frmDirectorySettings dialog(profile);
        dialog.show();
        saved &= testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmDirectorySettings"));
    }
    {
        database::DatabaseConnection connection =
            database::DatabaseConnection::FromLocation(QStringLiteral("host=newsdb.station.lan port=5433 user=news"));
        settings::frmDatabaseConnection dialog(connection);
        dialog.show();
        saved &= testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmDatabaseConnection"));
    }
    return saved ? 0 : 1;
}
