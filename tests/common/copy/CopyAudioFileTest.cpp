// The audio file copy class: copying with conversion and normalising, auto
// top, joining sections, the extro search, and its events.

#include "CopyTestSupport.h"

#include "copy/CopyAudioErrors.h"
#include "copy/PeakScan.h"
#include "copy/VelourCompress.h"

#include "AudioFixtures.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using audiofile::AudioFormat;
using audiotest::Tone;
using copytest::Audio;
using copytest::EventLog;
using copytest::format;
using Samples = std::vector<int16_t>;
using namespace CopyAudioErrors;

namespace {


// Runs one copy with tags off and no message boxes. Start and end are taken by value here, so the
// positions that CopyAudioFile writes back are lost; tests that check them call CopyAudioFile
// themselves.
int32_t copy(cCopyAudioFileNCT &copier, const QString &source, const QString &destination, const char *formatText,
             float start = -1, float end = -1)
{
    // The format has to be a named variable, because CopyAudioFile takes it by reference and can
    // hand a format back through it.
    auto destinationFormat = format(formatText);
    return copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, true);
}

// Builds interleaved samples that all hold one value, so two channels take twice as many entries
// as there are frames: 24000 stereo frames give 48000 samples.
Samples constant(int64_t frames, int channels, int16_t value)
{
    // Parentheses pick the vector constructor that takes a count and a value; braces would ask for
    // a list of two samples.
    return Samples(size_t(frames) * size_t(channels), value);
}

} // namespace

// A 22050 Hz mono tone at 45 percent becomes 44100 Hz stereo at 90 percent:
// the channel is copied at unity gain and the converter's tail is flushed,
// so the length is exact.
TEST(CopyAudioFile, NormalisesAndConvertsToExactLength)
{
    QTemporaryDir dir;
    // The source lasts 66150 / 22050 = 3 seconds, and the figures expected further down follow
    // from that.
    const QString source = dir.filePath("tone.wav");
    // Eight samples a cycle: the crest falls on a sample.
    ASSERT_TRUE(audiotest::writeWav(source, Tone{22050, 1, 66150, 2756.25, 0.45}));
    cCopyAudioFileNCT copier;
    copier.setNormalise(true);
    copier.setNormalisePercentage(90);
    auto destinationFormat = format("type=2;rate=44100;channels=2;bits=16;tag=1");
    // Passing -1 for both asks for the whole source. They are variables because the call replaces
    // them with the positions it really used, here 0 and 3 seconds.
    float start = -1, end = -1;
    const QString destination = dir.filePath("out.wav");
    ASSERT_EQ(copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, true), 0);

    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 3.0f);
    // The crest is 0.45 * 32767 = 14745.15, stored as 14745. Read back as a percentage that is
    // 44.9995, which is why a small tolerance is needed, and the factor to reach 90 percent is 90
    // / 44.9995 * 100, just over 200.
    EXPECT_NEAR(copier.CurrentItemMaxPercentage(), 45.0, 0.001);
    EXPECT_EQ(copier.CurrentItemPeakValue(), 14745);
    EXPECT_NEAR(copier.CurrentItemScaleFactor(), 200.0, 0.01);
    EXPECT_FLOAT_EQ(copier.DestinationDuration(), 3.0f);
    // Both names are empty again once the copy has finished, so a caller can't read the last
    // copy's paths from them.
    EXPECT_EQ(copier.DestFileName(), QString());
    EXPECT_EQ(copier.SourceFilename(), QString());

    const Audio out = copytest::readAll(destination);
    EXPECT_EQ(out.rate, 44100);
    ASSERT_EQ(out.channels, 2);
    // Three seconds at 44100 Hz are exactly 132300 frames. A few missing here would mean that
    // samples were left inside the rate converter at the end.
    EXPECT_EQ(out.frames(), 132300);
    EXPECT_NEAR(PeakScan::AudioScanBufferForMaxLevel(out.samples), 90.0, 1.0);
    for (int64_t f = 0; f < out.frames(); ++f)
        ASSERT_EQ(out.samples[size_t(2 * f)], out.samples[size_t(2 * f + 1)]) << f;
    // Listing the whole folder also shows that no working file was left beside the result.
    EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"out.wav", "tone.wav"}));
}

