// Every output format the converter offers, from plain WAV and from the lossy
// formats, and the length it reads from each.

#include "ConvertorFixture.h"
#include "ToneFile.h"
#include "WavFile.h"

#include <filesystem>
#include <fstream>
#include <cmath>
#include <vector>

namespace {

struct OutputFormat
{
    int rate, bits, channels;
};

const std::vector<OutputFormat> kOutputFormats = {
    {48000, 16, 2}, {48000, 8, 2}, {44100, 16, 2}, {44100, 8, 2}, {22050, 16, 2}, {22050, 8, 2},
    {48000, 16, 1}, {48000, 8, 1}, {44100, 16, 1}, {44100, 8, 1}, {22050, 16, 1}, {22050, 8, 1},
};

struct LossyFormat
{
    const char *extension;
    std::vector<const char *> encoders; // the first one this FFmpeg has is used
};

const std::vector<LossyFormat> kLossyFormats = {
    {"mp3", {"libmp3lame"}},
    {"ogg", {"libvorbis", "vorbis"}},
    {"m4a", {"aac"}},
    {"wma", {"wmav2"}},
};

// Lossy codecs add or drop up to a frame of padding at the ends.
constexpr double kSecondsTolerance = 0.1;
constexpr double kToneSeconds = 1.0;

const char *encoderFor(const LossyFormat &format)
{
    for (const char *encoder : format.encoders)
        if (hasEncoder(encoder))
            return encoder;
    return nullptr;
}

// The header fields every output must have for its format, and a file length
// that agrees with them.
void expectHeader(const WavFile &wav, const OutputFormat &f)
{
    const std::uint32_t blockAlign = f.channels * f.bits / 8;
    EXPECT_EQ(wav.riff, "RIFF");
    EXPECT_EQ(wav.riffSize, wav.fileBytes - 8);
    EXPECT_EQ(wav.wave, "WAVE");
    EXPECT_EQ(wav.fmt, "fmt ");
    EXPECT_EQ(wav.fmtSize, 18u);
    EXPECT_EQ(wav.formatTag, 1);
    EXPECT_EQ(wav.channels, f.channels);
    EXPECT_EQ(wav.sampleRate, std::uint32_t(f.rate));
    EXPECT_EQ(wav.bytesPerSecond, f.rate * blockAlign);
    EXPECT_EQ(wav.blockAlign, blockAlign);
    EXPECT_EQ(wav.bitsPerSample, f.bits);
    EXPECT_EQ(wav.extraBytes, 0);
    EXPECT_EQ(wav.data, "data");
    EXPECT_EQ(wav.dataSize, wav.fileBytes - 46) << "no pad byte, nothing after the samples";
    EXPECT_EQ(wav.dataSize % blockAlign, 0u);
}

class ConversionFormatsTest : public ConvertorFixture
{};

TEST_F(ConversionFormatsTest, WavAtTheSameRateConvertsExactly)
{
    for (const OutputFormat &f : kOutputFormats) {
        SCOPED_TRACE(testing::Message() << f.rate << " Hz " << f.bits << " bits " << f.channels << " ch");
        // An odd frame count: 8-bit mono data then ends on an odd byte.
        const std::int64_t frames = f.rate / 4 + 1;
        const std::uint32_t blockAlign = f.channels * f.bits / 8;

        // The same format: the samples pass unchanged.
        const std::string same = path("same.wav");
        ASSERT_EQ(writeToneFile(same, {.encoder = f.bits == 8 ? "pcm_u8" : "pcm_s16le", .sampleRate = f.rate,
                                       .channels = f.channels, .frames = frames}),
                  "");
        const std::string out = path("out.wav");
        std::ofstream(out) << "an older file at the output path is replaced";
        ASSERT_EQ(convert(same, out, f.rate, f.bits, f.channels), SONMERE_STATE_FINISHED);
        WavFile wav;
        ASSERT_TRUE(wav.read(out));
        expectHeader(wav, f);
        EXPECT_EQ(wav.dataSize, frames * blockAlign);
        EXPECT_EQ(wav.samples, wavDataChunk(same));

        // Other channels and bits at the same rate: the same number of frames.
        const std::string other = path("other.wav");
        ASSERT_EQ(writeToneFile(other, {.encoder = f.bits == 8 ? "pcm_s16le" : "pcm_u8", .sampleRate = f.rate,
                                        .channels = 3 - f.channels, .frames = frames}),
                  "");
        ASSERT_EQ(convert(other, out, f.rate, f.bits, f.channels), SONMERE_STATE_FINISHED);
        ASSERT_TRUE(wav.read(out));
        expectHeader(wav, f);
        EXPECT_EQ(wav.dataSize, frames * blockAlign);
        // Mono spread to stereo keeps its level; stereo folded to mono keeps it too.
        EXPECT_NEAR(wav.rms(), 0.5 / std::sqrt(2.0), 0.02);
    }
}

TEST_F(ConversionFormatsTest, AudioLengthOfWavAndOfNothing)
{
    const std::string wav = path("tone.wav");
    ASSERT_EQ(writeToneFile(wav, {.encoder = "pcm_s16le", .sampleRate = 22050, .channels = 1, .frames = 33075}), "");
    float seconds = -1.0f;
    EXPECT_EQ(lib().GetAudioLength(wav.c_str(), &seconds), SONMERE_OK);
    EXPECT_NEAR(seconds, 1.5, 1e-4);

    // Nothing to measure: a failure code and 0 seconds.
    const std::string garbage = path("garbage.mp3");
    std::ofstream(garbage) << std::string(5000, 'x');
    const std::string empty = path("empty.wav");
    std::ofstream{empty};
    for (const std::string &file : {path("missing.m4a"), garbage, empty, path("")}) {
        SCOPED_TRACE(file);
        seconds = -1.0f;
        EXPECT_LT(lib().GetAudioLength(file.c_str(), &seconds), 0);
        EXPECT_EQ(seconds, 0.0f);
    }
}

// One lossy format: a stereo 44100 Hz and a mono 22050 Hz tone made with
// FFmpeg's encoder for it.
class LossyFormatTest : public ConvertorFixture, public testing::WithParamInterface<LossyFormat>
{
protected:
    void SetUp() override
    {
        ConvertorFixture::SetUp();
        const LossyFormat &format = GetParam();
        const char *encoder = encoderFor(format);
        if (!encoder)
            GTEST_SKIP() << "this FFmpeg has no encoder for ." << format.extension;
        for (const auto &[rate, channels] : {std::pair{44100, 2}, std::pair{22050, 1}}) {
            const std::string error = writeToneFile(
                source(channels), {.encoder = encoder, .sampleRate = rate, .channels = channels,
                                   .frames = std::int64_t(kToneSeconds * rate)});
            ASSERT_EQ(error, "") << source(channels);
        }
    }

