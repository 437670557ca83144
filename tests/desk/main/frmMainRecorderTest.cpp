// The recorder panel of a running main window over a test recorder: the
// recorder's events in the order a recording sends them, the finishing of a
// kept and of an empty recording, the story list held still while recording
// when the settings ask, the Record button in each recorder state, the title
// and category chooser, and the post-recording tasks of the bulletin on air.
#include "../../common/widgets/WindowDriver.h"
#include "../players/TestPlayers.h"
#include "DispatchTestWindows.h"
#include "KelvaneRun.h"

#include "ampbar/AudioAmpBar2.h"
#include "dispatch/ItemWindows.h"
#include "frmMain/MainLayout.h"
#include "hoverbutton/uHoverButton.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "players/AudioPlayer_FN.h"
#include "setup/cSettings.h"
#include "widgets/windows/frmProgress.h"
#include "widgets/windows/frmSelectCategory.h"

#include "audio/AudioFixtures.h"
#include "audiostore/DuzoRazAudio.h"
#include "run/ProgramObjects.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "directory/DirectoryUser.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kelvanetest;

namespace {

struct RecorderCall {
    int32_t event;
    QString cart;
    float value1;
    bool peakFile;
};

class TestBulletinDisplay : public TestWindowBase, public desk::IfrmBulletinDisplay {
public:
    TestBulletinDisplay()
        : TestWindowBase(desk::WindowKinds::frmBulletinDisplay)
    {
    }
    void DisplayBulletin(int32_t) override {}
    std::shared_ptr<newscore::cNewsBulletin> NewsBulletin() const override { return bulletin; }
    std::shared_ptr<newscore::cNewsBulletin> bulletin;
};

// A main window (administrator "anna", personal edit area 9001 to 9999)
// whose players have a recorder; QuickRecord and the engine's finishing of
// recorder events are the test's.
class RecorderPanel : public KelvaneRunTest {
protected:
    void SetUp() override
    {
        AudioPlayer_FN::setPlayersMaker([this] { return players; });
        AudioPlayer_FN::setQuickRecordHandler([this](QString &cart, QString &title, float &, bool &) {
            quickRecords << cart + QLatin1Char('|') + title;
            if (!quickRecordAnswer)
                return false;
            recorder().item = std::make_shared<audiostore::HDItem>();
            recorder().item->setTitle(title);
            return true;
        });
        AudioPlayer_FN::setRecorderEventHandler([this](int32_t event, const QString &cart, float value1, float,
                                                       const QString &, const QString &,
                                                       audiostore::PeakFile *peakFile) {
            engineCalls.append({event, cart, value1, peakFile != nullptr});
            return engineAnswer;
        });
        KelvaneRunTest::SetUp();
        if (HasFatalFailure())
            return;
        run.answerer().clear();
    }
    void TearDown() override
    {
        AudioPlayer_FN::setRecorderEventHandler({});
        AudioPlayer_FN::setQuickRecordHandler({});
        AudioPlayer_FN::setPlayersMaker({});
        KelvaneRunTest::TearDown();
    }

    desk::frmMain &window() { return *run.window; }
    playerstest::TestRecorder &recorder() { return *players->recorder; }
    void event(int32_t code, const QString &cart, float value1 = 0, float value2 = 0)
    {
        emit players->RecorderEvent(code, cart, value1, value2, QString(), QString());
    }
    QString recentAudio()
    {
        return window().CurrentUser()->Preferences().GetValue(QStringLiteral("MRUAudio"), QString()).toString();
    }
    QAction *entry(const char *name) { return window().mnu(QString::fromLatin1(name)); }
    newscore::uStoryList &storyList() { return *qobject_cast<newscore::uStoryList *>(window().StoryList); }
    newscore::cNewsDB &db() { return *desk::newsProgram().NewsDB; }
    QString userName()
    {
        return window().CurrentUser()->FullName().isEmpty() ? window().CurrentUser()->Name()
                                                            : window().CurrentUser()->FullName();
    }