// By loudness, a quiet tone with one negative spike is raised until the spike
// reaches full scale exactly; nothing wraps round.
TEST(CopyAudioFile, LoudnessCapHoldsForANegativePeak)
{
    QTemporaryDir dir;
    Samples samples = audiotest::toneSamples(Tone{44100, 1, 44100, 1000, 0.1});
    // The spike is half of full scale while the tone reaches a tenth of it, so the spike alone
    // decides the peak. Being negative, it would be missed by a scan that looked for the largest
    // signed value.
    samples[20000] = -16384;
    const QString source = dir.filePath("spike.wav");
    ASSERT_TRUE(audiotest::writeWavSamples(source, 44100, 1, samples));
    cCopyAudioFileNCT copier;
    copier.setNormalise(true);
    copier.setNormalisationMode(cCopyAudioFileNCT::nmLoudness);
    copier.setNormalisePercentage(90);
    const QString destination = dir.filePath("out.wav");
    ASSERT_EQ(copy(copier, source, destination, "type=2;rate=44100;channels=1;bits=16;tag=1"), 0);

    EXPECT_EQ(copier.CurrentItemPeakValue(), 16384);
    // Reaching 90 percent loudness from so quiet a tone would need a far larger gain, so the cap
    // decides: 32767 / 16384 is about 1.99994, and -16384 times that is exactly -32767.
    const double factor = 32767.0 / 16384.0;
    EXPECT_NEAR(copier.CurrentItemScaleFactor(), factor * 100, 0.01);
    const Audio out = copytest::readAll(destination);
    ASSERT_EQ(out.samples.size(), samples.size());
    EXPECT_EQ(out.samples[20000], -32767);
    // Rounding to a whole sample can move a value by up to half a step; the extra hundredth leaves
    // room for the factor's own rounding.
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(out.samples[i], samples[i] * factor, 0.51) << i;
}

// Auto top drops the quiet start up to the first frame at the threshold. A
// single copy of a source that never reaches it fails with the no-audio code
// and leaves no file (an old destination stays); a section joined to an open
// destination adds nothing and succeeds.
TEST(CopyAudioFile, AutoTopTrimsTheQuietStart)
{
    QTemporaryDir dir;
    // Half a second of stereo silence, 44100 samples, comes before the tone, so a copy that
    // trimmed nothing would be clearly too long.
    Samples samples = constant(22050, 2, 0);
    const Samples toneBlock = audiotest::toneSamples(Tone{44100, 2, 44100, 440, 0.5});
    samples.insert(samples.end(), toneBlock.begin(), toneBlock.end());
    const QString source = dir.filePath("late.wav");
    ASSERT_TRUE(audiotest::writeWavSamples(source, 44100, 2, samples));

    cCopyAudioFileNCT copier;
    copier.setAutoTop(true);
    copier.setAutoTopThreshold(10);
    // The expected cut is worked out from the samples themselves: ten percent of full scale is
    // level 3277, and the loop stops at the first sample whose magnitude reaches it. The tone
    // peaks at 50 percent, so the loop is sure to end.
    const int32_t level = VelourCompress::PercentToLevel(10);
    size_t first = 0;
    while (PeakScan::SampleMagnitude(samples[first]) < level)
        ++first;
    // Steps back to the left sample of the frame when the right one was first to reach the level.
    // Without this an odd index would start the expected samples in the middle of a frame.
    first -= first % 2;

    const QString destination = dir.filePath("out.wav");
    ASSERT_EQ(copy(copier, source, destination, "type=2;rate=44100;channels=2;bits=16;tag=1"), 0);
    const Audio out = copytest::readAll(destination);
    // Source and destination share one format and normalising is off, so the kept part must match
    // sample for sample.
    EXPECT_EQ(out.samples, Samples(samples.begin() + ptrdiff_t(first), samples.end()));

    const QString quiet = dir.filePath("quiet.wav");
    ASSERT_TRUE(audiotest::writeWav(quiet, Tone{44100, 2, 44100, 440, 0.05}));
    // The same copier and the same destination are used again on purpose: the file from the first
    // copy is the old destination that has to survive this failure.
    EXPECT_EQ(copy(copier, quiet, destination, "type=2;rate=44100;channels=2;bits=16;tag=1"), caeNoAudio);
    EXPECT_EQ(copier.GetLastErrorDescription(), "There was no audio to between the Start and End positions");
    EXPECT_EQ(copytest::readAll(destination).samples, out.samples);
    EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"late.wav", "out.wav", "quiet.wav"}));

    const QString joined = dir.filePath("joined.wav");
    auto joinedFormat = format("type=2;rate=44100;channels=2;bits=16;tag=1");
    ASSERT_EQ(copier.CreateDestinationFile(joined, joinedFormat.get(), 128, true), 0);
    float start = -1, end = -1;
    // The quiet section is below the threshold throughout, yet joining it returns 0. One silent
    // section therefore doesn't spoil a longer join, and finishing still leaves a readable file
    // with no frames.
    EXPECT_EQ(copier.AddFile(quiet, start, end, 0), 0);
    copier.FinishDestAudioFile();
    EXPECT_EQ(copytest::readAll(joined).frames(), 0);
}

