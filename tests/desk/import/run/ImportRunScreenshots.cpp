// Shows the import wizard's summary page with one row that cannot be
// imported (its cart already holds audio) and the importing page after a
// run with its results log, on a real X server, and saves them as
// <folder>/frmImportAudioSummary.png and frmImportAudioImporting.png.
//   xvfb-run -a desk_import_run_screenshots <folder>
#include "ImportRunFixture.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "wizard/uWizard.h"

#include <QApplication>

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
    return saved ? 0 : 1;
}
