// The editing surface's transforms on generated tones: what each does to the
// audio, measured, and that one undo brings back every sample.

#include "audioeditor/AudioEditor2.h"

#include "AudioFixtures.h"

#include "playout/NullAudioDevice.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <new>
#include <gtest/gtest.h>
#include <numbers>

using controls::AudioEditor2;

namespace {

// Every tone is made at this rate, and the bare frame numbers in the tests follow from it: 441
// frames are 10 ms, 4410 are 100 ms and 11025 are a quarter of a second.
constexpr int kRate = 44100;

// A sine of `seconds` at `amplitude` of full scale, plus `offset`.
std::vector<double> sine(double seconds, double hz, double amplitude, double offset = 0)
{
    // Rounded to whole frames, so 0.3 s gives 13230 values.
    std::vector<double> out(size_t(std::llround(seconds * kRate)));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = offset + amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / kRate);
    return out;
}

// Puts the parts end to end without a crossfade, so the second part begins exactly at the frame
// count of the first.
std::vector<double> joined(std::initializer_list<std::vector<double>> parts)
{
    std::vector<double> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Mono values as interleaved 16-bit frames, every channel alike.
std::vector<int16_t> frames(const std::vector<double> &values, int channels)
{
    // 0.5 becomes 16384, and 1.0 would become 32768, one more than int16_t holds. The clamp
    // therefore has to come before the cast. Its bounds are long because lround returns long and
    // std::clamp takes a single type.
    std::vector<int16_t> out;
    for (double v : values)
        for (int c = 0; c < channels; ++c)
            out.push_back(int16_t(std::clamp(std::lround(v * 32768.0), -32768L, 32767L)));
    return out;
}

// One channel of interleaved frames.
std::vector<double> channelOf(const std::vector<int16_t> &samples, int channels, int channel = 0)
{
    // The values stay in 16-bit units and are not scaled back to 1.0, so the checks compare them
    // with numbers such as 32767 and 16384.
    std::vector<double> out;
    for (size_t i = size_t(channel); i < samples.size(); i += size_t(channels))
        out.push_back(samples[i]);
    return out;
}

// Covers the frames from `first` up to but not including `last`. `last` must be greater than
// `first`, or the division is by zero, and no greater than the size of the vector.
double rms(const std::vector<double> &v, size_t first, size_t last)
{
    double sum = 0;
    for (size_t i = first; i < last; ++i)
        sum += v[i] * v[i];
    return std::sqrt(sum / double(last - first));
}

double peakOf(const std::vector<double> &v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

// A sine over whole cycles averages to about zero, so what is left is the DC offset. The vector
// must not be empty.
double mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum / double(v.size());
}

// The frequency of a steady tone between two frames, from its first and
// last rising zero crossings placed between samples.
double frequency(const std::vector<double> &v, size_t first, size_t last)
{
    // No crossing lies below zero, so -1 marks that none has been found yet.
    double start = -1;
    double end = -1;
    int crossings = 0;
    for (size_t i = first + 1; i < last; ++i)
        if (v[i - 1] < 0 && v[i] >= 0) {
            // A straight line between the two samples gives the place of the crossing: -100
            // followed by 300 crosses a quarter of a frame after the first. Whole frames would be
            // too coarse for the 10 ms stretches of the vibrato test, which hold only four or five
            // cycles.
            const double at = double(i - 1) + v[i - 1] / (v[i - 1] - v[i]);
            if (start < 0)
                start = at;
            end = at;
            ++crossings;
        }
    // A number of crossings encloses one period fewer. Three crossings whose first and last are
    // 200 frames apart make 2 * 44100 / 200 = 441 Hz. With fewer than two there is no period to
    // measure and the result is 0.
    return crossings > 1 ? (crossings - 1) * kRate / (end - start) : 0;
}

// The factor 20 is the one for amplitudes, so half the level is about -6 dB. Complete silence
// afterwards gives minus infinity, which fails a lower bound but passes an upper one.
double decibels(double after, double before)
{
    return 20 * std::log10(after / before);
}

} // namespace

// open() keeps what the editor reads back as the reference, apply() runs one transform and returns
// the new audio, and expectUndone() compares with the reference after one undo. GoogleTest builds
// a new fixture for each test, but the cases looped over inside a test share one editor, so its
// settings carry over from case to case.
class EditorTransformsTest : public ::testing::Test {
protected:
    // The setting is static and would outlive the fixture, so TearDown switches it off again.
    void SetUp() override { playout::AudioDevice::setNullOnly(true, true); }
    void TearDown() override { playout::AudioDevice::setNullOnly(false); }

