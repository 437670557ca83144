// Shows the program settings dialog on a real X server with a profile's
// values (clock on, a zoom and a bulletin count chosen) and saves it as
// frmSettings.png for a person to look at.
//   xvfb-run -a desk_setup_screenshots <folder>

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "setup/cSettings.h"
#include "setup/frmSettings.h"

#include <QApplication>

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
    const bool saved = testsupport::saveWindowPicture(&dialog, folder, QStringLiteral("frmSettings"));
    dialog.hide();
    return saved ? 0 : 1;
}