// Two sections joined: the first holds its last second back, which is laid
// over the start of the second at MixVolume; the second holds half a second
// back, which finishing writes at the end.
TEST(CopyAudioFile, JoinsSectionsWithAMixedOverlap)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.wav");
    const QString second = dir.filePath("second.wav");
    // The two sections last 3 and 2 seconds and hold different constant values, so each stretch of
    // the result shows which section it came from.
    ASSERT_TRUE(audiotest::writeWavSamples(first, 8000, 2, constant(24000, 2, 8000)));
    ASSERT_TRUE(audiotest::writeWavSamples(second, 8000, 2, constant(16000, 2, 4000)));

    cCopyAudioFileNCT copier;
    EXPECT_EQ(copier.MixVolume(), 75.0f);
    const QString destination = dir.filePath("joined.wav");
    auto destinationFormat = format("type=2;rate=8000;channels=2;bits=16;tag=1");
    ASSERT_EQ(copier.CreateDestinationFile(destination, destinationFormat.get(), 128, true), 0);
    EXPECT_EQ(copier.DestFileName(), destination);
    float start = -1, end = -1;
    // The last argument is the number of seconds held back. Of the 3 seconds read, 2 are written
    // now, and the duration counts just those.
    ASSERT_EQ(copier.AddFile(first, start, end, 1.0f), 0);
    EXPECT_FLOAT_EQ(copier.DestinationDuration(), 2.0f);
    // Both positions go back to -1 so that the second section is again taken whole, whatever the
    // first call left in them.
    start = end = -1;
    ASSERT_EQ(copier.AddFile(second, start, end, 0.5f), 0);
    // The overlap adds no length, because it lies over the second section's start: 2 + 2 - 0.5
    // held back = 3.5 seconds. Finishing adds the half second and makes it 4.
    EXPECT_FLOAT_EQ(copier.DestinationDuration(), 3.5f);
    EXPECT_FALSE(QFile::exists(destination)); // only once it is finished
    copier.FinishDestAudioFile();
    EXPECT_EQ(copier.LastErrorCode(), 0);
    EXPECT_EQ(copier.DestFileName(), QString());
    EXPECT_FLOAT_EQ(copier.DestinationDuration(), 4.0f);

    const Audio out = copytest::readAll(destination);
    ASSERT_EQ(out.frames(), 32000);
    // Expected frames in order: 16000 from the first section alone, 8000 mixed at 75 percent each,
    // (8000 + 4000) * 0.75 = 9000, then 4000 of the second section at its own level and its 4000
    // held-back frames, which are not turned down.
    Samples expected = constant(16000, 2, 8000);
    for (const auto &[frames, value] : {std::pair{8000, 9000}, {4000, 4000}, {4000, 4000}}) {
        const Samples part = constant(frames, 2, int16_t(value));
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(out.samples, expected);
}

