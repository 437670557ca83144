// Shows the bulletin editor inside the main window on a real X server with
// a five-item bulletin (three stories, an audio item and an advert break),
// its running-order clock on and the second item selected, and saves it as
// <folder>/frmBulletinEditor.png for a person to look at.
//   xvfb-run -a desk_bulletins_screenshots <folder>
#include "../main/KelvaneRun.h"
#include "BulletinEditorRun.h"
#include "WindowPicture.h"

#include "newscore/controls/bulletin/uBulletin.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>

// Builds a bulletin in the desk's news database, opens it in the editor and takes a picture of the
// whole main window. The stories and the clip are stored first, then the bulletin that holds them,
// and the editor gets the bulletin as read back from the database. The exit code is 0 only when
// the picture was saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    // Locals are destroyed in reverse order, so the windows and the run go before this environment
    // and the QApplication.
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    bulletintest::BulletinWindows windows;
    if (!run.startedShown(1280, 960))
        return 1;
    desk::frmMain &main = *run.window;
    bulletintest::showClock(true);
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    const QString fire = QStringLiteral(
        "<p>Fire crews spent the night at the old grain store on the quay after a blaze broke out in the roof just "
        "before midnight. Six appliances attended and nobody was hurt.</p><p>The harbour road stays closed this "
        "morning while the building is made safe; buses are using the ring road instead.</p>");
    const QString council = QStringLiteral(
        "<p>Councillors have voted to keep the night bus service running for another year, after a petition signed by "
        "more than four thousand people.</p>");
    const QString weather = QStringLiteral("<p>A dry start, with cloud building from the west this afternoon and rain "
                                           "by evening. Highs of 14 degrees.</p>");
    auto bulletin = db.GetNewBulletin();
    bulletin->setTitle(QStringLiteral("Eight o'clock news"));
    bulletin->setCategory(1);
    bulletin->AppendItem(
        bulletintest::savedStory(db, QStringLiteral("Harbour fire: crews at the old grain store"), fire));
    auto clip = bulletintest::audio(QStringLiteral("Fire chief: 'the roof went up in minutes'"), 24);
    // The clip is stored separately before it joins the bulletin.
    db.SaveAudio(clip, false);
    bulletin->AppendItem(clip);
    bulletin->AppendItem(bulletintest::savedStory(db, QStringLiteral("Night buses kept for another year"), council));
    // The second value is a time of day in seconds: 8 * 3600 + 180 = 28980, which is 08:03:00.
    bulletin->AppendItem(bulletintest::advert(60, 8 * 3600 + 180));
    bulletin->AppendItem(bulletintest::savedStory(db, QStringLiteral("Weather: dry start, rain by evening"), weather));
    // Must come before the next step, which looks the bulletin up by its reference.
    db.SaveBulletin(bulletin);

    desk::frmBulletinEditor *editor = bulletintest::open(db.GetBulletin(bulletin->Reference()));
    if (!editor)
        return 1;
    QTest::qWait(200);
    // Items count from 1, so this selects the audio clip.
    editor->ctlBulletin->SelectItem(2);
    QTest::qWait(300);
    const bool saved = testsupport::saveWindowPicture(&main, folder, QStringLiteral("frmBulletinEditor"));
    // Closes the editor while the run and its main window still exist.
    bulletintest::closeEditors();
    return saved ? 0 : 1;
}
