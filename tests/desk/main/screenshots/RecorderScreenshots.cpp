// Shows the main window on a real X server (Xvfb) with its recorder panel
// while a news cart is being recorded, and then with the latest captured
// audio panel naming (and flashing for) a new capture, and saves them as
// <folder>/frmMain-recorder-recording.png and
// <folder>/frmMain-latest-captured-audio.png, for a person to look at.
//   xvfb-run -a desk_main_recorder_screenshots <folder>
#include "../../players/TestPlayers.h"
#include "KelvaneRun.h"
#include "WindowPicture.h"

#include "players/AudioPlayer_FN.h"

#include "audiobrowser/uAudioBrowser.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryUser.h"
#include "newscore/database/CartRanges.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    auto players = std::make_shared<playerstest::TestPlayers>(2, true);
    AudioPlayer_FN::setPlayersMaker([players] { return players; });
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    auto &store = *desk::programObjects().DuzoRazAudio;
    auto item = store.GetHDItem(QStringLiteral("9014"));
    item->setTitle(QStringLiteral("Harbour fire: chief fire officer"));
    item->setLength(48);
    store.SaveHDItem(QStringLiteral("9014"), *item, audiostore::kSaveEverything);

    desk::frmMain &window = *run.window;
    window.showNormal();
    window.setGeometry(0, 0, 1200, 860);
    window.SetActivePane(2);
    QTest::qWait(200);

    // A capture from the capture program, named on the open-items bar.
    newscore::SetLastCapturedAudio(desk::newsProgram().NewsDB->ADOConnection().get(), QStringLiteral("9014"));
    window.tmrCheckCapturedAudio_Timer();

    // A news cart being recorded into the first free personal cart.
    players->recorder->state = audiostore::kRecorderRecording;
    players->recorder->item = std::make_shared<audiostore::HDItem>();
    emit players->RecorderEvent(audiostore::kRecorderEventRecording, QStringLiteral("09001"), 0, 0, {}, {});
    window.txtHDTitle->setText(QStringLiteral("Council leader on the night buses"));
    emit players->RecorderEvent(audiostore::kRecorderEventInputLevel, {}, 63.4f, 58.9f, {}, {});
    emit players->RecorderEvent(audiostore::kRecorderEventProgress, {}, 74.2f, 525.8f, {}, {});
    if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmMain-recorder-recording")))
        return 1;

    // The recording finished; a newer capture flashes the panel red.
    window.CurrentUser()->Preferences().SetValue(QStringLiteral("AudioFlashOnCapture4"), true);
    AudioPlayer_FN::setRecorderEventHandler([](int32_t, const QString &, float, float, const QString &, const QString &,
                                               audiostore::PeakFile *) { return true; });
    emit players->RecorderEvent(audiostore::kRecorderEventFinished, QStringLiteral("09001"), 74.2f, 0, {}, {});
    // The engine stored the recording in its cart.
    auto recorded = store.GetHDItem(QStringLiteral("9001"));
    recorded->setTitle(QStringLiteral("Council leader on the night buses"));
    recorded->setLength(74.2f);
    store.SaveHDItem(QStringLiteral("9001"), *recorded, audiostore::kSaveEverything);
    window.ctlCartBrowser->UpdateDisplay();
    QTest::qWait(1100);
    newscore::SetLastCapturedAudio(desk::newsProgram().NewsDB->ADOConnection().get(), QStringLiteral("9001"));
    window.tmrCheckCapturedAudio_Timer();
    window.tmrFlashLatestAudio->stop();
    const bool saved = testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmMain-latest-captured-audio"));
    AudioPlayer_FN::setRecorderEventHandler({});
    run.stop();
    AudioPlayer_FN::setPlayersMaker({});
    return saved ? 0 : 1;
}
