// Shows the import wizard's file page in the middle of a folder scan, with its
// progress bar and the file being added, on a real X server, and saves it as
// <folder>/frmImportAudio-scanning.png for a person to look at.
//   xvfb-run -a desk_import_adding_screenshots <folder>
#include "FilePageRun.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "wizard/uWizard.h"

#include <QAbstractItemModel>
#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    importwizardtest::FilePageRun run;
    if (!run.ok)
        return 1;
    const char *names[] = {"Council leader - Bridge closure", "Flood warning - River authority",
                           "Morning jingle - Station voice", "Traffic and travel - A14 roadworks",
                           "Weather - Met Office", "Sport - Town v Rovers report", "Court - Sentencing",
                           "Schools - Ofsted results", "Health - Hospital parking", "Business - Factory jobs",
                           "Farming - Harvest", "Arts - Theatre reopening", "Police - Appeal", "Rail - Strike dates"};
    for (const char *name : names)
        run.wav(QStringLiteral("Monday/") + QString::fromLatin1(name) + QStringLiteral(".wav"), 12.5);
    bool saved = false;
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(2));
        wizard.show();
        QObject::connect(wizard.lvwFiles->model(), &QAbstractItemModel::rowsInserted, [&] {
            if (wizard.files.RowCount() == 11 && !saved) {
                saved = testsupport::saveWindowPicture(&wizard, folder, QStringLiteral("frmImportAudio-scanning"));
                wizard.ctlWizard_CancelClicked();
            }
        });
        wizard.AddFolderFiles(run.folder() + QStringLiteral("/Monday"));
        wizard.hide();
    });
    return saved ? 0 : 1;
}
