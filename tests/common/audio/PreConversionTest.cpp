/*
 * Runs PreConversion against the real converter, for sound and refusals, and against a scripted
 * one whose states the test chooses. A conversion asks for a handle, starts the file, polls state
 * and progress, then closes the handle, while start, progress and end events reach an EventLog. A
 * finished conversion returns the path of a WAV file that the caller must delete; the other
 * endings tested return an empty string and leave no file. Converter and log are declared before
 * the PreConversion that uses them, so they outlive it.
 */
#include "audio/ConverterLibrary.h"
#include "audio/PreConversion.h"

#include "audiofile/AudioFile.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using audiofile::AudioFile;
using audiofile::AudioFormat;
using audiotest::Kind;
using audiotest::Tone;

namespace {

// The real converter, with what it was asked to write noted.
class RecordingConverter : public ConverterLibrary {
public:
    int32_t CreateConvertor() override { return sonmereLibrary().CreateConvertor(); }
    int32_t ConvertFile(int32_t handle, const QString &in, const QString &out, int32_t reserved, int32_t rate,
                        int32_t bits, int32_t channels) override
    {
        // Noted before the call is passed on, so the path is known even when the real converter
        // refuses.
        output = out;
        return sonmereLibrary().ConvertFile(handle, in, out, reserved, rate, bits, channels);
    }
    int32_t GetState(int32_t handle, int32_t &state) override { return sonmereLibrary().GetState(handle, state); }
    int32_t GetProgress(int32_t handle, double &percent) override
    {
        return sonmereLibrary().GetProgress(handle, percent);
    }
    int32_t CloseConvertor(int32_t handle) override { return sonmereLibrary().CloseConvertor(handle); }
    int32_t GetAudioLength(const QString &path, float &seconds) override
    {
        return sonmereLibrary().GetAudioLength(path, seconds);
    }
    QString output;
};

// A converter that plays a script: each poll takes the next state and
// percentage; the last one repeats.
class ScriptedConverter : public ConverterLibrary {
public:
    struct Step {
        int32_t state;
        double percent;
    };
    int32_t CreateConvertor() override { return createResult; }
    int32_t ConvertFile(int32_t, const QString &, const QString &out, int32_t, int32_t rate, int32_t,
                        int32_t channels) override
    {
        output = out;
        askedRate = rate;
        askedChannels = channels;
        return convertResult;
    }
    int32_t GetState(int32_t, int32_t &state) override
    {
        // The script must hold at least one step, since back() on an empty deque is undefined.
        // With {1, 10}, {3, 100} the first poll takes state 1 and later polls take 3.
        current = script.size() > 1 ? script.front() : script.back();
        if (script.size() > 1)
            script.pop_front();
        state = current.state;
        return 0;
    }
    int32_t GetProgress(int32_t, double &percent) override
    {
        // Belongs to the step the last GetState took; asking for progress does not advance the
        // script, so the state has to be asked first.
        percent = current.percent;
        return 0;
    }
    int32_t CloseConvertor(int32_t) override
    {
        ++closed;
        return 0;
    }
    int32_t GetAudioLength(const QString &, float &) override { return -1; }

    // A handle above zero; the case table uses -1 for a convertor that cannot be made.
    int32_t createResult = 7;
    int32_t convertResult = 0;
    // The tests use state 0 for idle, 1 for converting, 2 for failed, 3 for finished and 4 for
    // closed, so this default ends at the first poll.
    std::deque<Step> script{{3, 100}};
    Step current{0, 0};
    QString output;
    int32_t askedRate = 0;
    int32_t askedChannels = 0;
    int closed = 0;
};

struct EventLog {
    int starts = 0;
    int ends = 0;
    QList<int> progress;
    bool cancelAtStart = false;
    bool cancelInProgress = false;

    // The handlers hold a pointer to this log, so it must not be moved or destroyed while they are
    // in use. The cancel flags are read when an event fires, so they may also be set after this
    // call.
    PreConversion::Events events()
    {
        return {[this](bool &cancel) {
                    ++starts;
                    cancel = cancelAtStart;
                },
                [this](int16_t percent, bool &cancel) {
                    progress << percent;
                    cancel = cancelInProgress;
                },
                [this]() { ++ends; }};
    }
};

const char kNotConverted[] = "' cannot be imported because it could not be converted to a temporary WAV file '";

} // namespace

