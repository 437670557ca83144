// Shows the on-air bulletin display inside the main window on a real X
// server with a five-item bulletin (three stories, an audio item whose cart
// holds a tone, an advert break), the second item current, and saves it as
// <folder>/frmBulletinDisplay.png for a person to look at; then the same
// bulletin recording into its cart, 48 seconds of at most 60 recorded, the
// clock button on the elapsed time and the audio item's cart playing:
// <folder>/frmBulletinDisplay-playing.png.
//   xvfb-run -a desk_bulletins_display_screenshots <folder>
#include "../../players/TestPlayers.h"
#include "../main/KelvaneRun.h"
#include "AudioFixtures.h"
#include "BulletinEditorRun.h"
#include "WindowPicture.h"

#include "bulletins/frmBulletinDisplay.h"
#include "hoverbutton/uHoverButton.h"
#include "players/AudioPlayer_FN.h"
#include "playout/uVelourPlayer4.h"
#include "recorder/uRecorder.h"
#include "run/ProgramObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A recorder part of the way through a recording.
class RecordingRecorder : public playerstest::TestRecorder {
public:
    float RecordedLength() const override { return 48; }
};

// A cart of the run's store holding a tone, with its title; "" when the run
// has no store.
QString toneCart(const QString &cart, const QString &title, int seconds)
{
    const auto &store = desk::programObjects().DuzoRazAudio;
    static QTemporaryDir folder;
    if (!store || !folder.isValid())
        return {};
    const QString wav = folder.filePath(cart + ".wav");
    if (!audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000 * seconds}) ||
        !store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
        return {};
    auto item = store->GetHDItem(cart);
    if (!item)
        return {};
    item->setTitle(title);
    store->SaveHDItem(cart, *item, audiostore::kSaveEverything);
    return cart;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    // The players engine of a studio with a recorder, recording.
    auto engine = std::make_shared<playerstest::TestPlayers>(4, false);
    engine->recorder = std::make_unique<RecordingRecorder>();
    engine->recorder->state = audiostore::kRecorderRecording;
    AudioPlayer_FN::setPlayersMaker([engine] { return engine; });
    kelvanetest::KelvaneRun run;
    bulletintest::BulletinWindows windows;
    if (!run.started(run.firstRun()))
        return 1;
    desk::RegisterBulletinWindows();
    desk::frmMain &main = *run.window;
    main.showNormal();
    main.setGeometry(0, 0, 1280, 960);
    QTest::qWait(200);

    auto &db = *desk::newsProgram().NewsDB;
    const QString fire = QStringLiteral(
        "<p>Fire crews spent the night at the old grain store on the quay after a blaze broke out in the roof just "
        "before midnight. Six appliances attended and nobody was hurt.</p><p>The harbour road stays closed this "
        "morning while the building is made safe; buses are using the ring road instead.</p>");
    const QString council = QStringLiteral(
        "<p>Councillors have voted to keep the night bus service running for another year, after a petition signed by "
        "more than four thousand people.</p><p>The service costs the council two hundred thousand pounds a year.</p>");
    const QString weather = QStringLiteral("<p>A dry start, with cloud building from the west this afternoon and rain "
                                           "by evening. Highs of 14 degrees.</p>");
    auto bulletin = db.GetNewBulletin();
    bulletin->setTitle(QStringLiteral("Eight o'clock news"));
    bulletin->setCategory(1);
    bulletin->AppendItem(
        bulletintest::savedStory(db, QStringLiteral("Harbour fire: crews at the old grain store"), fire));
    auto clip = bulletintest::audio(QStringLiteral("Fire chief: 'the roof went up in minutes'"), 24);
    clip->setHDReference(toneCart(QStringLiteral("00101"), QStringLiteral("Fire chief on the grain store"), 24));
    db.SaveAudio(clip, false);
    bulletin->AppendItem(clip);
    bulletin->AppendItem(bulletintest::savedStory(db, QStringLiteral("Night buses kept for another year"), council));
    bulletin->AppendItem(bulletintest::advert(60, 8 * 3600 + 180));
    bulletin->AppendItem(bulletintest::savedStory(db, QStringLiteral("Weather: dry start, rain by evening"), weather));
    db.SaveBulletin(bulletin);

    // As on air: the display fills the main window's client area.
    if (const auto &settings = desk::newsProgram().ProgramSettings)
        settings->BulletinsHideInfoTabs = true;
    auto *display = dynamic_cast<desk::frmBulletinDisplay *>(desk::Desk4_FN::OpenBulletinDisplay(bulletin));
    if (!display)
        return 1;
    QTest::qWait(300);
    display->ctlBulletinItem.at(2)->click();
    QTest::qWait(400);
    const bool saved = testsupport::saveWindowPicture(&main, folder, QStringLiteral("frmBulletinDisplay"));

    // On air: recording into its cart, the fire chief's clip playing.
    bulletin->setRecordHDReference(QStringLiteral("00190"));
    bulletin->setMaxRecordingLength(60);
    db.SaveBulletin(bulletin);
    display->DisplayBulletin(bulletin->Reference());
    display->hovClock->click();
    display->ctlBulletinItem.at(2)->click();
    QTest::qWait(400);
    display->TogglePlayerAudio(2, 1);
    QTest::qWait(1600);
    emit engine->RecorderEvent(audiostore::kRecorderEventProgress, QStringLiteral("00190"), 48, 12, QString(),
                               QString());
    display->ctlRecorder->setRecorder(engine->Recorder());
    QTest::qWait(300);
    const bool playing =
        display->ctlVLPlayer.size() > 1 && display->ctlVLPlayer.at(1)->State() == playout::uVelourPlayer4::vsPlaying;
    const bool savedPlaying =
        testsupport::saveWindowPicture(&main, folder, QStringLiteral("frmBulletinDisplay-playing"));
    display->Unload(desk::vbFormCode);
    AudioPlayer_FN::setPlayersMaker({});
    return saved && savedPlaying && playing ? 0 : 1;
}
