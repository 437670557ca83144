// The block processing of the audio copy: peak scan, levels, trims, scaling,
// mixing, the loudness weighting and the loudness windows.

#include "copy/LoudnessFilter.h"
#include "copy/LoudnessWindows.h"
#include "copy/NormaliseScan.h"
#include "copy/PeakScan.h"
#include "copy/VelourCompress.h"

#include "AudioFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using Samples = std::vector<int16_t>;

namespace {

Samples tone(int rate, int channels, int64_t frames, double frequency, double amplitude)
{
    return audiotest::toneSamples(audiotest::Tone{rate, channels, frames, frequency, amplitude});
}

} // namespace

// Levels are magnitudes: a negative peak counts, and -32768 counts as full
// scale without passing it.
TEST(CopyProcessing, PeakScanMeasuresMagnitudes)
{
    struct Case {
        Samples samples;
        int32_t magnitude;
    };
    const Case cases[] = {
        {{}, 0},
        {{0, 0}, 0},
        {{100, -16384, 200}, 16384},
        {{-32768, 5}, 32767},
        {{32767, -1}, 32767},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PeakScan::MaxMagnitude(c.samples.data(), c.samples.size()), c.magnitude);
        EXPECT_FLOAT_EQ(PeakScan::AudioScanBufferForMaxLevel(c.samples), float(c.magnitude / 32767.0 * 100.0));
    }
}