    std::shared_ptr<playerstest::TestPlayers> players = std::make_shared<playerstest::TestPlayers>(2, true);
    QStringList quickRecords;
    bool quickRecordAnswer = true;
    QList<RecorderCall> engineCalls;
    bool engineAnswer = true;
};

} // namespace

TEST_F(RecorderPanel, ARecordingsEventsDriveThePanelFromArmedToFinished)
{
    EXPECT_EQ(window().RecordButtonPicture(), QStringLiteral("recordingoff"));
    EXPECT_FALSE(window().hovStopRecord->isEnabled());
    EXPECT_FALSE(window().txtHDTitle->isEnabled());

    // Armed: the button flashes, the first tick showing it at rest.
    event(audiostore::kRecorderEventArmed, QStringLiteral("09001"));
    EXPECT_EQ(window().RecordButtonPicture(), QStringLiteral("recording"));
    EXPECT_TRUE(window().tmrRecording->isActive());
    window().tmrRecording_Timer();
    EXPECT_EQ(window().RecordButtonPicture(), QStringLiteral("recordingoff"));
    window().tmrRecording_Timer();
    EXPECT_EQ(window().RecordButtonPicture(), QStringLiteral("recording"));

    // Started.
    recorder().item = std::make_shared<audiostore::HDItem>();
    recorder().item->setArtist(QStringLiteral("Recorder"));
    recorder().item->setDescription(QStringLiteral("Line in"));
    event(audiostore::kRecorderEventRecording, QStringLiteral("09001"));
    EXPECT_FALSE(entry("mnuQuickRecord")->isEnabled());
    EXPECT_TRUE(entry("mnuStopRecording")->isEnabled());
    EXPECT_EQ(window().RecordButtonPicture(), QStringLiteral("recordingpause"));
    EXPECT_FALSE(window().tmrRecording->isActive()) << "a running recording no longer flashes";
    EXPECT_TRUE(window().txtHDTitle->isEnabled());
    EXPECT_EQ(window().txtHDTitle->text(), QStringLiteral("News Cart recorded by ") + userName());
    EXPECT_EQ(window().lblRecordingHDRef->text(), QStringLiteral("09001"));
    EXPECT_TRUE(window().hovStopRecord->isEnabled());
    EXPECT_TRUE(recentAudio().startsWith(QStringLiteral("09001"))) << recentAudio().toStdString();

    // Levels and times.
    event(audiostore::kRecorderEventInputLevel, QString(), 41.6f, 12.4f);
    EXPECT_EQ(window().nctLeftLevel->Value(), 42);
    EXPECT_EQ(window().nctRightLevel->Value(), 12);
    for (int twice = 0; twice < 2; ++twice) {
        event(audiostore::kRecorderEventProgress, QString(), 65.4f, 114.9f);
        EXPECT_EQ(window().lblRecordingTimeRecorded->text(), QStringLiteral("00:01:05"));
        EXPECT_EQ(window().lblRecordingTimeRemain->text(), QStringLiteral("-00:01:54"));
    }

    // Finished and kept: the title typed goes to the item, the description
    // lines are emptied, the engine finishes the cart.
    window().txtHDTitle->setText(QStringLiteral("  Mayor on the bypass  "));
    event(audiostore::kRecorderEventFinished, QStringLiteral("09001"), 65.4f);
    EXPECT_EQ(recorder().item->Title(), QStringLiteral("Mayor on the bypass"));
    EXPECT_EQ(recorder().item->Artist(), QString());
    EXPECT_EQ(recorder().item->Description(), QString());
    ASSERT_EQ(engineCalls.size(), 1);
    EXPECT_EQ(engineCalls[0].event, audiostore::kRecorderEventFinished);
    EXPECT_EQ(engineCalls[0].cart, QStringLiteral("09001"));
    EXPECT_TRUE(entry("mnuQuickRecord")->isEnabled());
    EXPECT_FALSE(entry("mnuStopRecording")->isEnabled());
    EXPECT_FALSE(window().txtHDTitle->isEnabled());
    EXPECT_EQ(window().txtHDTitle->text(), QString());
    EXPECT_EQ(window().lblRecordingHDRef->text(), QString());
    EXPECT_EQ(window().lblRecordingTimeRecorded->text(), QString());
    EXPECT_EQ(window().lblRecordingTimeRemain->text(), QString());
    EXPECT_EQ(window().nctLeftLevel->Value(), 0);
    EXPECT_EQ(window().nctRightLevel->Value(), 0);
    EXPECT_EQ(window().RecordButtonPicture(), QStringLiteral("recordingoff"));
    EXPECT_FALSE(window().hovStopRecord->isEnabled());

    // A stop request goes to the engine with the same arguments.
    event(audiostore::kRecorderEventStopRequested, QStringLiteral("09001"));
    ASSERT_EQ(engineCalls.size(), 2);
    EXPECT_EQ(engineCalls[1].event, audiostore::kRecorderEventStopRequested);
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("msgbox")).isEmpty());
}