// An M4A becomes a WAV file in the destination's rate and channels that the
// audio file objects read; the caller deletes it.
TEST(PreConversionTest, ConvertsToAReadableWav)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("news.m4a");
    ASSERT_EQ(audiotest::writeTone(source, Kind::M4a, Tone{44100, 2, 88200}), QString());
    auto &answerer = testsupport::freshAnswerer();
    EventLog log;
    PreConversion conversion(log.events());
    AudioFormat destination;
    // Only the rate and channels shape the result: type=4 does not keep it from being a WAV file.
    ASSERT_TRUE(destination.setFormatString("type=4;rate=22050;channels=1;kbps=64"));

    const QString wav = conversion.PreConvertToWAV(source, &destination, false);
    ASSERT_FALSE(wav.isEmpty());
    EXPECT_TRUE(wav.endsWith(".wav"));
    AudioFile file;
    ASSERT_EQ(file.Open(wav), 0);
    EXPECT_EQ(file.SampleRate(), 22050);
    EXPECT_EQ(file.Channels(), 1);
    // Two seconds of sound, 88200 samples at 44100 Hz, become about 44100 at 22050 Hz; the margin
    // of 1200 samples is some 54 ms.
    EXPECT_NEAR(file.LengthInSamples(), 44100, 1200);
    file.Close();
    EXPECT_TRUE(QFile::remove(wav));

    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(log.ends, 1);
    // Reports may repeat a value but not fall; a conversion that reports nothing passes as well.
    for (int i = 0; i < log.progress.size(); ++i) {
        EXPECT_GE(log.progress[i], 0);
        EXPECT_LE(log.progress[i], 100);
        if (i > 0) {
            EXPECT_GE(log.progress[i], log.progress[i - 1]);
        }
    }
    EXPECT_TRUE(answerer.shown().isEmpty());
}

// Without a destination rate or channel count the source's own are taken,
// moved to the nearest the converter makes.
TEST(PreConversionTest, OutputFormatFollowsTheSourceWhereTheDestinationIsSilent)
{
    QTemporaryDir dir;
    AudioFormat partial;
    // Zero counts as not given, so the source's 44100 Hz and 2 channels come through.
    ASSERT_TRUE(partial.setFormatString("type=4;rate=0;channels=0;kbps=128"));
    AudioFormat fixed;
    ASSERT_TRUE(fixed.setFormatString("type=2;rate=32000;channels=1;bits=16;tag=1"));
    struct Case {
        int sourceRate, sourceChannels;
        const AudioFormat *destination;
        int32_t rate;
        int16_t channels;
    };
    // 32000 lies 9950 from 22050 and 12100 from 44100, so a source rate of 32000 moves down. A
    // rate the destination names is not moved: fixed keeps its 32000.
    const Case cases[] = {
        {8000, 1, nullptr, 22050, 1}, {32000, 2, nullptr, 22050, 2}, {48000, 1, nullptr, 48000, 1},
        {44100, 2, &partial, 44100, 2}, {48000, 2, &fixed, 32000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceRate) + "/" + std::to_string(c.sourceChannels));
        const QString source = dir.filePath(QStringLiteral("s%1-%2.m4a").arg(c.sourceRate).arg(c.sourceChannels));
        ASSERT_EQ(audiotest::writeTone(source, Kind::M4a, Tone{c.sourceRate, c.sourceChannels, c.sourceRate / 4}),
                  QString());
        int32_t rate = 0;
        int16_t channels = 0;
        PreConversion::OutputFormatFor(source, c.destination, rate, channels);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(channels, c.channels);
    }
    // With neither a destination nor a source to read, the answer falls back to 44100 Hz stereo.
    int32_t rate = 0;
    int16_t channels = 0;
    PreConversion::OutputFormatFor(dir.filePath("missing.m4a"), nullptr, rate, channels);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
}

// A destination the converter does not make (32000 Hz) fails with the
// warning; nothing is left behind.
TEST(PreConversionTest, RefusedFormatWarnsAndLeavesNoFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("news.m4a");
    ASSERT_EQ(audiotest::writeTone(source, Kind::M4a), QString());
    AudioFormat destination;
    ASSERT_TRUE(destination.setFormatString("type=2;rate=32000;channels=2;bits=16;tag=1"));
    for (const bool silent : {false, true}) {
        auto &answerer = testsupport::freshAnswerer();
        RecordingConverter converter;
        EventLog log;
        PreConversion conversion(log.events());
        conversion.setLibrary(converter);
        EXPECT_EQ(conversion.PreConvertToWAV(source, &destination, silent), QString());
        // A path here proves that the converter was asked, so the refusal came from it and not
        // from an earlier check; the warning must name the same path.
        ASSERT_FALSE(converter.output.isEmpty());
        EXPECT_FALSE(QFile::exists(converter.output));
        EXPECT_EQ(log.ends, 0);
        const auto boxes = answerer.shown("msgbox");
        ASSERT_EQ(boxes.size(), silent ? 0 : 1);
        if (!silent) {
            EXPECT_EQ(boxes[0].prompt, "The file '" + source + kNotConverted + converter.output + "'");
        }
    }
}

