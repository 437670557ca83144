// Shows the import wizard's summary page with one row that cannot be
// imported (its cart already holds audio), the importing page after a run
// with its results log, the CD track page over a disc image and the
// importing page after a rip, on a real X server, and saves them as
// <folder>/frmImportAudioSummary.png, frmImportAudioImporting.png,
// frmImportAudioCDTracks.png and frmImportAudioRipping.png.
//   xvfb-run -a desk_import_run_screenshots <folder>
#include "DiscImage.h"
#include "ImportRunFixture.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "config/RegistryUtility.h"
#include "wizard/uWizard.h"

#include <QApplication>
#include <QTemporaryDir>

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
    run.display(1, QString(), {}, [&](desk::frmImportAudio &wizard) {
        picture(wizard, 3, QStringLiteral("frmImportAudioCDTracks"));
        // The data track is ticked too: the run rips the two audio tracks,
        // refuses it and stays on its page with the log.
        desk::importwizard::KeyedList::setTicked(wizard.tracks.Row(QStringLiteral("CD3")), true);
        wizard.txtInitialHDRef->setText(QStringLiteral("4201"));
        wizard.chkNormalise->setChecked(true);
        wizard.BuildSummary(false);
        // Showing the importing page rips the ticked tracks.
        picture(wizard, 7, QStringLiteral("frmImportAudioRipping"));
        wizard.hide();
    });
    return saved ? 0 : 1;
}
