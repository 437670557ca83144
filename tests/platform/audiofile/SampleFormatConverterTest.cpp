#include "audiofile/SampleFormatConverter.h"

#include "AudioFixtures.h"

#include <gtest/gtest.h>

using audiofile::SampleFormatConverter;
using audiotest::Tone;

// One second through the converter in quarter-second blocks, then Flush:
// one second comes out in the new rate and channels, as loud as it went in.
TEST(SampleFormatConverter, ConvertsRateAndChannels)
{
    struct Case {
        int inRate, inChannels, outRate, outChannels;
    };
    const Case cases[] = {
        {22050, 1, 44100, 2}, {44100, 2, 22050, 1}, {48000, 2, 44100, 2}, {44100, 1, 44100, 2}, {32000, 2, 32000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.inRate) + "/" + std::to_string(c.inChannels) + " -> " + std::to_string(c.outRate)
                     + "/" + std::to_string(c.outChannels));
        const Tone tone{c.inRate, c.inChannels, c.inRate, 440.0, 0.5};
        const std::vector<int16_t> in = audiotest::toneSamples(tone);
        SampleFormatConverter converter;
        converter.SetInput(c.inRate, int16_t(c.inChannels));
        converter.SetOutput(c.outRate, int16_t(c.outChannels), 16);
        int32_t result = -1;
        ASSERT_EQ(converter.Open(1, result), 0);
        EXPECT_EQ(result, 0);
        std::vector<int16_t> out;
        const size_t block = size_t(c.inRate / 4) * size_t(c.inChannels);
        for (size_t at = 0; at < in.size(); at += block) {
            const auto converted = converter.Convert(std::vector<int16_t>(in.begin() + at, in.begin() + std::min(in.size(), at + block)));
            out.insert(out.end(), converted.begin(), converted.end());
        }
        const auto rest = converter.Flush();
        out.insert(out.end(), rest.begin(), rest.end());
        ASSERT_EQ(out.size() % size_t(c.outChannels), 0u);
        EXPECT_NEAR(double(out.size() / size_t(c.outChannels)), double(c.outRate), 2.0);
        EXPECT_NEAR(audiotest::rmsPercent(out), audiotest::rmsPercent(in), 0.5);
    }
}

// Two channels become one by their average: opposite channels cancel.
TEST(SampleFormatConverter, AveragesStereoIntoMono)
{
    std::vector<int16_t> opposite;
    for (int i = 0; i < 4410; ++i)
        opposite.insert(opposite.end(), {int16_t(12000), int16_t(-12000)});
    SampleFormatConverter converter;
    converter.SetInput(44100, 2);
    converter.SetOutput(44100, 1);
    ASSERT_EQ(converter.Open(), 0);
    const auto out = converter.Convert(opposite);
    ASSERT_FALSE(out.empty());
    for (int16_t s : out)
        ASSERT_EQ(s, 0);
}

TEST(SampleFormatConverter, RefusesWhatItCannotMake)
{
    SampleFormatConverter converter;
    converter.SetInput(44100, 2);
    converter.SetOutput(44100, 2, 24);
    EXPECT_NE(converter.Open(), 0);
    converter.SetOutput(0, 2, 16);
    EXPECT_NE(converter.Open(), 0);
    EXPECT_FALSE(converter.IsOpen());
    EXPECT_FALSE(converter.LastError().isEmpty());
    EXPECT_TRUE(converter.Convert({1, 2, 3, 4}).empty());
}