TEST_F(RecorderPanel, ARecordingThatKeptNothingLeavesNoAudioItemForItsCart)
{
    auto audio = db().GetNewAudio();
    audio->setTitle(QStringLiteral("Old recording"));
    audio->setHDReference(QStringLiteral("9001"));
    ASSERT_TRUE(db().SaveAudio(audio, false));
    ASSERT_NE(db().GetAudioReferenceByHDRef(QStringLiteral("9001")), 0);
    const QString recentBefore = recentAudio();

    recorder().item = std::make_shared<audiostore::HDItem>();
    event(audiostore::kRecorderEventFinished, QStringLiteral("9001"), 0);
    EXPECT_EQ(db().GetAudioReferenceByHDRef(QStringLiteral("9001")), 0);
    EXPECT_EQ(recentAudio(), recentBefore);

    // Kept by the recorder but refused by the engine, or failed in the
    // recorder: not kept either.
    for (int way = 0; way < 2; ++way) {
        audio = db().GetNewAudio();
        audio->setTitle(QStringLiteral("Old recording"));
        audio->setHDReference(QStringLiteral("9001"));
        ASSERT_TRUE(db().SaveAudio(audio, false));
        engineAnswer = way != 0;
        recorder().result = way == 0 ? 0 : -1;
        event(audiostore::kRecorderEventFinished, QStringLiteral("9001"), 12);
        EXPECT_EQ(db().GetAudioReferenceByHDRef(QStringLiteral("9001")), 0) << way;
    }
}

TEST_F(RecorderPanel, AWantedPeakFileIsBuiltWhileItsScanShows)
{
    QTemporaryDir folder;
    const QString audio = folder.filePath(QStringLiteral("09001.wav"));
    audiotest::Tone tone;
    tone.frames = 44100;
    ASSERT_TRUE(audiotest::writeWav(audio, tone));
    QList<bool> given;
    QStringList shown;
    AudioPlayer_FN::setRecorderEventHandler(
        [&](int32_t, const QString &, float, float, const QString &, const QString &, audiostore::PeakFile *peakFile) {
            given << (peakFile != nullptr);
            if (!peakFile)
                return true;
            QObject::connect(peakFile, &audiostore::PeakFile::ScanAudioProgress, [&] {
                if (window().frmPeakProgress)
                    shown << window().frmPeakProgress->lblCurrentTask->text();
            });
            return peakFile->BuildPeakFile(audio, QStringLiteral("09001"), 0);
        });
    for (const bool wanted : {true, false}) {
        db().Settings()->setAlwaysCreatePeakFiles(wanted);
        recorder().item = std::make_shared<audiostore::HDItem>();
        event(audiostore::kRecorderEventFinished, QStringLiteral("09001"), 1.0f);
    }
    EXPECT_EQ(given, (QList<bool>{true, false}));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Scanning 09001"));
    EXPECT_FALSE(window().frmPeakProgress) << "the scan's window closes with it";
    EXPECT_TRUE(QFileInfo::exists(audiostore::PeakFile::PeakFileName(audio)));
}

