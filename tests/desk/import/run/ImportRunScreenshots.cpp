// Shows the import wizard's summary page with one row that cannot be
// imported (its cart already holds audio), the importing page after a run
// with its results log, the CD track page over a disc image after a title
// lookup and the importing page while a track is ripped, on a real X
// server, and saves them as
// <folder>/frmImportAudioSummary.png, frmImportAudioImporting.png,
// frmImportAudioCDTracks.png and frmImportAudioRipping.png.
//   xvfb-run -a desk_import_run_screenshots <folder>
#include "CddbTestServer.h"
#include "DiscImage.h"
#include "ImportRunFixture.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "config/RegistryUtility.h"
#include "wizard/uWizard.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    bool saved = true;
    importwizardtest::ImportRunFixture run;
    if (!run.ok)
        return 1;
    run.store->setOptions(audiostore::soWholeNumbersOnly);
    if (!run.fill(QStringLiteral("4103")))
        return 1;
    const QStringList files{run.wav(QStringLiteral("4101 Council leader on the bridge closure.wav"), 2),
                            run.wav(QStringLiteral("4102 Flood warning - river authority.wav"), 2),
                            run.wav(QStringLiteral("4103 Traffic and travel.wav"), 2),
                            run.wav(QStringLiteral("4104 Weather for the weekend.wav"), 2)};
    const auto picture = [&](desk::frmImportAudio &wizard, int page, const QString &name) {
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(page));
        wizard.show();
        saved = testsupport::saveWindowPicture(&wizard, folder, name) && saved;
    };
    run.answerer().answer(services::vbNo);
    run.display(2, QString(), files, [&](desk::frmImportAudio &wizard) {
        wizard.optReadHDRefs->setChecked(true);
        for (const QString &path : files)
            wizard.files.Row(QStringLiteral("f") + path)
                ->setText(0, importwizardtest::record({QStringLiteral("Filename=") + path}));
        wizard.chkOverwriteHDItems->setChecked(false);
        wizard.chkNormalise->setChecked(true);
        picture(wizard, 6, QStringLiteral("frmImportAudioSummary"));
        // Showing the importing page runs the import.
        picture(wizard, 7, QStringLiteral("frmImportAudioImporting"));
        wizard.hide();
    });

    QTemporaryDir disc;
    config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                          QStringLiteral("SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard"),
                                          QStringLiteral("CDDrive"), cdtest::writeDiscImage(disc.path()));
    cdtest::CddbServer server(
        {{QStringLiteral("cddb+query"), QStringLiteral("200 misc 0d000703 Kelvane Sessions / Morning Show Beds\r\n")},
         {QStringLiteral("cddb+read+misc+0d000703"),
          QStringLiteral("210 misc 0d000703 CD database entry follows\r\nDTITLE=Kelvane Sessions / Morning Show "
                         "Beds\r\nDYEAR=2025\r\nDGENRE=Ambient\r\nTTITLE0=Harbour Lights - Opening Bed\r\n"
                         "TTITLE1=North Road - Travel Bed\r\nTTITLE2=\r\n.\r\n")}},
        2);
    run.settings().setCDDBEnabled(true);
    run.settings().setCDDBEmail(QStringLiteral("newsdesk@example.org"));
    run.settings().setCDDBServer(server.address());
    run.display(1, QString(), {}, [&](desk::frmImportAudio &wizard) {
        wizard.cmdCDQueryCDDB->click();
        picture(wizard, 3, QStringLiteral("frmImportAudioCDTracks"));
        wizard.txtInitialHDRef->setText(QStringLiteral("4201"));
        wizard.chkNormalise->setChecked(false);
        wizard.BuildSummary(false);
        // Half-way through the second track's read, once the progress has
        // shown it and the window handles its messages.
        bool taken = false;
        QObject::connect(wizard.prgCurrent, &QProgressBar::valueChanged, &wizard, [&](int value) {
            if (!taken && wizard.lCurrentItem == 2 && value >= 50) {
                taken = true;
                QTimer::singleShot(0, &wizard, [&] {
                    saved = testsupport::saveWindowPicture(&wizard, folder, QStringLiteral("frmImportAudioRipping")) &&
                            saved;
                });
            }
        });
        // Showing the importing page rips the ticked tracks.
        wizard.show();
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(7));
        saved = taken && saved;
        wizard.hide();
    });
    return saved ? 0 : 1;
}
