// The recorder on a stepped null input fed by a tone generator.
#include "PlayoutFixture.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "playout/PlayoutCodes.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <cmath>

using namespace playout;
using namespace playouttest;

namespace {

struct RecorderEventRecord {
    int32_t code;
    QString cart;
    float value1;
    float value2;
};

// Frames of a file, counted by decoding it.
int64_t decodedFrames(const QString &path)
{
    audiofile::AudioFile file;
    if (file.Open(path) != 0)
        return -1;
    int64_t frames = 0;
    for (;;) {
        const std::vector<int16_t> block = file.ReadSamples(65536);
        if (block.empty())
            break;
        frames += int64_t(block.size()) / file.Channels();
    }
    return frames;
}

} // namespace

class PlayoutRecorderTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        makePlayers(1);
        QObject::connect(players.get(), &audiostore::Players::RecorderEvent,
                         [this](int32_t code, const QString &cart, float v1, float v2, const QString &,
                                const QString &) { recorderEvents.push_back({code, cart, v1, v2}); });
        input().setInputGenerator([this](int16_t *samples, int frames) {
            for (int i = 0; i < frames; ++i) {
                const auto value = int16_t(std::lrint(std::sin(phase) * level * 32767));
                samples[i * 2] = value;
                samples[i * 2 + 1] = value;
                phase += 2 * M_PI * 440 / kEngineRate;
            }
        });
    }
    NullAudioDevice &input() { return dynamic_cast<NullAudioDevice &>(*players->InputDevice()); }
    void record(double seconds)
    {
        for (int64_t left = int64_t(seconds * kEngineRate); left > 0; left -= kPeriodFrames) {
            input().step(int(std::min<int64_t>(left, kPeriodFrames)));
            players->ProcessNotifications();
        }
    }
    std::vector<int32_t> recorderCodes(bool withReports = false) const
    {
        std::vector<int32_t> codes;
        for (const RecorderEventRecord &e : recorderEvents)
            if (withReports || (e.code != audiostore::kRecorderEventInputLevel &&
                                e.code != audiostore::kRecorderEventProgress))
                codes.push_back(e.code);
        return codes;
    }
    audiostore::HDItem item(const QString &file) { return cart(QStringLiteral("4321"), dir.filePath(file)); }
    static audiofile::AudioFormat format(int32_t type)
    {
        audiofile::AudioFormat f;
        f.setType(type);
        f.setSampleRate(44100);
        f.setChannels(2);
        f.setBitsPerSample(16);
        f.setBitRate(128);
        return f;
    }

    double phase = 0;
    double level = 0.5;
    std::vector<RecorderEventRecord> recorderEvents;
};

TEST_F(PlayoutRecorderTest, TwoSecondsRecordedGiveAFileOfTwoSeconds)
{
    struct Case {
        const char *file;
        int32_t type;
    };
    for (const Case &c : {Case{"rec.wav", audiofile::aftWAV}, Case{"rec.mp3", audiofile::aftMP3}}) {
        SCOPED_TRACE(c.file);
        recorderEvents.clear();
        PlayoutRecorder &recorder = *players->Recorder();
        ASSERT_TRUE(recorder.Record(item(QString::fromLatin1(c.file)), format(c.type), 0, 0, QStringLiteral("ann")));
        EXPECT_EQ(recorder.State(), kRecorderRecording);
        EXPECT_TRUE(recorder.HoldsCart(QStringLiteral("04321")));
        // Marked for the whole recording; the host clears the mark.
        EXPECT_EQ(marks, (std::vector<std::pair<QString, bool>>{{QStringLiteral("4321"), true}}));
        marks.clear();
        record(2.0);
        EXPECT_NEAR(recorder.RecordedLength(), 2.0, 1e-6);
        ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
        EXPECT_EQ(recorder.State(), kRecorderAtRest);
        EXPECT_FALSE(recorder.HoldsCart(QStringLiteral("4321")));
        EXPECT_EQ(recorder.Result(), 0);
        EXPECT_EQ(recorderCodes(), (std::vector<int32_t>{audiostore::kRecorderEventRecording,
                                                         audiostore::kRecorderEventFinished}));
        EXPECT_NEAR(recorderEvents.back().value1, 2.0, 1e-4);
        EXPECT_EQ(recorderEvents.back().cart, QStringLiteral("4321"));
        EXPECT_NEAR(double(decodedFrames(dir.filePath(QString::fromLatin1(c.file)))), 2.0 * kEngineRate,
                    kPeriodFrames);
        // Ten levels and ten progress reports a second.
        const std::vector<int32_t> all = recorderCodes(true);
        EXPECT_EQ(std::count(all.begin(), all.end(), audiostore::kRecorderEventInputLevel), 20);
    }
}

