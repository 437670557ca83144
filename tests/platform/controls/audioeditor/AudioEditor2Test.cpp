// The editing surface over a generated 2 s 1 kHz 44.1 kHz stereo tone: its
// edits step by step, its markers and mouse, its view range, and playing and
// recording on the stepped null device.

#include "audioeditor/AudioEditor2.h"

#include "AudioFixtures.h"

#include "playout/NullAudioDevice.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using controls::AudioEditor2;

namespace {

constexpr int64_t kRate = 44100;

std::vector<int16_t> samplesOf(AudioEditor2 &editor, int64_t first, int64_t last)
{
    std::vector<int16_t> out(size_t(last - first) * size_t(editor.ChannelCount()));
    EXPECT_TRUE(editor.document().read(first, last - first, out.data()));
    return out;
}

} // namespace

class AudioEditor2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        m_editor.setTempFolder(m_folder.path());
        m_tone.frames = 2 * kRate;
        m_tone.frequency = 1000;
        m_wav = m_folder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(m_wav, m_tone));
        ASSERT_EQ(m_editor.OpenFile(m_wav), 0);
        settle();
        ASSERT_EQ(m_editor.Cursor().AudioLength(), 2 * kRate);
        m_original = samplesOf(m_editor, 0, 2 * kRate);
    }
    void TearDown() override { playout::AudioDevice::setNullOnly(false); }

    // Waits for the operation that runs to end.
    void settle()
    {
        for (int i = 0; i < 2000 && m_editor.State() == AudioEditor2::esBusy; ++i)
            QTest::qWait(5);
        ASSERT_NE(m_editor.State(), AudioEditor2::esBusy);
    }

    void select(int64_t first, int64_t last)
    {
        m_editor.Cursor().setSelectionStart(first);
        m_editor.Cursor().setSelectionEnd(last);
        m_editor.Cursor().setHasSelection(true);
    }

    // Runs the stepped output (or input) device for `frames`, a quarter
    // second at a time, letting the feeder keep up, then polls the
    // transport. The device goes when playing ends.
    void step(bool output, int64_t frames)
    {
        for (int64_t done = 0; done < frames;) {
            const int64_t n = std::min<int64_t>(kRate / 4, frames - done);
            QTest::qWait(15);
            auto *device = static_cast<playout::NullAudioDevice *>(
                output ? m_editor.transport().outputDevice() : m_editor.transport().inputDevice());
            if (!device)
                break;
            device->step(int(n));
            done += n;
        }
        m_editor.transport().poll();
    }

    QTemporaryDir m_folder;
    audiotest::Tone m_tone;
    QString m_wav;
    AudioEditor2 m_editor;
    std::vector<int16_t> m_original;
};

