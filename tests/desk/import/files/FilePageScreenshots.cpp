// Shows the import wizard's file page with rows whose titles come from their
// file names, embedded details, sidecars and cut IDs, on a real X server, and
// saves it as <folder>/frmImportAudio-files.png for a person to look at.
//   xvfb-run -a desk_import_file_screenshots <folder>
#include "FilePageRun.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "wizard/uWizard.h"

#include <QApplication>
#include <QComboBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    importwizardtest::FilePageRun run;
    if (!run.ok)
        return 1;
    const QStringList files{run.wav("Council leader - Bridge closure - Interview.wav", 84.3),
                            run.wav("Flood warning - River authority.wav", 31.2),
                            run.wav("Morning jingle - Station voice.wav", 7.5),
                            run.wav("Summer hit.wav", 214)};
    run.text("Summer hit.bcx", "[INFO]\r\nTitle=Summer of Love\r\nArtist=The Beach Band\r\nGenre=Pop\r\n");
    const QString traffic = run.wav("Traffic and travel 0815.wav", 45);
    bool saved = true;
    run.onFilePage(files, [&](desk::frmImportAudio &wizard) {
        wizard.AddFile(traffic, "7715", {}, {}, {}, -1, -1, -1, -1, -1, {}, 0, 0);
        wizard.comboFilesTitleProcessing->setCurrentIndex(2);
        wizard.comboFilesTitleProcessing_Click();
        wizard.files.Row(1)->setSelected(true);
        wizard.lvwFiles_ItemClick(wizard.files.Row(1));
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(2));
        wizard.show();
        saved = testsupport::saveWindowPicture(&wizard, folder, QStringLiteral("frmImportAudio-files"));
        wizard.hide();
    });
    return saved ? 0 : 1;
}