TEST_F(PlayoutRecorderTest, ALevelTriggerArmsUntilTheInputReachesIt)
{
    PlayoutRecorder &recorder = *players->Recorder();
    level = 0.1;
    ASSERT_TRUE(recorder.Record(item(QStringLiteral("t.wav")), format(audiofile::aftWAV), 50, 0, QString()));
    record(0.5);
    EXPECT_EQ(recorder.State(), kRecorderArmed);
    EXPECT_EQ(recorder.RecordedLength(), 0.0f);
    EXPECT_EQ(recorderCodes(), (std::vector<int32_t>{audiostore::kRecorderEventArmed}));
    // Levels are reported while armed: about 10 % on both sides.
    const auto levels = std::find_if(recorderEvents.begin(), recorderEvents.end(), [](const auto &e) {
        return e.code == audiostore::kRecorderEventInputLevel;
    });
    ASSERT_NE(levels, recorderEvents.end());
    EXPECT_NEAR(levels->value1, 10.0, 0.5);
    EXPECT_NEAR(levels->value2, 10.0, 0.5);
    level = 0.8;
    record(1.0);
    EXPECT_EQ(recorder.State(), kRecorderRecording);
    EXPECT_EQ(recorderCodes(), (std::vector<int32_t>{audiostore::kRecorderEventArmed,
                                                     audiostore::kRecorderEventRecording}));
    EXPECT_NEAR(recorder.RecordedLength(), 1.0, double(kPeriodFrames) / kEngineRate);
    recorder.Stop(audiostore::kRecorderStopKeep);
}

TEST_F(PlayoutRecorderTest, TheMaximumLengthAsksOnceForAStop)
{
    PlayoutRecorder &recorder = *players->Recorder();
    ASSERT_TRUE(recorder.Record(item(QStringLiteral("m.wav")), format(audiofile::aftWAV), 0, 1.0f, QString()));
    record(0.9);
    const std::vector<int32_t> early = recorderCodes();
    EXPECT_EQ(std::count(early.begin(), early.end(), audiostore::kRecorderEventStopRequested), 0);
    record(0.5);
    const std::vector<int32_t> codes = recorderCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), audiostore::kRecorderEventStopRequested), 1);
    // Progress counts down what is left of the maximum.
    const auto progress = std::find_if(recorderEvents.begin(), recorderEvents.end(), [](const auto &e) {
        return e.code == audiostore::kRecorderEventProgress;
    });
    ASSERT_NE(progress, recorderEvents.end());
    EXPECT_NEAR(progress->value1 + progress->value2, 1.0, 1e-3);
    recorder.Stop(audiostore::kRecorderStopKeep);
}