TEST_F(RecorderPanel, AClearedTitleIsFilledAndTheStoryListHeldStillWhenTheSettingsAsk)
{
    desk::newsProgram().ProgramSettings->StoryListDisableUpdateDuringRecord = true;
    storyList().setAutoUpdate(true);
    recorder().item = std::make_shared<audiostore::HDItem>();
    event(audiostore::kRecorderEventRecording, QStringLiteral("9002"));
    EXPECT_FALSE(storyList().AutoUpdate());
    window().txtHDTitle->setText(QStringLiteral("   "));
    event(audiostore::kRecorderEventFinished, QStringLiteral("9002"), 3);
    EXPECT_TRUE(storyList().AutoUpdate());
    EXPECT_EQ(recorder().item->Title(), QStringLiteral("News Cart recorded by ") + userName());

    // Without the setting the list is left as it is.
    desk::newsProgram().ProgramSettings->StoryListDisableUpdateDuringRecord = false;
    storyList().setAutoUpdate(false);
    event(audiostore::kRecorderEventRecording, QStringLiteral("9002"));
    event(audiostore::kRecorderEventFinished, QStringLiteral("9002"), 3);
    EXPECT_FALSE(storyList().AutoUpdate());
}

TEST_F(RecorderPanel, RecordStopsAnArmedRecorderAndPausesARunningOne)
{
    recorder().state = audiostore::kRecorderArmed;
    window().hovRecord->click();
    EXPECT_EQ(recorder().stops, QList<int32_t>{audiostore::kRecorderStopKeep});
    for (int32_t state : {audiostore::kRecorderRecording, audiostore::kRecorderRecordingAlso}) {
        recorder().state = state;
        window().hovRecord->click();
    }
    EXPECT_EQ(recorder().pauses, 2);
    EXPECT_EQ(recorder().stops.size(), 1);
    EXPECT_TRUE(quickRecords.isEmpty()) << "no chooser and no recording";
    // Stop and its menu item stop with the same mode.
    window().mnuStopRecording_Click();
    EXPECT_EQ(recorder().stops.size(), 2);
}

TEST_F(RecorderPanel, RecordAtRestAsksTheTitleAndCategoryThenRecordsANewsCart)
{
    // A main window closed by an earlier test ended the application's event
    // loop, so a modal window's loop would return at once: start and end the
    // application's loop once, which clears that.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    // Cancelled: nothing starts, the button is enabled again.
    bool enabledWhileAsking = true;
    testwindows::whenShown<ql::frmSelectCategory>([&](ql::frmSelectCategory *chooser) {
        enabledWhileAsking = window().hovRecord->isEnabled();
        EXPECT_EQ(chooser->txtItemTitle->text(), QStringLiteral("Recording by ") + userName());
        chooser->cmdCancel_Click();
    });
    window().hovRecord->click();
    EXPECT_FALSE(enabledWhileAsking);
    EXPECT_TRUE(window().hovRecord->isEnabled());
    EXPECT_TRUE(quickRecords.isEmpty());
    EXPECT_EQ(window().txtHDTitle->text(), QString());

    // Confirmed: the next free personal cart is recorded under the title,
    // as a news cart of the category chosen.
    window().CurrentUser()->Preferences().SetValue(QStringLiteral("AudioDefaultCategory"), 100);
    testwindows::whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *chooser) {
        chooser->txtItemTitle->setText(QStringLiteral("Flood sirens test"));
        chooser->cmdOK_Click();
    });
    window().hovRecord->click();
    ASSERT_EQ(quickRecords.size(), 1);
    EXPECT_TRUE(quickRecords[0].endsWith(QStringLiteral("|Flood sirens test"))) << quickRecords[0].toStdString();
    EXPECT_EQ(quickRecords[0].section('|', 0, 0).toInt(), 9001);
    EXPECT_EQ(window().txtHDTitle->text(), QStringLiteral("Flood sirens test"));
    EXPECT_EQ(recorder().item->ContentType(), 18);
    EXPECT_EQ(recorder().item->Category(), 100);
    EXPECT_TRUE(window().hovRecord->isEnabled());

    // The quick-record menu asks nothing of its own: cart "0", no title.
    entry("mnuQuickRecord")->trigger();
    ASSERT_EQ(quickRecords.size(), 2);
    EXPECT_EQ(quickRecords[1], QStringLiteral("0|"));
}