// Every way but "finished" ends in "" with no file left: a convertor that
// cannot be made, a cancel before the start, a refused start, a failure, a
// closed convertor, and one that stalls (converting or idle).
TEST(PreConversionTest, OnlyAFinishedConversionCounts)
{
    struct Case {
        const char *what;
        int32_t createResult;
        int32_t convertResult;
        std::deque<ScriptedConverter::Step> script;
        bool cancelAtStart;
        const char *message; // "" for none
        int ends;
    };
    // The end event belongs to conversions that got going: cancelled and refused ones expect 0,
    // while failed, closed and stalled ones expect 1.
    const Case cases[] = {
        {"no convertor", -1, 0, {{3, 100}}, false, "cannot be converted because Orvella couldn't open a connection to the Media Foundation Services", 0},
        {"cancelled at the start", 7, 0, {{3, 100}}, true, "", 0},
        {"start refused", 7, -6, {{3, 100}}, false, kNotConverted, 0},
        {"failed", 7, 0, {{1, 10}, {1, 20}, {2, 20}}, false, kNotConverted, 1},
        {"closed", 7, 0, {{1, 50}, {4, 100}}, false, kNotConverted, 1},
        {"stalled converting", 7, 0, {{1, 10}, {1, 30}}, false, kNotConverted, 1},
        {"stalled idle", 7, 0, {{0, 0}}, false, kNotConverted, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto &answerer = testsupport::freshAnswerer();
        ScriptedConverter converter;
        converter.createResult = c.createResult;
        converter.convertResult = c.convertResult;
        converter.script = c.script;
        EventLog log;
        log.cancelAtStart = c.cancelAtStart;
        PreConversion conversion(log.events());
        conversion.setLibrary(converter);
        conversion.setPollInterval(5);
        // Kept short for the stalled cases, whose last step repeats for ever: after 30 percent
        // nothing changes, and only this timeout can end the wait.
        conversion.setStallTimeout(200);
        QElapsedTimer timer;
        timer.start();
        // The scripted converter opens nothing, so this source need not exist.
        EXPECT_EQ(conversion.PreConvertToWAV("/audio/news.m4a", nullptr, false), QString());
        EXPECT_LT(timer.elapsed(), 5000);
        EXPECT_EQ(log.ends, c.ends);
        // Once a handle was given it must be closed exactly once, whatever went wrong afterwards;
        // with -1 there is nothing to close.
        if (c.createResult > 0) {
            EXPECT_EQ(converter.closed, 1);
            EXPECT_FALSE(QFile::exists(converter.output));
        }
        const auto boxes = answerer.shown("msgbox");
        if (*c.message) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_TRUE(boxes[0].prompt.contains(c.message)) << boxes[0].prompt.toStdString();
            EXPECT_TRUE(boxes[0].prompt.startsWith("The file '/audio/news.m4a' cannot be"));
        } else {
            EXPECT_TRUE(boxes.isEmpty());
        }
    }
}

// Progress goes to the handler as whole percentages while the event loop
// runs; a cancel there does not stop the conversion, which finishes.
TEST(PreConversionTest, ReportsProgressWithTheEventLoopRunning)
{
    QTemporaryDir dir;
    ScriptedConverter converter;
    // 12.4 is reported as 12, 12.6 as 13, 99.5 as 100, and 140 is held at 100; the idle and
    // finished steps send no report.
    converter.script = {{0, 0}, {1, 12.4}, {1, 12.6}, {1, 99.5}, {1, 140}, {3, 100}};
    EventLog log;
    log.cancelInProgress = true;
    PreConversion conversion(log.events());
    conversion.setLibrary(converter);
    conversion.setPollInterval(5);
    bool timerRan = false;
    // A zero timer fires only when events are processed, so timerRan shows that the wait inside
    // the call runs the event loop.
    QTimer::singleShot(0, [&] { timerRan = true; });
    const QString wav = conversion.PreConvertToWAV(dir.filePath("a.m4a"), nullptr, true);
    EXPECT_EQ(wav, converter.output);
    // The scripted converter writes nothing, so the file found here was made by PreConvertToWAV
    // itself; that is why a failed conversion has a file to remove.
    EXPECT_TRUE(QFile::exists(wav));
    QFile::remove(wav);
    EXPECT_EQ(log.progress, (QList<int>{12, 13, 100, 100}));
    EXPECT_EQ(log.ends, 1);
    EXPECT_EQ(converter.closed, 1);
    EXPECT_TRUE(timerRan);
    // The source does not exist and no destination is given, so the fallback format is what the
    // converter was asked for.
    EXPECT_EQ(converter.askedRate, 44100);
    EXPECT_EQ(converter.askedChannels, 2);
}