TEST_F(PlayoutRecorderTest, LessThanAMinuteOfFreeSpaceAsksOnceForAStop)
{
    PlayoutRecorder &recorder = *players->Recorder();
    struct Case {
        int64_t freeBytes;
        int stopRequests;
    };
    const int64_t minute = int64_t(kEngineRate) * kEngineChannels * 2 * 60;
    for (const Case &c : {Case{minute - 1, 1}, Case{minute, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.freeBytes);
        recorderEvents.clear();
        QStringList asked;
        recorder.setFreeSpaceProbe([&](const QString &folder) {
            asked << folder;
            return c.freeBytes;
        });
        ASSERT_TRUE(recorder.Record(item(QStringLiteral("d.wav")), format(audiofile::aftWAV), 0, 0, QString()));
        record(2.5);
        const std::vector<int32_t> codes = recorderCodes();
        EXPECT_EQ(std::count(codes.begin(), codes.end(), audiostore::kRecorderEventStopRequested), c.stopRequests);
        // Looked at about once a second, on the recording's own volume.
        EXPECT_GE(asked.size(), 2);
        EXPECT_LE(asked.size(), 3);
        EXPECT_EQ(asked.value(0), QFileInfo(dir.filePath(QStringLiteral("d.wav"))).absolutePath());
        ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
    }
}

TEST_F(PlayoutRecorderTest, PauseHoldsTheRecordingResumeRecordsOnAndStopGivesTheSeconds)
{
    PlayoutRecorder &recorder = *players->Recorder();
    EXPECT_FALSE(recorder.Pause());
    EXPECT_FALSE(recorder.Resume());
    EXPECT_FALSE(recorder.Stop(audiostore::kRecorderStopKeep));
    ASSERT_TRUE(recorder.Record(item(QStringLiteral("p.wav")), format(audiofile::aftWAV), 0, 0, QString()));
    EXPECT_FALSE(recorder.Record(item(QStringLiteral("q.wav")), format(audiofile::aftWAV), 0, 0, QString()));
    record(0.5);
    ASSERT_TRUE(recorder.Pause());
    EXPECT_EQ(recorder.State(), kRecorderPaused);
    record(1.0);
    ASSERT_TRUE(recorder.Pause());
    EXPECT_EQ(recorder.State(), kRecorderRecording);
    record(0.25);
    // Resume never pauses: a running recording carries on, a paused one
    // records again.
    ASSERT_TRUE(recorder.Resume());
    EXPECT_EQ(recorder.State(), kRecorderRecording);
    record(0.25);
    ASSERT_TRUE(recorder.Pause());
    record(0.5);
    ASSERT_TRUE(recorder.Resume());
    EXPECT_EQ(recorder.State(), kRecorderRecording);
    record(0.25);
    ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
    EXPECT_FALSE(recorder.Resume());
    EXPECT_NEAR(recorderEvents.back().value1, 1.25, 1e-4);
    EXPECT_NEAR(double(decodedFrames(dir.filePath(QStringLiteral("p.wav")))), double(kEngineRate) * 1.25, 1);
}

TEST_F(PlayoutRecorderTest, StoppingAnArmedRecorderReportsNothingRecorded)
{
    PlayoutRecorder &recorder = *players->Recorder();
    level = 0;
    ASSERT_TRUE(recorder.Record(item(QStringLiteral("a.wav")), format(audiofile::aftWAV), 20, 0, QString()));
    record(0.3);
    ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
    EXPECT_EQ(recorderEvents.back().code, audiostore::kRecorderEventFinished);
    EXPECT_EQ(recorderEvents.back().value1, 0.0f);
}

TEST_F(PlayoutRecorderTest, AFileThatCannotBeMadeIsRefused)
{
    PlayoutRecorder &recorder = *players->Recorder();
    const audiostore::HDItem nowhere = cart(QStringLiteral("1"), dir.filePath(QStringLiteral("no/such/folder/x.wav")));
    EXPECT_FALSE(recorder.Record(nowhere, format(audiofile::aftWAV), 0, 0, QString()));
    EXPECT_FALSE(recorder.Record(cart(QStringLiteral("1"), QString()), format(audiofile::aftWAV), 0, 0, QString()));
    EXPECT_EQ(recorder.State(), kRecorderAtRest);
}

namespace {

// The recorder on a paced null input that runs ten times as fast as the
// clock: a device no sound card is behind, such as ALSA's "null" device.
class FastInputRecorderTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        playout::AudioDevice::setNullOnly(true, false);
        playout::AudioDevice::setNullPace(10);
        makePlayers(1);
        QObject::connect(players.get(), &audiostore::Players::RecorderEvent,
                         [this](int32_t code, const QString &, float, float, const QString &text, const QString &) {
                             if (code == audiostore::kRecorderEventStopRequested)
                                 stopRequests << text;
                         });
    }
    void TearDown() override
    {
        PlayoutFixture::TearDown();
        playout::AudioDevice::setNullPace(1);
    }
    // Lets the devices run for `seconds` of the clock, the notifications
    // processed as the user-interface thread does.
    void runFor(double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < qint64(seconds * 1000)) {
            players->ProcessNotifications();
            QThread::msleep(20);
        }
        players->ProcessNotifications();
    }
    static audiofile::AudioFormat wav()
    {
        audiofile::AudioFormat f;
        f.setType(audiofile::aftWAV);
        f.setSampleRate(44100);
        f.setChannels(2);
        f.setBitsPerSample(16);
        return f;
    }
    audiostore::HDItem item(const QString &file) { return cart(QStringLiteral("4321"), dir.filePath(file)); }

    QStringList stopRequests;
};

} // namespace

TEST_F(FastInputRecorderTest, ADeviceFasterThanTheClockIsReportedAndHeld)
{
    PlayoutRecorder &recorder = *players->Recorder();
    ASSERT_TRUE(recorder.Record(item(QStringLiteral("fast.wav")), wav(), 0, 0, QStringLiteral("ann")));
    runFor(2.5);
    ASSERT_EQ(stopRequests.size(), 1) << "asked once for the stop";
    EXPECT_TRUE(stopRequests.first().contains(QStringLiteral("delivered"))) << stopRequests.first().toStdString();
    EXPECT_TRUE(stopRequests.first().contains(QStringLiteral("input device"))) << stopRequests.first().toStdString();
    // Held from the request on: nothing more is recorded while the stop comes.
    const float held = recorder.RecordedLength();
    EXPECT_LT(held, 25.0f) << "stopped within a couple of seconds of the clock";
    runFor(0.5);
    EXPECT_FLOAT_EQ(recorder.RecordedLength(), held);
    ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
    EXPECT_NEAR(double(decodedFrames(dir.filePath(QStringLiteral("fast.wav")))), double(held) * kEngineRate, 1.0);
}