// The extro is just after the last frame at the threshold, found by scanning
// back in ten-second blocks.
TEST(CopyAudioFile, AutoFindExtro)
{
    QTemporaryDir dir;
    Samples samples = constant(100000, 1, 10000);
    const Samples tail = constant(100000, 1, 0);
    samples.insert(samples.end(), tail.begin(), tail.end());
    // The last loud frame sits exactly at the ten percent level and is negative, so it counts at
    // threshold 10 but not at 20. It lies in the second 80000-frame block from the end, so the
    // scan has to go past a wholly silent block.
    samples[99999] = -3277;
    const QString file = dir.filePath("extro.wav");
    ASSERT_TRUE(audiotest::writeWavSamples(file, 8000, 1, samples));
    const QString quiet = dir.filePath("quiet.wav");
    ASSERT_TRUE(audiotest::writeWavSamples(quiet, 8000, 1, constant(30000, 1, 100)));

    struct Case {
        QString file;
        float threshold;
        int32_t code;
        float position;
    };
    // At 10 percent the position is (99999 + 1) / 8000 = 12.5; at 20 percent the frame before it
    // is the last one. A threshold of 150 gives level 32768, which no sample's magnitude reaches.
    // Finding nothing is not an error: the code is 0 and the position -1.
    const Case cases[] = {
        {file, 10, 0, 12.5f},
        {file, 20, 0, 99999 / 8000.0f},
        {file, 150, 0, -1},
        {quiet, 10, 0, -1},
        {dir.filePath("missing.wav"), 10, caeSourceInvalid, -1},
    };
    for (const Case &c : cases) {
        cCopyAudioFileNCT copier;
        EventLog log;
        log.attach(copier);
        // Starting from 123 shows that the call itself sets the position to -1, also when it
        // fails.
        float position = 123;
        bool cancelled = false;
        EXPECT_EQ(copier.AutoFindExtro(c.file, c.threshold, position, cancelled), c.code) << c.threshold;
        EXPECT_FLOAT_EQ(position, c.position) << c.threshold;
        if (c.code == 0) {
            EXPECT_EQ(log.events.first(), "ScanAudioStart");
            EXPECT_EQ(log.events.last(), "ScanAudioEnd");
            EXPECT_EQ(log.percents("ScanAudioProgress").back(), 100);
        }
    }

    cCopyAudioFileNCT copier;
    float position = 0;
    // The cancel flag is read as well as written: already set on entry, it stops the search
    // although no event handler is attached.
    bool cancelled = true;
    EXPECT_EQ(copier.AutoFindExtro(file, 10, position, cancelled), caeCancelled);
    EXPECT_EQ(position, -1.0f);
    EXPECT_EQ(copier.GetLastErrorDescription(), "Unknown problem, the code was -14");
}