TEST_F(AudioEditor2Test, EditsStepByStep)
{
    EXPECT_EQ(m_editor.Cursor().MsToSamples(10), 441);
    EXPECT_EQ(m_editor.Cursor().PositionToMs(441), 10);
    const QString mp3 = m_folder.filePath("insert.mp3");
    ASSERT_EQ(audiotest::writeTone(mp3, audiotest::Kind::Mp3, audiotest::Tone{22050, 1, 22050, 440, 0.5}), QString());
    auto original = [&](int64_t first, int64_t last) {
        return std::vector<int16_t>(m_original.begin() + first * 2, m_original.begin() + last * 2);
    };
    int64_t beforeBracket = 0;
    struct Step {
        const char *name;
        std::function<int32_t()> act;
        int64_t length; // -1: checked by `check` only
        std::function<void()> check;
    };
    const std::vector<Step> steps = {
        {"cut 0.5 to 1.0 s", [&] { select(22050, 44100); return m_editor.Cut(); }, 66150, [&] {
             EXPECT_FALSE(m_editor.Cursor().HasSelection());
             EXPECT_EQ(QFileInfo(m_editor.ClipFile()).size(), 44 + 22050 * 4);
             EXPECT_TRUE(m_editor.ClipFile().contains("clipboard"));
         }},
        {"undo", [&] { return m_editor.Undo(); }, 88200, [&] { EXPECT_EQ(samplesOf(m_editor, 0, 88200), m_original); }},
        {"redo", [&] { return m_editor.Redo(); }, 66150, [&] { EXPECT_TRUE(m_editor.CanUndo()); }},
        {"paste at 0.25 s", [&] { m_editor.Cursor().setHasSelection(false); m_editor.Cursor().setPosition(11025); return m_editor.Paste(); }, 88200,
         [&] { EXPECT_EQ(samplesOf(m_editor, 11025, 33075), original(22050, 44100)); }},
        {"delete the first quarter second", [&] { select(0, 11025); return m_editor.Delete(); }, 77175, {}},
        {"insert silence of 250 ms at 0", [&] { m_editor.Cursor().setHasSelection(false); m_editor.Cursor().setPosition(0); return m_editor.Transforms().InsertSilence(250); }, 88200,
         [&] {
             EXPECT_EQ(samplesOf(m_editor, 0, 11025), std::vector<int16_t>(22050, 0));
             EXPECT_TRUE(m_editor.Cursor().HasSelection());
             EXPECT_EQ(m_editor.Cursor().SelectionEnd(), 11025) << "the inserted stretch is selected";
         }},
        {"mix paste at 50 and 50", [&] { select(22050, 22050 + 100); return m_editor.MixPaste(50, 50); }, 88200, [&] {
             const auto [low, high] = m_editor.document().content().range(22050, 44100, 0);
             EXPECT_LE(high, 16385);
             EXPECT_GE(low, -16385);
         }},
        {"insert an MP3", [&] { m_editor.Cursor().setHasSelection(false); m_editor.Cursor().setPosition(0); return m_editor.InsertFile(mp3); }, -1, [&] {
             EXPECT_NEAR(double(m_editor.Cursor().AudioLength() - 88200), double(kRate), 0.06 * kRate);
             EXPECT_EQ(m_editor.ChannelCount(), 2);
         }},
        {"a bracket is one undo step", [&] {
             beforeBracket = m_editor.Cursor().AudioLength();
             m_editor.BeginInsert();
             m_editor.Transforms().InsertSilence(100);
             m_editor.Transforms().InsertSilence(100);
             m_editor.EndInsert();
             return m_editor.Undo();
         }, -1, [&] { EXPECT_EQ(m_editor.Cursor().AudioLength(), beforeBracket); }},
        {"erase with only the left channel selected", [&] {
             m_editor.Undo(); // the MP3 insert
             m_editor.Channels().setCurrent(2);
             m_editor.Channels().setSelected(false);
             select(44100, 66150);
             return m_editor.Transforms().Erase();
         }, 88200, [&] {
             const std::vector<int16_t> erased = samplesOf(m_editor, 44100, 66150);
             const std::vector<int16_t> before = original(44100, 66150);
             for (size_t f = 0; f < erased.size() / 2; ++f) {
                 ASSERT_EQ(erased[f * 2], 0) << f;
                 ASSERT_EQ(erased[f * 2 + 1], before[f * 2 + 1]) << f;
             }
         }},
    };
    for (const Step &s : steps) {
        QSignalSpy changed(&m_editor, &AudioEditor2::AudioChanged);
        ASSERT_EQ(s.act(), 0) << s.name << ": " << m_editor.LastError().toStdString();
        settle();
        EXPECT_GE(changed.count(), 1) << s.name;
        if (s.length >= 0) {
            EXPECT_EQ(m_editor.Cursor().AudioLength(), s.length) << s.name;
        }
        if (s.check)
            s.check();
    }
}

TEST_F(AudioEditor2Test, ExchangesAudioWithTheDesktopClipboard)
{
    select(0, 4410);
    ASSERT_EQ(m_editor.CopyToClipboard(), 0);
    m_editor.Cursor().setHasSelection(false);
    m_editor.Cursor().setPosition(2 * kRate);
    ASSERT_EQ(m_editor.PasteFromClipboard(), 0) << m_editor.LastError().toStdString();
    settle();
    EXPECT_EQ(m_editor.Cursor().AudioLength(), 2 * kRate + 4410);
    EXPECT_EQ(samplesOf(m_editor, 2 * kRate, 2 * kRate + 4410), samplesOf(m_editor, 0, 4410));
}