    std::string source(int channels) const
    {
        return path("tone-" + std::to_string(channels) + "ch." + GetParam().extension);
    }
};

TEST_P(LossyFormatTest, ConvertsToEveryFormat)
{
    for (const OutputFormat &f : kOutputFormats) {
        SCOPED_TRACE(testing::Message() << f.rate << " Hz " << f.bits << " bits " << f.channels << " ch");
        // Stereo outputs from the mono source and mono outputs from the
        // stereo one, so every row resamples and remixes.
        const std::string out = path("out.wav");
        ASSERT_EQ(convert(source(3 - f.channels), out, f.rate, f.bits, f.channels), SONMERE_STATE_FINISHED);
        WavFile wav;
        ASSERT_TRUE(wav.read(out));
        expectHeader(wav, f);
        EXPECT_NEAR(wav.seconds(), kToneSeconds, kSecondsTolerance);
        EXPECT_NEAR(wav.rms(), 0.5 / std::sqrt(2.0), 0.05);
    }
}

TEST_P(LossyFormatTest, TellsItsLength)
{
    for (int channels : {1, 2}) {
        SCOPED_TRACE(source(channels));
        float seconds = -1.0f;
        EXPECT_EQ(lib().GetAudioLength(source(channels).c_str(), &seconds), SONMERE_OK);
        EXPECT_NEAR(seconds, kToneSeconds, kSecondsTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, LossyFormatTest, testing::ValuesIn(kLossyFormats),
                         [](const testing::TestParamInfo<LossyFormat> &info) { return info.param.extension; });

} // namespace