    // Opens the values as a WAV of `channels` and selects all of it.
    void open(const std::vector<double> &values, int channels = 2)
    {
        // Set before samples() is called below, which sizes its buffer by it.
        m_channels = channels;
        // The counter gives each opened source its own name, so a later case does not write over
        // the file the editor still has open.
        const QString path = m_folder.filePath(QStringLiteral("source%1.wav").arg(++m_files));
        ASSERT_TRUE(audiotest::writeWavSamples(path, kRate, channels, frames(values, channels)));
        ASSERT_EQ(m_editor.OpenFile(path), 0);
        settle();
        // The reference is read back from the editor and not taken from `values`, so the undo
        // check compares like with like.
        m_original = samples();
        ASSERT_EQ(int64_t(m_original.size()), int64_t(values.size()) * channels);
        // Selections count frames, not samples, so the number of channels does not enter here.
        m_editor.Cursor().select(0, int64_t(values.size()));
    }

    void settle()
    {
        // Waits for at most about 30 seconds, 6000 rounds of 5 ms. qWait keeps the event loop
        // running, so queued signals are delivered meanwhile. An editor that is not busy passes
        // straight through.
        for (int i = 0; i < 6000 && m_editor.State() == AudioEditor2::esBusy; ++i)
            QTest::qWait(5);
        ASSERT_NE(m_editor.State(), AudioEditor2::esBusy);
    }

    std::vector<int16_t> samples()
    {
        // Asked anew on each call because a transform may change the length. It is in frames, so
        // the buffer needs that many values for each channel.
        const int64_t length = m_editor.Cursor().AudioLength();
        std::vector<int16_t> out(size_t(length) * size_t(m_channels));
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_TRUE(m_editor.document().read(0, length, out.data()));
        return out;
    }

    // Runs a transform to its end: it starts, and AudioChanged ends it.
    std::vector<int16_t> apply(const std::function<int32_t()> &transform)
    {
        // Created before the transform starts, since a spy records only what is emitted after it
        // exists.
        QSignalSpy changed(&m_editor, &AudioEditor2::AudioChanged);
        // A return of 0 says only that the job was accepted. An error met while it runs shows in
        // lastJobError() once settle() has returned.
        EXPECT_EQ(transform(), 0) << m_editor.LastError().toStdString();
        settle();
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(m_editor.document().lastJobError(), 0) << m_editor.LastError().toStdString();
        return samples();
    }

    // One undo brings back every sample that was opened.
    void expectUndone()
    {
        // Takes back a single step, so a test that applied two transforms has to undo the later
        // one itself first.
        ASSERT_EQ(m_editor.Undo(), 0);
        settle();
        EXPECT_TRUE(samples() == m_original) << "undo did not restore the audio";
    }

    // Declared before the editor and therefore destroyed after it, so the folder is removed only
    // when the editor is gone.
    QTemporaryDir m_folder;
    AudioEditor2 m_editor;
    int m_channels = 2;
    int m_files = 0;
    std::vector<int16_t> m_original;
};

TEST_F(EditorTransformsTest, TimeAndPitchChangesOfATone)
{
    // Both factors compare the result with the original. Tempo 80 plays at 0.8 of the pace, so the
    // length grows by 1 / 0.8 = 1.25 and the pitch stays. Speed 80 stretches the tone as well, and
    // 440 Hz becomes 352 Hz. Pitch 0 keeps the length and doubles the frequency to 880 Hz.
    struct Case {
        const char *name;
        std::function<int32_t(controls::EditorTransforms &)> act;
        double lengthFactor;
        double frequencyFactor;
    };
    const std::vector<Case> cases = {
        {"tempo 80", [](auto &t) { return t.ChangeTempo(80); }, 1.25, 1.0},
        {"speed 80", [](auto &t) { return t.ChangeSpeed(80); }, 1.25, 0.8},
        {"speed 125", [](auto &t) { return t.ChangeSpeed(125); }, 0.8, 1.25},
        {"pitch 0 (an octave up)", [](auto &t) { return t.ChangePitch(0); }, 1.0, 2.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(sine(1.0, 440, 0.5));
        // Made after open(), so it holds the progress of the transform and none from loading the
        // file.
        QSignalSpy progress(&m_editor, &AudioEditor2::Progress);
        const auto result = apply([&] { return c.act(m_editor.Transforms()); });
        // 55125 frames for a factor of 1.25 and 35280 for 0.8.
        const int64_t length = std::llround(kRate * c.lengthFactor);
        ASSERT_EQ(m_editor.Cursor().AudioLength(), length);
        // The selection has to follow the audio to its new length, not keep the old end at 44100.
        EXPECT_EQ(m_editor.Cursor().SelectionStart(), 0);
        EXPECT_EQ(m_editor.Cursor().SelectionEnd(), length);
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.back().at(0).toInt(), 100);
        for (int channel : {0, 1}) {
            const auto tone = channelOf(result, 2, channel);
            // Only the middle half is measured, which keeps the ends of the processed audio out of
            // the result.
            const double hz = frequency(tone, size_t(length / 4), size_t(length * 3 / 4));
            EXPECT_NEAR(hz, 440 * c.frequencyFactor, 440 * c.frequencyFactor * 0.01) << "channel " << channel;
        }
        expectUndone();
    }
}

