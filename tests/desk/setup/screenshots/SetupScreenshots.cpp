// Shows the program settings dialog on a real X server with a profile's
// values (clock on, a zoom and a bulletin count chosen) and the setup
// wizard's pages for a new profile, and saves them as frmSettings.png and
// frmSetupWizard-<page>.png for a person to look at.
//   xvfb-run -a desk_setup_screenshots <folder>

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "setup/cSettings.h"
#include "setup/frmSettings.h"
#include "setup/WizardLocations.h"
#include "setup/frmSetupWizard.h"

#include "audiostore/RunAudioSettings.h"
#include "config/ProfileLocations.h"

#include "ScopedConfigFolders.h"

#include <QApplication>
#include <QLineEdit>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    const QString folder = testsupport::screenshotFolder(argc, argv);

    setup::cSettings settings;
    settings.StartupOpenLatestBulletin = true;
    settings.BulletinsHidePlayers = true;
    settings.BulletinReaderZoom = 150;
    settings.BulletinManagerNumberBulletins = 4;
    settings.ShowStoryListClock = true;
    settings.ClockWarningSeconds = 2700;
    settings.ClockUrgentWarningSeconds = 3300;
    setup::frmSettings dialog(settings);
    dialog.show();
    bool saved = testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmSettings"));
    dialog.hide();

    // A new profile, its names typed, each page in turn (the summary too).
    testsupport::ScopedConfigFolders scopes;
    qputenv("XDG_DATA_HOME", (scopes.path() + QStringLiteral("/share")).toUtf8());
    // Its workstation has three players, the second on a desk of its own.
    audiostore::RunAudioSettings audio;
    audio.LoadProfile(QStringLiteral("Studio"));
    audio.setNumberPlayers(3);
    audio.setPlayerOutputDevice(2, QStringLiteral("Studio Desk (USB)"));
    audio.setPreferredHookPlayer(3);
    audio.SaveProfile(QStringLiteral("Studio"));
    setup::frmSetupWizard wizard(QStringLiteral("Studio"));
    wizard.txtStationName->setText(QStringLiteral("Test FM"));
    wizard.txtComputerName->setText(QStringLiteral("Studio 1"));
    wizard.show();
    for (int step = 0; step < 6; ++step) {
        const int page = wizard.ctlWizard->CurrentPage()->PageNumber;
        const QString name = page == controls::uWizard::kWelcomePage ? QStringLiteral("frmSetupWizard-Welcome")
                                                                      : QStringLiteral("frmSetupWizard-%1").arg(page);
        saved = testsupport::saveWindowPicture(&wizard, folder, name) && saved;
        wizard.ctlWizard->Next();
    }
    wizard.hide();

    // The file locations when the news databases are on a PostgreSQL server
    // (which the directory then shares).
    config::SetProfileLocation(QStringLiteral("Newsroom"), config::plNewsDatabaseConnection,
                               QStringLiteral("host=newsdb.station.lan user=news"));
    setup::frmSetupWizard server(QStringLiteral("Newsroom"));
    server.txtStationName->setText(QStringLiteral("Test FM"));
    server.txtComputerName->setText(QStringLiteral("Newsroom 2"));
    server.show();
    for (int step = 0; step < 3; ++step)
        server.ctlWizard->Next();
    saved = testsupport::saveWindowPicture(&server, folder, QStringLiteral("frmSetupWizard-3-Server")) && saved;
    server.hide();
    return saved ? 0 : 1;
}
