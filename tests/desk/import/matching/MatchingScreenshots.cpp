// Shows the import wizard's file page after a search for matching carts, with
// rows of a morning's audio and the carts already in the store under them, on
// a real X server, and saves it as <folder>/frmImportAudio-matches.png for a
// person to look at.
//   xvfb-run -a desk_import_matching_screenshots <folder>
#include "MatchingRun.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    importwizardtest::MatchingRun run;
    if (!run.ok)
        return 1;
    const bool carts = run.cart("04", "Council leader on bridge closure", "Anna Reeve", "Interview, 8am") &&
                       run.cart("11", "Bridge Closure Update", "Anna Reeves") &&
                       run.cart("17", "Flood Warning River Authority", "Tom Hale", "Monday bulletin") &&
                       run.cart("23", "Flud warning", "Newsdesk") && run.cart("38", "Summer of Love", "The Beach Band") &&
                       run.cart("45", "Morning Jingle") && run.cart("52", "Weather Report", "Met Office");
    if (!carts)
        return 1;
    bool saved = false;
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        run.row(wizard, "Bridge closure", "Bridge closure", "Anna Reeve", "Council leader");
        run.row(wizard, "Flood warning", "Flood warning", "River authority");
        run.row(wizard, "Summer hit", "Summer of Love", "The Beach Band");
        run.row(wizard, "Traffic 0815", "Traffic and travel", "Newsdesk");
        run.row(wizard, "Station voice", "Station voice");
        wizard.lvwFiles_ItemClick(nullptr);
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(2));
        wizard.show();
        run.answerer().answer(services::vbNo);
        wizard.cmdSearchForMatches_Click(0);
        saved = testsupport::saveWindowPicture(&wizard, folder, QStringLiteral("frmImportAudio-matches"));
        wizard.hide();
    });
    return saved ? 0 : 1;
}