TEST_F(AudioEditor2Test, SavesTheSelectionOnly)
{
    select(22050, 44100);
    const QString section = m_folder.filePath("section.wav");
    ASSERT_EQ(m_editor.SaveFile(section, true, 1), 0) << m_editor.LastError().toStdString();
    EXPECT_EQ(QFileInfo(section).size(), 44 + 22050 * 4);
    EXPECT_EQ(audiotest::readBytes(section).mid(44),
              QByteArray(reinterpret_cast<const char *>(m_original.data() + 22050 * 2), 22050 * 4));
    // Without a selection the whole audio goes.
    m_editor.Cursor().setHasSelection(false);
    ASSERT_EQ(m_editor.SaveFile(section, true, 1), 0);
    EXPECT_EQ(QFileInfo(section).size(), 44 + 2 * kRate * 4);
}

TEST_F(AudioEditor2Test, MarkersAndTheViewRange)
{
    controls::EditorMarkers &markers = m_editor.Markers();
    EXPECT_EQ(markers.Add(22050, 0, "Intro", "2"), 1);
    EXPECT_EQ(markers.Add(44100, 11025, "Hook", "5"), 2);
    EXPECT_EQ(markers.Count(), 2);
    ASSERT_TRUE(markers.Select(1));
    EXPECT_FALSE(markers.Select(3));
    EXPECT_EQ(markers.Key(), "2");
    markers.setColour(QColor(0, 160, 0));
    EXPECT_EQ(markers.Colour(), QColor(0, 160, 0));
    ASSERT_TRUE(markers.Select(2));
    EXPECT_EQ(markers.Position(), 44100);
    EXPECT_EQ(markers.Length(), 11025);
    markers.RemoveCurrent();
    ASSERT_EQ(markers.Count(), 1);
    markers.Select(1);
    EXPECT_EQ(markers.Key(), "2");

    // Dragging the marker with the mouse moves it and says which one moved.
    m_editor.resize(846, 200);
    m_editor.ZoomFull();
    QSignalSpy moved(&m_editor, &AudioEditor2::MarkerMoved);
    QSignalSpy activity(&m_editor, &AudioEditor2::MouseActivity);
    const int from = m_editor.xOfFrame(22050);
    QTest::mousePress(&m_editor, Qt::LeftButton, {}, QPoint(from, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(from + 200, 100), m_editor.mapToGlobal(QPointF(from + 200, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_editor, &move);
    QTest::mouseRelease(&m_editor, Qt::LeftButton, {}, QPoint(from + 200, 100));
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last().at(0).toInt(), 1);
    EXPECT_EQ(markers.Position(), m_editor.frameAtX(from + 200));
    EXPECT_EQ(activity.count(), 2) << "a press and a release";
    EXPECT_FALSE(m_editor.Cursor().HasSelection()) << "a marker drag selects nothing";

    // A drag elsewhere selects; a double click asks for the view.
    QSignalSpy view(&m_editor, &AudioEditor2::SelectView);
    QTest::mousePress(&m_editor, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(300, 100), m_editor.mapToGlobal(QPointF(300, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_editor, &drag);
    QTest::mouseRelease(&m_editor, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_TRUE(m_editor.Cursor().HasSelection());
    EXPECT_EQ(m_editor.Cursor().SelectionStart(), m_editor.frameAtX(100));
    EXPECT_EQ(m_editor.Cursor().SelectionEnd(), m_editor.frameAtX(300));
    QTest::mouseDClick(&m_editor, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(view.count(), 1);

    // Ranges set from outside are held within the audio.
    m_editor.Cursor().setViewEnd(10 * kRate);
    m_editor.Cursor().setViewStart(-100);
    EXPECT_EQ(m_editor.Cursor().ViewEnd(), 2 * kRate);
    EXPECT_EQ(m_editor.Cursor().ViewStart(), 0);
    m_editor.ZoomTo(kRate, 5 * kRate);
    EXPECT_EQ(m_editor.Cursor().ViewStart(), kRate);
    EXPECT_EQ(m_editor.Cursor().ViewEnd(), 2 * kRate);
    m_editor.ZoomTo(22050, 44100);
    m_editor.ZoomOut();
    EXPECT_EQ(m_editor.Cursor().ViewStart(), 11025);
    EXPECT_EQ(m_editor.Cursor().ViewEnd(), 55125);
    m_editor.Cursor().setSelectionEnd(3 * kRate);
    EXPECT_EQ(m_editor.Cursor().SelectionEnd(), 2 * kRate);
}

TEST_F(AudioEditor2Test, PlaysInEachModeAndPausesInPlace)
{
    struct Case {
        int32_t mode;
        int64_t stepFrames;
        int expectedState;
        int64_t expectedPosition;
        int stopped;
    };
    // Selection 0.5 .. 1.0 s each time.
    const std::vector<Case> cases = {
        {1, kRate, AudioEditor2::esStopped, 44100, 1},     // stops at the selection's end
        {2, kRate, AudioEditor2::esPlaying, 66150, 0},     // plays on past it
        {3, 33075, AudioEditor2::esPlaying, 33075, 0},     // wraps: 0.5 + (0.75 mod 0.5)
    };
    for (const Case &c : cases) {
        select(22050, 44100);
        QSignalSpy stopped(&m_editor, &AudioEditor2::PlayStopped);
        int32_t mode = c.mode;
        ASSERT_EQ(m_editor.Play(mode), 0) << c.mode;
        EXPECT_EQ(m_editor.State(), AudioEditor2::esPlaying);
        step(true, c.stepFrames);
        if (c.expectedState == AudioEditor2::esStopped) {
            // The last frames leave the ring on the next period.
            step(true, 1024);
        }
        EXPECT_EQ(m_editor.State(), c.expectedState) << c.mode;
        EXPECT_EQ(m_editor.transport().position(), c.expectedPosition) << c.mode;
        EXPECT_EQ(stopped.count(), c.stopped) << c.mode;
        m_editor.Stop();
    }

    // Pause and resume keep the position; the output is the audio.
    m_editor.Cursor().setHasSelection(false);
    m_editor.Cursor().setPosition(0);
    int32_t mode = 2;
    ASSERT_EQ(m_editor.Play(mode), 0);
    step(true, 22050);
    const auto *device = static_cast<playout::NullAudioDevice *>(m_editor.transport().outputDevice());
    const std::vector<int16_t> &heard = device->lastOutput();
    const std::vector<int16_t> expected(m_original.begin() + (22050 - int64_t(heard.size()) / 2) * 2,
                                        m_original.begin() + 22050 * 2);
    EXPECT_EQ(heard, expected);
    m_editor.Pause();
    EXPECT_EQ(m_editor.State(), AudioEditor2::esPaused);
    EXPECT_EQ(m_editor.Cursor().Position(), 22050);
    ASSERT_EQ(m_editor.Resume(), 0);
    EXPECT_EQ(m_editor.State(), AudioEditor2::esPlaying);
    step(true, 11025);
    EXPECT_EQ(m_editor.Cursor().Position(), 33075);
    m_editor.Stop();
    EXPECT_EQ(m_editor.State(), AudioEditor2::esStopped);
}

TEST_F(AudioEditor2Test, RecordsAsOneUndoStepAndWaitsForTheLevel)
{
    // The test's input: silence for the first half second, then a tone at
    // -45 dB of full scale, or at full scale.
    int64_t generated = 0;
    double amplitude = 32767.0 * std::pow(10.0, -45.0 / 20.0);
    auto input = [&](int16_t *samples, int frames) {
        for (int f = 0; f < frames; ++f, ++generated) {
            const int16_t v = generated < 22050 ? 0 : int16_t(std::lround(amplitude * std::sin(2 * M_PI * 1000 * generated / 44100.0)));
            samples[f * 2] = samples[f * 2 + 1] = v;
        }
    };
    struct Case {
        bool startOnLevel;
        int32_t level;
        double amplitude;
        int64_t added;
        int levels;
    };
    const std::vector<Case> cases = {
        {false, 0, 32767.0 * std::pow(10.0, -45.0 / 20.0), kRate, 45}, // all of the second
        {true, 40, 32767.0, 22050, 90},                                // from the tone on
        {true, 60, 32767.0 * std::pow(10.0, -45.0 / 20.0), 0, 45},     // never loud enough
    };
    for (const Case &c : cases) {
        generated = 0;
        amplitude = c.amplitude;
        m_editor.Recorder().setStartOnLevel(c.startOnLevel);
        m_editor.Recorder().setLevel(c.level);
        m_editor.Cursor().setHasSelection(false);
        m_editor.Cursor().setPosition(0);
        const int64_t before = m_editor.Cursor().AudioLength();
        ASSERT_EQ(m_editor.Record(2), 0) << m_editor.LastError().toStdString();
        EXPECT_EQ(m_editor.State(), AudioEditor2::esRecording);
        auto *device = static_cast<playout::NullAudioDevice *>(m_editor.transport().inputDevice());
        device->setInputGenerator(input);
        QSignalSpy levels(&m_editor, &AudioEditor2::Levels);
        step(false, kRate);
        ASSERT_GE(levels.count(), 1);
        EXPECT_EQ(levels.last().at(0).toInt(), c.levels);
        EXPECT_EQ(levels.last().at(1).toInt(), c.levels);
        ASSERT_EQ(m_editor.Stop(), 0);
        EXPECT_EQ(m_editor.State(), AudioEditor2::esStopped);
        EXPECT_NEAR(double(m_editor.Cursor().AudioLength() - before), double(c.added), 512) << c.level;
        if (c.added > 0) {
            // The input is there as it came, and one undo takes it all away.
            if (!c.startOnLevel) {
                EXPECT_EQ(samplesOf(m_editor, 0, 22050), std::vector<int16_t>(44100, 0));
                EXPECT_NEAR(audiotest::rmsPercent(samplesOf(m_editor, 22050, 44100)), 100.0 * std::pow(10.0, -45.0 / 20.0) / std::sqrt(2.0), 0.05);
            }
            ASSERT_EQ(m_editor.Undo(), 0);
            EXPECT_EQ(m_editor.Cursor().AudioLength(), before);
        }
    }
}

TEST_F(AudioEditor2Test, PlaysAndRecordsAudioOfAnotherRateAndChannelCount)
{
    // A mono 22.05 kHz document goes to the stereo 44.1 kHz device and back.
    const QString mono = m_folder.filePath("mono.wav");
    ASSERT_TRUE(audiotest::writeWav(mono, audiotest::Tone{22050, 1, 22050 * 2, 1000, 0.5}));
    ASSERT_EQ(m_editor.OpenFile(mono), 0);
    settle();
    ASSERT_EQ(m_editor.SampleRate(), 22050);
    int32_t mode = 2;
    ASSERT_EQ(m_editor.Play(mode), 0);
    step(true, kRate);
    EXPECT_EQ(m_editor.Cursor().Position(), 22050);
    const auto *device = static_cast<playout::NullAudioDevice *>(m_editor.transport().outputDevice());
    const std::vector<int16_t> &heard = device->lastOutput();
    EXPECT_NEAR(audiotest::rmsPercent(heard), 35.0, 3.0);
    for (size_t f = 0; f < heard.size() / 2; ++f)
        ASSERT_EQ(heard[f * 2], heard[f * 2 + 1]) << "both sides carry the one channel";
    m_editor.Stop();

    m_editor.Cursor().setPosition(0);
    ASSERT_EQ(m_editor.Record(2), 0);
    static_cast<playout::NullAudioDevice *>(m_editor.transport().inputDevice())
        ->setInputGenerator([](int16_t *samples, int frames) { std::fill(samples, samples + frames * 2, int16_t(8000)); });
    step(false, kRate);
    m_editor.Stop();
    EXPECT_NEAR(double(m_editor.Cursor().AudioLength()), 22050.0 * 3, 64);
    EXPECT_NEAR(audiotest::rmsPercent(samplesOf(m_editor, 1000, 20000)), 8000 * 100.0 / 32768, 0.5);
}

TEST_F(AudioEditor2Test, ARecordingHoldsItsLimitsWhateverTheDeviceDoes)
{
    struct Case {
        const char *name;
        double pace;        // 0: the stepped device
        int64_t freeBytes;  // -1: not known
        const char *reason; // how the reason starts
        double least, most; // seconds the recording may add
    };
    const int64_t minute = int64_t(kRate) * 2 * 2 * 60;
    for (const Case &c : {Case{"ten times real time", 10, -1, "The recording was stopped: the input device", 2.0, 25},
                          Case{"nearly full disk", 0, minute - 1, "The recording was stopped: the disk", 0, 0.25}}) {
        SCOPED_TRACE(c.name);
        playout::AudioDevice::setNullOnly(true, c.pace == 0);
        playout::AudioDevice::setNullPace(c.pace > 0 ? c.pace : 1);
        m_editor.transport().setFreeSpaceProbe([&](const QString &) { return c.freeBytes; });
        m_editor.Cursor().setHasSelection(false);
        m_editor.Cursor().setPosition(m_editor.Cursor().AudioLength());
        const int64_t before = m_editor.Cursor().AudioLength();
        QSignalSpy stopped(&m_editor, &AudioEditor2::RecordingStopped);
        ASSERT_EQ(m_editor.Record(2), 0) << m_editor.LastError().toStdString();
        if (c.pace == 0)
            step(false, kRate / 4);
        for (int i = 0; i < 250 && m_editor.State() == AudioEditor2::esRecording; ++i)
            QTest::qWait(20);
        playout::AudioDevice::setNullPace(1);
        EXPECT_EQ(m_editor.State(), AudioEditor2::esStopped) << "stopped by itself";
        ASSERT_EQ(stopped.count(), 1);
        EXPECT_TRUE(stopped.first().at(0).toString().startsWith(QString::fromLatin1(c.reason)))
            << stopped.first().at(0).toString().toStdString();
        // What came before the stop is kept, as one undo step.
        const double added = double(m_editor.Cursor().AudioLength() - before) / kRate;
        EXPECT_GE(added, c.least);
        EXPECT_LE(added, c.most + 0.01);
        if (added > 0) {
            ASSERT_EQ(m_editor.Undo(), 0);
            settle();
            EXPECT_EQ(m_editor.Cursor().AudioLength(), before);
        }
    }
    m_editor.transport().setFreeSpaceProbe({});
}

TEST_F(AudioEditor2Test, WithoutAnInputDeviceNothingIsRecorded)
{
    playout::AudioDevice::setNullStandsIn(true);
    EXPECT_NE(m_editor.Record(2), 0);
    playout::AudioDevice::setNullStandsIn(false);
    EXPECT_TRUE(m_editor.InputDeviceMissing());
    EXPECT_EQ(m_editor.State(), AudioEditor2::esStopped);
    EXPECT_EQ(m_editor.Cursor().AudioLength(), 2 * kRate);
    // A device that is there records again.
    ASSERT_EQ(m_editor.Record(2), 0);
    EXPECT_FALSE(m_editor.InputDeviceMissing());
    m_editor.Stop();
}

TEST_F(AudioEditor2Test, MarkerHoverEventsFollowTheirSwitch)
{
    m_editor.resize(846, 200);
    m_editor.Markers().Add(22050, 0, "Intro", "2");
    const int x = m_editor.xOfFrame(22050);
    for (const bool on : {false, true}) {
        m_editor.setMouseMarkerEvents(on);
        QSignalSpy entered(&m_editor, &AudioEditor2::MarkerEntered);
        QSignalSpy left(&m_editor, &AudioEditor2::MarkerLeft);
        for (const int at : {x - 100, x, x + 100}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at, 100), m_editor.mapToGlobal(QPointF(at, 100)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&m_editor, &move);
        }
        EXPECT_EQ(entered.count(), on ? 1 : 0) << on;
        EXPECT_EQ(left.count(), on ? 1 : 0) << on;
        if (on) {
            EXPECT_EQ(entered.first().at(0).toInt(), 1);
        }
    }
}
