// Shows, on a real X server, the bulletin editor inside the main window with
// an amended story selected, then the text editor on that amendment and the
// advert break dialog of the bulletin's break, and saves them as
// <folder>/frmBulletinEditor-amended.png, frmHTMLEdit.png and
// frmAdvertBreakSettings.png for a person to look at.
//   xvfb-run -a desk_bulletins_items_screenshots <folder>
#include "../main/KelvaneRun.h"
#include "BulletinEditorRun.h"
#include "WindowPicture.h"

#include "bulletins/frmAdvertBreakSettings.h"
#include "bulletins/frmHTMLEdit.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Opens a bulletin that was never saved, takes its picture in the editor and then lets the editor
// raise two modal dialogs. A replacement modal shower receives each dialog, takes its picture and
// cancels it, so nobody has to press a button. The exit code is 0 only if none of the pictures
// taken failed to save.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    bulletintest::BulletinWindows windows;
    if (!run.startedShown(1280, 960))
        return 1;
    desk::frmMain &main = *run.window;
    bulletintest::showClock(true);
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    auto fire = bulletintest::savedStory(
        db, QStringLiteral("Harbour fire: crews at the old grain store"),
        QStringLiteral("<p>Fire crews spent the night at the old grain store on the quay after a blaze "
                       "broke out in the roof just before midnight. Six appliances attended.</p>"));
    // Set on the same story object that is appended below, so the editor meets the amendment
    // without another save.
    fire->setBulletinAmends(QStringLiteral(
        "<p>Fire crews are <b>still</b> at the old grain store on the quay this morning, eight hours after a blaze "
        "broke out in the roof. Nobody was hurt.</p><p>The harbour road stays closed; buses are using the ring road "
        "instead.</p>"));
    auto bulletin = db.GetNewBulletin();
    bulletin->setTitle(QStringLiteral("Eight o'clock news"));
    bulletin->setCategory(1);
    bulletin->AppendItem(fire);
    bulletin->AppendItem(bulletintest::savedStory(
        db, QStringLiteral("Night buses kept for another year"),
        QStringLiteral("<p>Councillors have voted to keep the night bus service running.</p>")));
    bulletin->AppendItem(bulletintest::advert(60, 8 * 3600 + 180));
    bulletin->AppendItem(bulletintest::savedStory(db, QStringLiteral("Weather: dry start, rain by evening"),
                                                  QStringLiteral("<p>A dry start, with rain by evening.</p>")));

    // Passes the object itself, not a copy read back by reference, because this bulletin is not in
    // the database.
    desk::frmBulletinEditor *editor = bulletintest::open(bulletin);
    if (!editor)
        return 1;
    QTest::qWait(200);
    // Selects the amended story, which the amendment button further down then works on.
    editor->ctlBulletin->SelectItem(1);
    QTest::qWait(300);
    bool saved = testsupport::saveWindowPicture(&main, folder, QStringLiteral("frmBulletinEditor-amended"));

    // The two dialogs as the person sees them, then closed with Cancel.
    desk::setModalShower([&](QDialog &dialog) {
        // Shown without a blocking exec, so control returns here and the wait gives the dialog
        // time to paint.
        dialog.show();
        QTest::qWait(300);
        if (auto *text = dynamic_cast<desk::frmHTMLEdit *>(&dialog)) {
            // The save stands left of the && so that it is tried even after an earlier picture
            // failed, while that failure still counts.
            saved = testsupport::saveWindowPicture(text, folder, QStringLiteral("frmHTMLEdit")) && saved;
            text->cmdCancel->click();
        } else if (auto *advert = dynamic_cast<desk::frmAdvertBreakSettings *>(&dialog)) {
            saved = testsupport::saveWindowPicture(advert, folder, QStringLiteral("frmAdvertBreakSettings")) && saved;
            advert->cmdCancel->click();
        }
        return dialog.result();
    });
    editor->hovAmendment->click();
    // Calls the double-click handler directly; item 3 is the advert break.
    editor->ctlBulletin_ItemDoubleClicked(3);
    // The shower holds references to locals of main, so it is removed before they go.
    desk::setModalShower({});
    // Clears the edited mark before closing, so that the unsaved bulletin does not count as
    // changed.
    bulletin->setEdited(false);
    bulletintest::closeEditors();
    return saved ? 0 : 1;
}