// The events come in order with whole percentages that change each time; a
// cancel anywhere stops the copy with -14, leaves no new file and the old
// destination as it was.
TEST(CopyAudioFile, EventsAndCancel)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("tone.wav");
    ASSERT_TRUE(audiotest::writeWav(source, Tone{8000, 1, 8000 * 150, 440, 0.3}));
    const QString destination = dir.filePath("old.wav");
    ASSERT_TRUE(audiotest::writeWav(destination, Tone{8000, 1, 800, 440, 0.3}));
    const QByteArray old = audiotest::readBytes(destination);

    {
        cCopyAudioFileNCT copier;
        // Normalising needs a pass over the source to measure it before the copy, and that pass is
        // what raises the scan events here.
        copier.setNormalise(true);
        copier.setNormalisePercentage(50);
        EventLog log;
        log.attach(copier);
        ASSERT_EQ(copy(copier, source, dir.filePath("new.wav"), "type=2;rate=8000;channels=1;bits=16;tag=1"), 0);
        EXPECT_EQ(log.events.first(), "ScanAudioStart");
        EXPECT_EQ(log.events.last(), "AddAudioEnd");
        EXPECT_EQ(log.events.count("ScanAudioEnd"), 1);
        EXPECT_EQ(log.events.indexOf("AddAudioStart"), log.events.indexOf("ScanAudioEnd") + 1);
        for (const char *progress : {"ScanAudioProgress", "AddAudioProgress"}) {
            const std::vector<int> percents = log.percents(progress);
            EXPECT_EQ(percents.front(), 0);
            EXPECT_EQ(percents.back(), 100);
            EXPECT_GE(percents.size(), 100u) << progress; // 150 blocks: every whole percent
            // The last pair is left out, so a closing 100 may repeat the value before it.
            for (size_t i = 1; i + 1 < percents.size(); ++i)
                EXPECT_GT(percents[i], percents[i - 1]) << progress;
        }
        // The new file has to go, since the cancel cases below expect just the old destination and
        // the source in the folder.
        QFile::remove(dir.filePath("new.wav"));
    }

    // A percentage of -1 lets the start events match whatever value comes with them. The flag
    // tells whether the scan had already ended when the cancel came; a cancel at 100 percent of
    // the scan still lets its end event through.
    struct Case {
        const char *event;
        int16_t percent;
        bool scanEndRaised;
    };
    const Case cases[] = {
        {"ScanAudioStart", -1, false},   {"ScanAudioProgress", 50, false}, {"ScanAudioProgress", 100, true},
        {"AddAudioStart", -1, true},     {"AddAudioProgress", 50, true},   {"AddAudioProgress", 100, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + std::to_string(c.percent));
        cCopyAudioFileNCT copier;
        copier.setNormalise(true);
        EventLog log;
        log.attach(copier);
        // The cancel is answered once and later questions get false, so the copier has to remember
        // it. The comparison takes the first percentage at or above the wanted one, in case that
        // exact value is skipped.
        bool done = false;
        log.cancelWhen = [&](const QString &event, int16_t percent) {
            if (done || event != c.event || percent < c.percent)
                return false;
            return done = true;
        };
        EXPECT_EQ(copy(copier, source, destination, "type=2;rate=8000;channels=1;bits=16;tag=1"), caeCancelled);
        EXPECT_EQ(copier.LastErrorCode(), caeCancelled);
        EXPECT_EQ(log.events.contains("ScanAudioEnd"), c.scanEndRaised);
        EXPECT_FALSE(log.events.contains("AddAudioEnd"));
        EXPECT_EQ(audiotest::readBytes(destination), old);
        EXPECT_EQ(copytest::entries(dir.path()), (QStringList{"old.wav", "tone.wav"}));
        EXPECT_EQ(copier.DestFileName(), QString());
    }
}

// Positions: -1 is the whole file and comes back as 0 and the duration; an
// end that rounds to the duration is the end; bad positions fail before
// anything is written.
TEST(CopyAudioFile, StartAndEndPositions)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("long.wav");
    ASSERT_TRUE(audiotest::writeWav(source, Tone{8000, 1, 98768, 440, 0.3})); // 12.346 s
    struct Case {
        // The last three fields are the positions expected back and the length of the result,
        // where -1 frames means that no file may exist.
        float start, end;
        int32_t code;
        float startBack, endBack;
        int64_t frames;
    };
    // The source lasts 98768 / 8000 = 12.346 seconds. An end of 12.3456 would stop some three
    // frames early if taken literally, but it rounds to 12.346 and the whole file is copied. A
    // start of -0.5 is refused, as -1 is the value that means the beginning.
    const Case cases[] = {
        {-1, -1, 0, 0, 12.346f, 98768},
        {0, 12.3456f, 0, 0, 12.346f, 98768},
        {1.5f, 2.5f, 0, 1.5f, 2.5f, 8000},
        {2, 2, caeNoAudio, 2, 2, -1},
        {-0.5f, -1, caeStartInvalid, -0.5f, -1, -1},
        {13, -1, caeStartInvalid, 13, -1, -1},
        {3, 2, caeStartAfterEnd, 3, 2, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
        cCopyAudioFileNCT copier;
        auto destinationFormat = format("type=2;rate=8000;channels=1;bits=16;tag=1");
        float start = c.start, end = c.end;
        const QString destination = dir.filePath("out.wav");
        EXPECT_EQ(copier.CopyAudioFile(source, destination, destinationFormat, start, end, false, 128, true), c.code);
        EXPECT_FLOAT_EQ(start, c.startBack);
        EXPECT_FLOAT_EQ(end, c.endBack);
        if (c.frames >= 0)
            EXPECT_EQ(copytest::readAll(destination).frames(), c.frames);
        else
            EXPECT_FALSE(QFile::exists(destination));
        // Each case starts without a destination; otherwise a file from an earlier case would
        // upset the check that a failure writes none.
        QFile::remove(destination);
    }
}
