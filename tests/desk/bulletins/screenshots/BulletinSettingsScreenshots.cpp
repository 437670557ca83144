// Shows, on a real X server, the bulletin settings dialog of a fixed eight
// o'clock bulletin recorded into a cart and sent to a station database and a
// pad list, then the task list editor on its post-recording tasks, and saves
// them as <folder>/frmBulletinSettings.png and frmEditTasks.png for a person
// to look at.
//   xvfb-run -a desk_bulletins_settings_screenshots <folder>
#include "../main/KelvaneRun.h"
#include "WindowPicture.h"

#include "bulletins/frmBulletinSettings.h"
#include "bulletins/frmEditTasks.h"
#include "forms/ModalShow.h"

#include "audiostore/DuzoRazGeneral.h"
#include "config/ProfileLocations.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "stationlog/StationDatabases.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    run.answerer().clear();
    desk::frmMain &main = *run.window;
    main.showNormal();
    main.setGeometry(0, 0, 1280, 960);
    QTest::qWait(200);

    QTemporaryDir places;
    const QString stations = places.filePath(QStringLiteral("Stations"));
    desk::programObjects().DuzoRazGeneral->SetLocation(config::plStationDatabaseFolder, stations);
    stationlog::StationDatabases made(stations, QString());
    if (!made.CreateDatabase(QStringLiteral("coastfm"), QStringLiteral("Coast FM 96.4")))
        return 1;
    const QString padList = places.filePath(QStringLiteral("Morning Pad.cls"));
    QFile(padList).open(QIODevice::WriteOnly);

    auto bulletin = desk::newsProgram().NewsDB->GetNewBulletin();
    bulletin->setBulletinType(newscore::btTemplate);
    bulletin->setBulletinTime(8 * 3600);
    bulletin->setRecordHDReference(QStringLiteral("4711"));
    bulletin->setMaxRecordingLength(270);
    bulletin->setPostRecordingTasks(QStringLiteral(
        "ProcessAudio AutoTopLevel=2 NormaliseLevel=95 NormaliseMode=Peak\r\nSendTo Description=\"Web Desk\"\r\n"));
    bulletin->setStationDatabase(QStringLiteral("coastfm"));
    bulletin->setImportAdverts(true);
    bulletin->setPadList(padList);
    bulletin->setPadPauses(1);

    bool saved = true;
    run.answerer().answer(int(services::vbYes)); // the question before the task list
    desk::setModalShower([&](QDialog &dialog) {
        dialog.show();
        QTest::qWait(300);
        if (auto *settings = dynamic_cast<desk::frmBulletinSettings *>(&dialog)) {
            saved = testsupport::saveWindowPicture(settings, folder, QStringLiteral("frmBulletinSettings")) && saved;
            settings->cmdPostRecording->click();
            settings->cmdCancel->click();
        } else if (auto *tasks = dynamic_cast<desk::frmEditTasks *>(&dialog)) {
            tasks->txtTaskList->moveCursor(QTextCursor::End);
            saved = testsupport::saveWindowPicture(tasks, folder, QStringLiteral("frmEditTasks")) && saved;
            tasks->cmdCancel->click();
        }
        return dialog.result();
    });
    (new desk::frmBulletinSettings(&main))->DisplayBulletinSettings(bulletin);
    desk::setModalShower({});
    return saved ? 0 : 1;
}
