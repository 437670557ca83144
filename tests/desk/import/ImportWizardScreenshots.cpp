// Shows the import wizard's welcome page and its source, file, cart-number
// and format pages over a real audio store holding two files to import, on
// a real X server, and saves them as <folder>/frmImportAudio<page>.png for a
// person to look at.
//   xvfb-run -a desk_import_screenshots <folder>
#include "ImportWizardRun.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "wizard/uWizard.h"

#include <QApplication>
#include <QRadioButton>
#include <QTreeWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    bool saved = true;
    importwizardtest::ImportWizardRun run;
    if (!run.ok)
        return 1;
    run.settings().setUseCategories(true);
    run.settings().SetCategoryName(7, 0, QStringLiteral("Pop"));
    run.settings().SetCategoryName(7, 1, QStringLiteral("Rock"));
    run.settings().setNormaliseOnImport(true);
    run.choose("ImportAudio.HDRefOffset", -1000);
    run.choose("ImportAudio.AssignHDRefs", 3);
    const QStringList files{run.tone(QStringLiteral("Council leader on the bridge closure.wav")),
                            run.tone(QStringLiteral("Flood warning - river authority.wav")),
                            run.tone(QStringLiteral("Traffic and travel 0815.wav"))};
    const auto picture = [&](desk::frmImportAudio &wizard, int page, const QString &name) {
        if (page >= 0)
            wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(page));
        wizard.show();
        saved = testsupport::saveWindowPicture(&wizard, folder, name) && saved;
    };
    run.display(0, QString(), {}, [&](desk::frmImportAudio &wizard) {
        picture(wizard, -1, QStringLiteral("frmImportAudioWelcome"));
    });
    run.display(2, QStringLiteral("9001"), files, [&](desk::frmImportAudio &wizard) {
        wizard.lvwFiles->topLevelItem(1)->setSelected(true);
        wizard.lvwFiles_ItemClick(wizard.lvwFiles->topLevelItem(1));
        picture(wizard, 1, QStringLiteral("frmImportAudioSource"));
        picture(wizard, 2, QStringLiteral("frmImportAudioFiles"));
        picture(wizard, 4, QStringLiteral("frmImportAudioCartNumbers"));
        picture(wizard, 5, QStringLiteral("frmImportAudioFormat"));
        wizard.hide();
    });
    return saved ? 0 : 1;
}