TEST_F(EditorTransformsTest, ReverseTwiceGivesTheOriginal)
{
    // The parts differ in length, pitch and level, so the reversed audio cannot pass for the
    // original.
    open(joined({sine(0.3, 440, 0.5), sine(0.2, 1000, 0.2)}));
    const auto reversed = apply([&] { return m_editor.Transforms().Reverse(); });
    // Samples are interleaved in pairs, so the first channel of the last frame sits two from the
    // end and that of the frame before it four from the end. Reversing turns the order of frames,
    // not that of single samples.
    EXPECT_EQ(reversed.front(), m_original[m_original.size() - 2]);
    EXPECT_EQ(reversed[2], m_original[m_original.size() - 4]);
    EXPECT_TRUE(apply([&] { return m_editor.Transforms().Reverse(); }) == m_original);
    // Takes back the second reversal only, which leaves the audio reversed once. expectUndone()
    // then takes back the first.
    ASSERT_EQ(m_editor.Undo(), 0);
    EXPECT_TRUE(samples() == reversed);
    expectUndone();
}

TEST_F(EditorTransformsTest, LevelsAndFullScale)
{
    // The share of samples at the limit, from 0 to 1. Comparing the magnitude with 32767 catches
    // both 32767 and -32768.
    auto atFullScale = [](const std::vector<double> &v) {
        const auto clipped = std::count_if(v.begin(), v.end(), [](double x) { return std::fabs(x) >= 32767; });
        return double(clipped) / double(v.size());
    };
    // `check` is called once for each channel, with that channel's values before and after in
    // 16-bit units.
    struct Case {
        const char *name;
        std::vector<double> audio;
        bool processOption;
        std::function<int32_t(controls::EditorTransforms &)> act;
        std::function<void(const std::vector<double> &before, const std::vector<double> &after)> check;
    };
    const std::vector<Case> cases = {
        {"a fade from 0 to 100 starts silent", sine(1.0, 440, 0.5), false,
         [](auto &t) { return t.Fade(0, 100); },
         [](const auto &before, const auto &after) {
             // The last 10 ms are compared with the same stretch of the original, because the fade
             // ends at 100 percent and should leave them almost as they were.
             EXPECT_EQ(after[0], 0);
             EXPECT_LT(rms(after, 0, 441), rms(before, 0, 441) * 0.02);
             EXPECT_NEAR(rms(after, after.size() - 441, after.size()), rms(before, before.size() - 441, before.size()),
                         rms(before, 0, 441) * 0.02);
         }},
        {"amplify 200 without the option saturates", sine(1.0, 440, 0.8), false,
         [](auto &t) { return t.Amplify(200); },
         [&](const auto &, const auto &after) { EXPECT_GT(atFullScale(after), 0.3); }},
        {"amplify 200 with the option stays below full scale", sine(1.0, 440, 0.8), true,
         [](auto &t) { return t.Amplify(200); },
         [&](const auto &before, const auto &after) {
             // Doubling a peak of 0.8 would need 1.6 of full scale. With the option the gain is
             // held to what fits, 32767 / 26214 or about 1.25, and the same gain applies to every
             // sample. Steps of 97 frames do not match the tone's period of about 100, so the
             // samples compared come from all parts of the wave.
             EXPECT_LT(atFullScale(after), 0.02);
             const double gain = 32767.0 / peakOf(before);
             for (size_t i = 0; i < after.size(); i += 97)
                 ASSERT_NEAR(after[i], before[i] * gain, 2.0) << i;
         }},
        {"normalise 50 peaks at half scale", sine(1.0, 440, 0.2), false,
         [](auto &t) { return t.Normalise(50, false); },
         [](const auto &, const auto &after) { EXPECT_NEAR(peakOf(after), 16384, 2); }},
        {"normalise keeps a DC offset unless asked", sine(1.0, 440, 0.2, 0.1), false,
         [](auto &t) { return t.Normalise(50, false); },
         [](const auto &, const auto &after) {
             // The offset counts towards the peak: 0.1 + 0.2 = 0.3 is raised to 0.5. The offset
             // grows by the same 1.67, from about 3277 to about 5460, well above the 4000 asked
             // for.
             EXPECT_NEAR(peakOf(after), 16384, 2);
             EXPECT_GT(mean(after), 4000);
         }},
        {"normalise removes a DC offset when asked", sine(1.0, 440, 0.2, 0.1), false,
         [](auto &t) { return t.Normalise(50, true); },
         [](const auto &, const auto &after) {
             // With the offset gone the peak is the tone's own 0.2, so reaching half scale takes a
             // gain of 2.5.
             EXPECT_NEAR(peakOf(after), 16384, 2);
             EXPECT_NEAR(mean(after), 0, 20);
         }},
        {"compress at 50 lowers a loud passage and leaves a quiet one",
         joined({sine(1.0, 440, 0.1), sine(1.0, 440, 0.8)}), false,
         // The threshold at 30 percent of full scale.
         [](auto &t) { return t.Compress(9830, 50, 100); },
         [](const auto &before, const auto &after) {
             // The quiet tone peaks at about 3277, below the threshold, and the loud one at about
             // 26214, above it. Measuring starts 0.2 s into the first tone and 0.5 s into the
             // second, which leaves the gain time to settle after each change of level.
             EXPECT_NEAR(decibels(rms(after, 8820, 44100), rms(before, 8820, 44100)), 0, 0.5);
             EXPECT_LT(decibels(rms(after, 66150, 88200), rms(before, 66150, 88200)), -3);
         }},
        {"expand at 50 lowers a quiet passage and leaves a loud one",
         joined({sine(1.0, 440, 0.1), sine(1.0, 440, 0.8)}), false,
         [](auto &t) { return t.Expand(9830, 50, 100); },
         [](const auto &before, const auto &after) {
             // The reverse of the compressor case: the tone below the threshold must fall by more
             // than 6 dB, to less than half its level.
             EXPECT_LT(decibels(rms(after, 8820, 44100), rms(before, 8820, 44100)), -6);
             EXPECT_NEAR(decibels(rms(after, 66150, 88200), rms(before, 66150, 88200)), 0, 0.5);
         }},
        {"white noise at the default level", sine(1.0, 440, 0.5), false,
         [](auto &t) { return t.FillNoise(0, 1); },
         [](const auto &, const auto &after) {
             // Evenly spread within -12 dB of full scale.
             EXPECT_LE(peakOf(after), 8232);
             // Values spread evenly between -a and a have an rms of a divided by the square root
             // of 3, here about 4752. The tone that was there would change this figure, so the
             // noise has to replace it and not add to it.
             EXPECT_NEAR(rms(after, 0, after.size()), 8231 / std::sqrt(3.0), 100);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.audio);
        // Set for every case, because the editor is shared and the option would otherwise stay on
        // after the one case that uses it.
        m_editor.Transforms().setProcessOption(c.processOption);
        const auto result = apply([&] { return c.act(m_editor.Transforms()); });
        ASSERT_EQ(result.size(), m_original.size());
        for (int channel : {0, 1})
            c.check(channelOf(m_original, 2, channel), channelOf(result, 2, channel));
        expectUndone();
    }
}

TEST_F(EditorTransformsTest, DeleteSilenceRemovesAGapBetweenTwoTones)
{
    open(joined({sine(1.0, 440, 0.5), std::vector<double>(kRate, 0.0), sine(1.0, 440, 0.5)}));
    // 1 % of full scale, 100 ms attack, 25 ms release.
    apply([&] { return m_editor.Transforms().DeleteSilence(328, 100, 25); });
    // The tones and 25 ms of the gap next to each.
    EXPECT_NEAR(double(m_editor.Cursor().AudioLength()), 2 * kRate + 2 * 1103, 4);
    // Of 132300 frames about 88200 + 2206 = 90406 remain, and the selection has to end there, not
    // at the old length.
    EXPECT_EQ(m_editor.Cursor().SelectionEnd(), m_editor.Cursor().AudioLength());
    expectUndone();
}

TEST_F(EditorTransformsTest, TelephoneFilterKeepsTheSpeechBand)
{
    // The limits are changes of level in decibels. -200 stands for any strong loss, while -12 dB
    // means that at most a quarter of the amplitude is left.
    struct Case {
        double hz;
        double lowestDb;
        double highestDb;
    };
    for (const Case &c : std::vector<Case>{{100, -200, -12}, {1000, -3, 3}, {8000, -200, -12}}) {
        SCOPED_TRACE(c.hz);
        open(sine(0.5, c.hz, 0.5));
        const auto result = apply([&] { return m_editor.Transforms().BandFilter(1650, 100); });
        const auto before = channelOf(m_original, 2);
        const auto after = channelOf(result, 2);
        // Past the filter's settling.
        const double change = decibels(rms(after, 4410, after.size()), rms(before, 4410, before.size()));
        EXPECT_GE(change, c.lowestDb);
        EXPECT_LE(change, c.highestDb);
        expectUndone();
    }
}

TEST_F(EditorTransformsTest, DelayAddsACopyLater)
{
    std::vector<double> click(kRate / 2, 0.0);
    // Divided by 32768 here and multiplied by it in frames(), so the click arrives as exactly
    // 10000.
    click[1000] = 10000.0 / 32768.0;
    open(click, 1);
    // 50 ms, the copy at 75 %, each further copy at 60 % of the one before.
    const auto result = channelOf(apply([&] { return m_editor.Transforms().Delay(50, 75, 60); }), 1);
    // 50 ms at 44100 frames per second.
    const size_t later = 2205;
    for (size_t i = 0; i < result.size(); ++i) {
        // 10000 * 0.75 = 7500, then 7500 * 0.6 = 4500 and 4500 * 0.6 = 2700. All frames between
        // the copies must stay silent.
        const double expected = i == 1000 ? 10000 : i == 1000 + later ? 7500 : i == 1000 + 2 * later ? 4500
                               : i == 1000 + 3 * later ? 2700 : 0;
        // The next copy, 1620, would fall on frame 9820, so the comparison stops just before it.
        if (i < 1000 + 4 * later) {
            ASSERT_NEAR(result[i], expected, 1) << i;
        }
    }
    expectUndone();
}

TEST_F(EditorTransformsTest, SelectedChannelsAndSelectionOnly)
{
    // A quarter of full scale, so doubling cannot clip and the result can be compared sample by
    // sample.
    open(sine(1.0, 440, 0.25));
    m_editor.Cursor().select(11025, 33075);
    // Channels count from 1. Deselecting the second leaves the odd positions of the interleaved
    // samples out of the transform.
    m_editor.Channels().setCurrent(2);
    m_editor.Channels().setSelected(false);
    const auto result = apply([&] { return m_editor.Transforms().Amplify(200); });
    for (size_t f = 0; f < size_t(kRate); ++f) {
        const bool inside = f >= 11025 && f < 33075;
        // Amplified samples may differ by one through rounding, but the deselected channel has to
        // match exactly, inside the selection too.
        ASSERT_NEAR(result[2 * f], inside ? 2.0 * m_original[2 * f] : m_original[2 * f], 1) << f;
        ASSERT_EQ(result[2 * f + 1], m_original[2 * f + 1]) << f;
    }
    EXPECT_EQ(m_editor.Cursor().SelectionStart(), 11025);
    EXPECT_EQ(m_editor.Cursor().SelectionEnd(), 33075);
    expectUndone();

    // Without a channel or a selection nothing changes, but the end is
    // still told.
    m_editor.Channels().setCurrent(1);
    // The second channel is still deselected from above, so now none is selected.
    m_editor.Channels().setSelected(false);
    EXPECT_TRUE(apply([&] { return m_editor.Transforms().Fade(0, 0); }) == m_original);
    // With a channel selected again, the missing selection is the only reason left for nothing to
    // happen.
    m_editor.Channels().setSelected(true);
    m_editor.Cursor().clearSelection(100);
    EXPECT_TRUE(apply([&] { return m_editor.Transforms().Fade(0, 0); }) == m_original);
    EXPECT_TRUE(apply([&] { return m_editor.Transforms().Erase(); }) == m_original);
    // The amplification was undone above, so an undo step here could only come from one of the
    // calls that changed nothing.
    EXPECT_FALSE(m_editor.CanUndo());
}

TEST_F(EditorTransformsTest, ModulationKeepsLengthAndUndoes)
{
    struct Case {
        const char *name;
        std::function<int32_t(controls::EditorTransforms &)> act;
        // The highest and lowest pitch over 10 ms stretches, in semitones.
        double sharpest;
        double flattest;
    };
    const std::vector<Case> cases = {
        {"vibrato at full depth swings a semitone", [](auto &t) { return t.Vibrato(100, 10, 0); }, 0.8, -0.8},
        {"flanger", [](auto &t) { return t.Flanger(5, 75, 50, 50, 50, 0); }, 0, 0},
        {"chorus", [](auto &t) { return t.Chorus(20, 60, 50, 50, 50, 0); }, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(sine(1.0, 440, 0.3));
        const auto result = apply([&] { return c.act(m_editor.Transforms()); });
        ASSERT_EQ(result.size(), m_original.size());
        EXPECT_FALSE(result == m_original);
        // A zero marks the cases without a pitch check. The flanger and chorus only have to keep
        // the length, alter the audio and undo.
        if (c.sharpest != 0) {
            const auto tone = channelOf(result, 2);
            double sharpest = -100;
            double flattest = 100;
            // Starts 100 ms in and moves on by whole stretches of 10 ms. The condition drops an
            // incomplete one at the end.
            for (size_t at = 4410; at + 441 <= tone.size(); at += 441) {
                // Twelve semitones make a doubling, so about 466.2 Hz is one above 440 Hz.
                const double semitones = 12 * std::log2(frequency(tone, at, at + 441) / 440);
                sharpest = std::max(sharpest, semitones);
                flattest = std::min(flattest, semitones);
            }
            EXPECT_GT(sharpest, c.sharpest);
            EXPECT_LT(sharpest, 1.1);
            EXPECT_LT(flattest, c.flattest);
            EXPECT_GT(flattest, -1.1);
            // Over the whole length the swings up and down have to cancel out, to within 1
            // percent.
            EXPECT_NEAR(frequency(tone, 4410, tone.size()), 440, 4.4);
        }
        expectUndone();
    }
}

TEST_F(EditorTransformsTest, BadValuesFailAndChangeNothing)
{
    open(sine(0.5, 440, 0.3));
    // Each call returns 0 although its values are bad, because the failure is reported when the
    // job ends and not when it starts.
    for (const auto &act : std::vector<std::function<int32_t()>>{
             [&] { return m_editor.Transforms().ChangeSpeed(0); },
             [&] { return m_editor.Transforms().BandFilter(200, 100); },
             [&] { return m_editor.Transforms().FillNoise(0, 7); },
             // A transform that throws, and one whose channels come back of
             // different lengths.
             [&] {
                 return m_editor.document().process(0, 100, {}, false,
                                                    [](audioedit::FloatAudio &, const auto &) -> QString {
                                                        throw std::bad_alloc();
                                                    });
             },
             [&] {
                 return m_editor.document().process(0, 100, {}, false, [](audioedit::FloatAudio &audio, const auto &) {
                     // Shortens one channel only, so the two no longer have the same number of
                     // samples.
                     audio.channels[1].pop_back();
                     return QString();
                 });
             }}) {
        QSignalSpy changed(&m_editor, &AudioEditor2::AudioChanged);
        // ChangeFailed() is true while AudioChanged is being delivered and false again afterwards,
        // so it has to be read inside a handler.
        bool failedWhenTold = false;
        const auto watch = QObject::connect(&m_editor, &AudioEditor2::AudioChanged,
                                            [&] { failedWhenTold = m_editor.ChangeFailed(); });
        ASSERT_EQ(act(), 0);
        settle();
        // The handler writes to a variable of this round, so it must be gone before that variable
        // is.
        QObject::disconnect(watch);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(failedWhenTold);
        EXPECT_FALSE(m_editor.ChangeFailed());
        EXPECT_NE(m_editor.document().lastJobError(), 0);
        EXPECT_FALSE(m_editor.LastError().isEmpty());
        EXPECT_TRUE(samples() == m_original);
        EXPECT_FALSE(m_editor.CanUndo());
    }
}