TEST(CopyProcessing, LevelConversions)
{
    const std::pair<float, float> decibels[] = {{0.0f, 100.0f}, {-6.0206f, 50.0f}, {-20.0f, 10.0f}, {6.0206f, 200.0f}};
    for (const auto &[db, percent] : decibels)
        EXPECT_NEAR(VelourCompress::DecibelsToPercent(db), percent, 0.001f) << db;
    // The inverse of the loudness windows' scale: a window at half of full
    // scale RMS reads as 50 percent.
    const double halfScale = LoudnessWindows::WindowLevel(16383.5 * 16383.5 * 10, 10);
    EXPECT_NEAR(VelourCompress::DecibelsToPercent(float(halfScale)), 50.0f, 0.001f);

    const std::pair<float, int32_t> levels[] = {
        {0.0f, 1},        {-5.0f, 1},       {0.00001f, 1},    {0.01f, 3},
        {50.0f, 16384},   {100.0f, 32767},  {150.0f, 32768},  {std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const auto &[percent, level] : levels)
        EXPECT_EQ(VelourCompress::PercentToLevel(percent), level) << percent;
}

// The trims keep whole frames, so channels never swap; a negative sample
// counts by its magnitude.
TEST(CopyProcessing, TrimsKeepWholeFrames)
{
    VelourCompress velour;
    velour.setChannels(2);
    struct Case {
        Samples block;
        int32_t level;
        Samples leading;
        Samples trailing;
    };
    const Case cases[] = {
        {{0, 0, 0, -500, 7, 8, 0, 0}, 500, {0, -500, 7, 8, 0, 0}, {0, 0, 0, -500}},
        {{1, 2, 3, 4}, 500, {}, {}},
        {{-32768, 0, 0, 0}, 32767, {-32768, 0, 0, 0}, {-32768, 0}},
        {{0, 0, 0, 0}, VelourCompress::PercentToLevel(0.00001f), {}, {}},
        {{32767, 32767}, VelourCompress::PercentToLevel(150.0f), {}, {}},
    };
    for (const Case &c : cases) {
        Samples leading = c.block;
        velour.TrimLeading(leading, c.level);
        EXPECT_EQ(leading, c.leading);
        Samples trailing = c.block;
        velour.TrimTrailing(trailing, c.level);
        EXPECT_EQ(trailing, c.trailing);
    }
    velour.setChannels(1);
    Samples mono{0, 0, 900, 0, 900, 0};
    velour.TrimTrailing(mono, 900);
    EXPECT_EQ(mono, (Samples{0, 0, 900, 0, 900}));
}

TEST(CopyProcessing, ScaleAndMixSaturateNeverWrap)
{
    Samples block{20000, -20000, 101, -101, 0, -32768};
    VelourCompress::Scale(block, 200.0f);
    EXPECT_EQ(block, (Samples{32767, -32768, 202, -202, 0, -32768}));
    Samples half{3, -3, 1001};
    VelourCompress::Scale(half, 50.0f);
    EXPECT_EQ(half, (Samples{2, -2, 501})); // to the nearest, halves away from zero
    Samples same{5, -7};
    VelourCompress::Scale(same, 100.0f);
    EXPECT_EQ(same, (Samples{5, -7}));

    // The overlap is summed at the two volumes; the block's rest is untouched,
    // carried samples past the block's end are not used.
    const Samples mixed = VelourCompress::Mix({8000, 8000, 4000, 4000}, 75.0f, {4000, 4000}, 75.0f);
    EXPECT_EQ(mixed, (Samples{9000, 9000, 4000, 4000}));
    EXPECT_EQ(VelourCompress::Mix({30000, -30000}, 100.0f, {30000, -30000, 1, 1}, 100.0f), (Samples{32767, -32768}));
    EXPECT_EQ(VelourCompress::Mix({10, 20}, 50.0f, {}, 50.0f), (Samples{10, 20}));
}

// The weighting: bass falls away under 150 Hz, the body of a voice counts a
// little less, the presence range passes at unity; its state runs on from
// block to block.
TEST(CopyProcessing, LoudnessWeighting)
{
    const LoudnessFilter filter(44100, 1, NormaliseScan::kLowCornerHz, NormaliseScan::kShelfCornerHz);
    EXPECT_LT(filter.GainAt(40), 0.05);
    EXPECT_LT(filter.GainAt(60), 0.15);
    EXPECT_NEAR(filter.GainAt(150), 0.707 * 0.7, 0.1);
    EXPECT_GT(filter.GainAt(390), 0.7);
    EXPECT_NEAR(filter.GainAt(3000), 1.0, 0.02);
    EXPECT_NEAR(filter.GainAt(10000), 1.0, 0.01);
    for (double f = 20; f < 20000; f *= 1.1)
        EXPECT_LE(filter.GainAt(f), 1.0001) << f;

    // Measured on samples, after the filter has settled.
    VelourCompress velour;
    velour.setChannels(2);
    velour.setSampleRate(44100);
    for (const auto &[frequency, low, high] : {std::tuple{60.0, 0.0, 0.16}, {1000.0, 0.9, 1.0}, {3000.0, 0.97, 1.01}}) {
        Samples block = tone(44100, 2, 44100, frequency, 0.5);
        const double before = audiotest::rmsPercent(Samples(block.begin() + 44100, block.end()));
        velour.ResetFilter();
        velour.Filter(block, NormaliseScan::kLowCornerHz, NormaliseScan::kShelfCornerHz);
        const double after = audiotest::rmsPercent(Samples(block.begin() + 44100, block.end()));
        EXPECT_GE(after / before, low) << frequency;
        EXPECT_LE(after / before, high) << frequency;
    }

    Samples whole = tone(22050, 1, 4000, 300, 0.6);
    Samples first(whole.begin(), whole.begin() + 1500), second(whole.begin() + 1500, whole.end());
    velour.setChannels(1);
    velour.setSampleRate(22050);
    velour.Filter(whole, 150, 390);
    velour.ResetFilter();
    velour.Filter(first, 150, 390);
    velour.Filter(second, 150, 390);
    first.insert(first.end(), second.begin(), second.end());
    EXPECT_EQ(first, whole);

    // A full-scale square wave's edges overshoot: they are held at full
    // scale, never wrapped to the other sign.
    Samples square;
    for (int i = 0; i < 4410; ++i)
        square.push_back((i / 11) % 2 ? -32768 : 32767);
    const Samples input = square;
    velour.setSampleRate(44100);
    velour.Filter(square, 150, 390);
    for (size_t i = 100; i < square.size(); ++i) {
        if (input[i] == input[i - 1] && input[i] != input[i - 2]) { // just after an edge
            EXPECT_EQ(square[i] > 0, input[i] > 0) << i;
        }
    }
}

// The window list holds exactly the windows measured: whole windows within
// each block, leftovers dropped, silent windows at one step's level.
TEST(CopyProcessing, LoudnessWindowsAndTheirShare)
{
    LoudnessWindows windows(10, 2, 1000);
    Samples block(2 * 25, 0); // two and a half windows of silence
    windows.AddBlock(block);
    EXPECT_EQ(windows.Count(), 2);
    EXPECT_DOUBLE_EQ(windows.Levels()[0], 20.0 * std::log10(1.0 / 32767.0));

    // Then windows at 10, 20, ... 80 percent RMS (a constant level).
    for (int level = 1; level <= 8; ++level) {
        const int16_t value = int16_t(std::lround(32767 * level / 10.0));
        windows.AddBlock(Samples(2 * 10, value));
    }
    EXPECT_EQ(windows.Count(), 10);
    double decibels = 0;
    ASSERT_TRUE(windows.LevelAtShare(0.95, decibels)); // position round(9.5) = 10: the loudest
    EXPECT_NEAR(VelourCompress::DecibelsToPercent(float(decibels)), 80.0, 0.01);
    ASSERT_TRUE(windows.LevelAtShare(0.5, decibels)); // position 5: 30 percent
    EXPECT_NEAR(VelourCompress::DecibelsToPercent(float(decibels)), 30.0, 0.01);

    LoudnessWindows none(2205, 2);
    none.AddBlock(Samples(2 * 2204, 1000));
    decibels = 7;
    EXPECT_FALSE(none.LevelAtShare(0.95, decibels));
    EXPECT_EQ(decibels, 7);
}

TEST(CopyProcessing, ScaleFactorByPeakAndByLoudness)
{
    VelourCompress velour;
    // By peak: the loudest sample, negative or not, reaches the target.
    {
        NormaliseScan scan(velour, false, 8000, 1, 8000);
        Samples block = tone(8000, 1, 8000, 440, 0.2);
        block[100] = -16384;
        scan.AddBlock(block);
        EXPECT_EQ(scan.PeakValue(), 16384);
        EXPECT_NEAR(scan.ScaleFactor(90), 90 / (16384 / 327.67) * 100, 0.01);
        EXPECT_EQ(scan.WindowCount(), 0);
    }
    // By loudness: a quiet tone is raised towards the target until its
    // (negative) peak reaches full scale.
    {
        NormaliseScan scan(velour, true, 8000, 1, 8000);
        Samples block = tone(8000, 1, 8000, 1000, 0.1);
        block[100] = -16384;
        scan.AddBlock(block);
        EXPECT_EQ(scan.WindowCount(), 20);
        float loudness = 0;
        ASSERT_TRUE(scan.LoudnessPercentage(loudness));
        const double gain = LoudnessFilter(8000, 1, NormaliseScan::kLowCornerHz, NormaliseScan::kShelfCornerHz)
                                .GainAt(1000);
        EXPECT_NEAR(loudness, 10 / std::sqrt(2.0) * gain, 0.2);
        EXPECT_NEAR(scan.ScaleFactor(90) / 100 * 16384, 32767, 0.5);
        // A modest target stays under the cap.
        EXPECT_NEAR(scan.ScaleFactor(10), 10 / loudness * 100, 0.01);
    }
    // Too short for a window: by peak. Silence: left as it is.
    {
        NormaliseScan scan(velour, true, 8000, 1, 100);
        Samples block = tone(8000, 1, 100, 1000, 0.5);
        scan.AddBlock(block);
        EXPECT_EQ(scan.WindowCount(), 0);
        EXPECT_NEAR(scan.ScaleFactor(100), 100 / scan.MaxPercentage() * 100, 0.01);
        NormaliseScan silent(velour, true, 8000, 1, 8000);
        Samples zeros(8000, 0);
        silent.AddBlock(zeros);
        EXPECT_EQ(silent.ScaleFactor(90), 100.0f);
    }
}