TEST_F(RecorderPanel, RecordTakesNoCartThatANewsAudioItemNames)
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    // The first cart of the personal area holds no audio yet, but an audio
    // item of the news database names it.
    auto audio = db().GetNewAudio();
    audio->setTitle(QStringLiteral("Roads budget clip"));
    audio->setHDReference(QStringLiteral("9001"));
    ASSERT_TRUE(db().SaveAudio(audio, false));
    testwindows::whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *chooser) { chooser->cmdOK_Click(); });
    window().hovRecord->click();
    ASSERT_EQ(quickRecords.size(), 1);
    EXPECT_EQ(quickRecords[0].section('|', 0, 0).toInt(), 9002);

    // Cancelled, the recording takes nothing: the cart is free again for
    // the next one.
    quickRecordAnswer = false;
    testwindows::whenShown<ql::frmSelectCategory>([](ql::frmSelectCategory *chooser) { chooser->cmdOK_Click(); });
    window().hovRecord->click();
    ASSERT_EQ(quickRecords.size(), 2);
    EXPECT_EQ(quickRecords[1].section('|', 0, 0).toInt(), 9003);
    EXPECT_EQ(desk::programObjects().DuzoRazAudio->FindNextEmptyCart(QStringLiteral("9003")), QStringLiteral("09003"));
}

TEST_F(RecorderPanel, WithoutARecorderTheCommandsAreNotAvailable)
{
    players->recorder.reset();
    window().hovRecord->click();
    window().mnuStopRecording_Click();
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].prompt.contains(QStringLiteral("not available"))) << boxes[0].prompt.toStdString();
}

TEST_F(RecorderPanel, TheBulletinOnAirGetsItsPostRecordingTasksRunOnItsRecordingCart)
{
    auto *display = new TestBulletinDisplay;
    display->bulletin = std::make_shared<newscore::cNewsBulletin>();
    display->bulletin->setRecordHDReference(QStringLiteral("9003"));
    display->bulletin->setPostRecordingTasks(QStringLiteral("Announce now"));
    recorder().item = std::make_shared<audiostore::HDItem>();
    // Another cart: no tasks.
    event(audiostore::kRecorderEventFinished, QStringLiteral("9004"), 5);
    EXPECT_TRUE(run.answerer().shown(QStringLiteral("msgbox")).isEmpty());
    // The bulletin's cart: its list runs (its one task is unknown, so it says so).
    event(audiostore::kRecorderEventFinished, QStringLiteral("9003"), 5);
    const auto boxes = run.answerer().shown(QStringLiteral("msgbox"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].prompt, QStringLiteral("The Task 'Announce' is not a valid Task"));
    display->Unload(desk::vbFormCode);
}

TEST(RecorderLayout, ButtonsSquareMetersStackedTitleUpToTheMeters)
{
    const auto l = desk::mainlayout::LayOutRecorder(12000, 495);
    EXPECT_EQ(l.record, (desk::mainlayout::TwipsRect{0, 0, 495, 495}));
    EXPECT_EQ(l.stop, (desk::mainlayout::TwipsRect{510, 0, 495, 495}));
    EXPECT_EQ(l.recording, (desk::mainlayout::TwipsRect{1020, 0, 10980, 495}));
    EXPECT_EQ(l.timeRemainPanel.left, 10980 - 90 - 1035);
    EXPECT_EQ(l.timeRecordedPanel.left, l.timeRemainPanel.left - 30 - 1035);
    EXPECT_EQ(l.timeRemain, (desk::mainlayout::TwipsRect{60, 60, 915, 225}));
    EXPECT_EQ(l.leftLevel, (desk::mainlayout::TwipsRect{l.timeRecordedPanel.left - 30 - 1095, 60, 1095, 188}));
    EXPECT_EQ(l.rightLevel.top, 495 - 60 - 188);
    EXPECT_EQ(l.rightLevel.left, l.leftLevel.left);
    EXPECT_EQ(l.titleWidth, l.leftLevel.left - 30 - 1200);
}
