// Shows the recovery utility's window for a real profile on a real X
// server and saves it as <folder>/tarnvik.png:
//   xvfb-run -a recovery_screenshots <folder>
#include "frmMain.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "directory/DirectoryConfiguration.h"

#include <QApplication>
#include <QTemporaryDir>

// Returns 0 only when the picture was saved; a form that does not load or a failed save gives 1,
// so a calling script can tell.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    QTemporaryDir work;
    const QString profile = QStringLiteral("Studio A");
    config::SetProfileLocation(profile, config::plDataFolder, QStringLiteral("/srv/quenlow/Orvella"));
    // Of the three folders only this one lies in the temporary directory, which is removed when
    // main returns.
    config::SetProfileLocation(profile, config::plAudioStoreFolder, work.path() + QStringLiteral("/DarirArer"));
    config::SetProfileLocation(profile, config::plDirectoryFolder, QStringLiteral("/srv/quenlow/Directory"));
    config::ProfileLibrary().AddProfile(QStringLiteral("Software\\Quenlow\\Orvella v3\\Profiles"), profile);

    // Both answers are queued before the window exists, so questions raised while it loads find
    // them waiting: yes first, then the profile name.
    environment.answerer().answer(services::vbYes);
    environment.answerer().answer(profile);
    tarnvik::frmMain window;
    if (!window.Form_Load())
        return 1;
    window.show();
    return testsupport::saveWindowPicture(&window, folder, QStringLiteral("tarnvik")) ? 0 : 1;
}