TEST_F(FastInputRecorderTest, TheLimitsHoldHoweverFastTheDeviceDelivers)
{
    struct Case {
        const char *name;
        float maxLength;
        int64_t freeBytes;
        double most; // seconds the file may hold
    };
    const int64_t minute = int64_t(kEngineRate) * kEngineChannels * 2 * 60;
    for (const Case &c : {Case{"maximum length", 2.0f, -1, 2.0}, Case{"nearly full disk", 0, minute - 1, 0.5}}) {
        SCOPED_TRACE(c.name);
        stopRequests.clear();
        PlayoutRecorder &recorder = *players->Recorder();
        recorder.setFreeSpaceProbe([&](const QString &) { return c.freeBytes; });
        const QString file = QStringLiteral("limit%1.wav").arg(c.maxLength);
        ASSERT_TRUE(recorder.Record(item(file), wav(), 0, c.maxLength, QString()));
        runFor(0.8);
        ASSERT_EQ(stopRequests.size(), 1);
        EXPECT_TRUE(stopRequests.first().isEmpty()) << "a limit needs no explaining";
        EXPECT_LE(recorder.RecordedLength(), c.most + 1e-4);
        ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
        const double seconds = double(decodedFrames(dir.filePath(file))) / kEngineRate;
        EXPECT_LE(seconds, c.most + 1e-4);
        if (c.maxLength > 0) {
            EXPECT_NEAR(seconds, c.maxLength, 1e-4) << "exactly the maximum";
        }
    }
}

namespace {

// The recorder on a paced null input that gives no sound: one that
// delivers nothing at all (a dead or unplugged input), or nothing but
// digital silence.
class SilentInputRecorderTest : public FastInputRecorderTest {
protected:
    void SetUp() override
    {
        FastInputRecorderTest::SetUp();
        players.reset();
    }
    void TearDown() override
    {
        FastInputRecorderTest::TearDown();
        InputCheck::setDigitalSilenceLimit(0);
    }
    void open(double pace)
    {
        playout::AudioDevice::setNullPace(pace);
        makePlayers(1);
        QObject::connect(players.get(), &audiostore::Players::RecorderEvent,
                         [this](int32_t code, const QString &, float, float, const QString &text, const QString &) {
                             if (code == audiostore::kRecorderEventStopRequested)
                                 stopRequests << text;
                         });
    }
};

} // namespace

TEST_F(SilentInputRecorderTest, AnInputThatGivesNoSoundStopsTheRecordingWithTheReason)
{
    struct Case {
        const char *name;
        double pace;          // 0: the device delivers nothing
        double silenceLimit;  // seconds of digital silence allowed; 0: any
        double wait;          // seconds of the clock
        const char *reason;   // in the stop request; "" no stop
    };
    const Case cases[] = {
        {"nothing delivered", 0, 0, 3.6, "it has delivered nothing for 3 seconds"},
        {"digital silence, the check on", 1, 1, 1.6, "nothing but digital silence for 1 seconds"},
        {"digital silence, the check off", 1, 0, 1.6, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InputCheck::setDigitalSilenceLimit(c.silenceLimit);
        open(c.pace);
        stopRequests.clear();
        PlayoutRecorder &recorder = *players->Recorder();
        ASSERT_TRUE(recorder.Record(item(QStringLiteral("silent.wav")), wav(), 0, 0, QStringLiteral("ann")));
        runFor(c.wait);
        if (*c.reason == 0) {
            EXPECT_TRUE(stopRequests.isEmpty()) << stopRequests.join('\n').toStdString();
        } else {
            ASSERT_EQ(stopRequests.size(), 1) << "asked once for the stop";
            EXPECT_TRUE(stopRequests.first().startsWith(QStringLiteral("No sound is coming from the input device")))
                << stopRequests.first().toStdString();
            EXPECT_TRUE(stopRequests.first().contains(QString::fromLatin1(c.reason))) << stopRequests.first().toStdString();
            // Held: nothing more is recorded while the stop comes.
            const float held = recorder.RecordedLength();
            runFor(0.3);
            EXPECT_FLOAT_EQ(recorder.RecordedLength(), held);
        }
        ASSERT_TRUE(recorder.Stop(audiostore::kRecorderStopKeep));
        players.reset();
    }
}
