#include "speech/SpeechRenderer.h"

#include "audiofile/AudioFile.h"

#include "AudioFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Rendered {
    int32_t sampleRate = 0;
    int16_t channels = 0;
    double seconds = 0;
    double level = 0; // RMS, percent of full scale
};

Rendered readBack(const QString &path)
{
    audiofile::AudioFile file;
    Rendered r;
    if (file.Open(path) != 0)
        return r;
    r.sampleRate = file.SampleRate();
    r.channels = file.Channels();
    std::vector<int16_t> all;
    for (auto block = file.ReadSamples(44100); !block.empty(); block = file.ReadSamples(44100))
        all.insert(all.end(), block.begin(), block.end());
    r.seconds = r.sampleRate > 0 ? double(all.size()) / r.channels / r.sampleRate : 0;
    r.level = audiotest::rmsPercent(all);
    return r;
}

const QString kSentence = QStringLiteral("The council has agreed to rebuild the harbour wall before the winter storms.");

} // namespace

// A sentence becomes a 16-bit WAV in the format set, long enough and loud
// enough to be speech; the mono format is honoured too.
TEST(SpeechRenderer, SpeaksIntoTheSetFormat)
{
    QTemporaryDir dir;
    struct Case {
        int32_t rate;
        int16_t channels;
    };
    for (const Case c : {Case{44100, 2}, Case{22050, 1}, Case{48000, 2}}) {
        SCOPED_TRACE(std::to_string(c.rate) + "/" + std::to_string(c.channels));
        auto renderer = speech::CreateSpeechRenderer();
        renderer->SetOutputFormat(c.rate, c.channels);
        const QString path = dir.filePath(QStringLiteral("s%1.wav").arg(c.rate));
        ASSERT_TRUE(renderer->RenderToFile(kSentence, path, 16)) << renderer->LastError().toStdString();
        const Rendered r = readBack(path);
        EXPECT_EQ(r.sampleRate, c.rate);
        EXPECT_EQ(r.channels, c.channels);
        EXPECT_GT(r.seconds, 0.5);
        EXPECT_LT(r.seconds, 20.0);
        EXPECT_GT(r.level, 1.0);
    }
}

// The fastest rate speaks the sentence in less time than the slowest, and
// a new renderer starts at 0.
TEST(SpeechRenderer, RateChangesTheLength)
{
    QTemporaryDir dir;
    auto renderer = speech::CreateSpeechRenderer();
    EXPECT_EQ(renderer->Rate(), 0);
    double seconds[2] = {};
    const int32_t rates[2] = {-10, 10};
    for (int i = 0; i < 2; ++i) {
        renderer->setRate(rates[i]);
        const QString path = dir.filePath(QStringLiteral("r%1.wav").arg(i));
        ASSERT_TRUE(renderer->RenderToFile(kSentence, path, 16));
        seconds[i] = readBack(path).seconds;
    }
    EXPECT_GT(seconds[0], 1.5 * seconds[1]);
}

TEST(SpeechRenderer, WordsPerMinuteFollowTheScale)
{
    const std::pair<int32_t, int32_t> cases[] = {{0, 175}, {1, 193}, {-1, 159}, {5, 282}, {-10, 80}, {10, 450}, {30, 450}};
    for (const auto &[rate, words] : cases)
        EXPECT_EQ(speech::WordsPerMinute(rate), words) << rate;
}

// Voices: selected by number or by name in any letter case, the selected
// name reported; an unknown name or number keeps the voice.
TEST(SpeechRenderer, SelectsVoices)
{
    auto renderer = speech::CreateSpeechRenderer();
    ASSERT_GT(renderer->VoiceCount(), 1);
    renderer->SelectVoice(1);
    const QString second = renderer->VoiceName();
    renderer->SelectVoice(0);
    const QString first = renderer->VoiceName();
    EXPECT_NE(first, second);
    EXPECT_TRUE(renderer->SelectVoiceByName(second.toUpper()));
    EXPECT_EQ(renderer->VoiceName(), second);
    EXPECT_FALSE(renderer->SelectVoiceByName(QStringLiteral("No Such Voice")));
    renderer->SelectVoice(renderer->VoiceCount());
    EXPECT_EQ(renderer->VoiceName(), second);
    ASSERT_TRUE(renderer->SelectVoiceByName(QStringLiteral("English (Great Britain)")));
    EXPECT_EQ(renderer->VoiceName(), QStringLiteral("English (Great Britain)"));
}

// Two renderers keep their own voices: a render by one does not change the
// other's, and both speak.
TEST(SpeechRenderer, RenderersKeepTheirOwnVoice)
{
    QTemporaryDir dir;
    auto a = speech::CreateSpeechRenderer();
    auto b = speech::CreateSpeechRenderer();
    ASSERT_TRUE(a->SelectVoiceByName(QStringLiteral("English (America)")));
    ASSERT_TRUE(a->RenderToFile(kSentence, dir.filePath(QStringLiteral("a.wav")), 16));
    EXPECT_EQ(b->VoiceName(), QStringLiteral("English (Great Britain)"));
    ASSERT_TRUE(b->RenderToFile(kSentence, dir.filePath(QStringLiteral("b.wav")), 16));
    EXPECT_EQ(a->VoiceName(), QStringLiteral("English (America)"));
}

// What cannot be written fails with a reason and leaves no file.
TEST(SpeechRenderer, RefusesWhatItCannotWrite)
{
    QTemporaryDir dir;
    auto renderer = speech::CreateSpeechRenderer();
    EXPECT_FALSE(renderer->RenderToFile(kSentence, dir.filePath(QStringLiteral("eight.wav")), 8));
    EXPECT_FALSE(renderer->LastError().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("eight.wav"))));
    EXPECT_FALSE(renderer->RenderToFile(kSentence, dir.filePath(QStringLiteral("missing/x.wav")), 16));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing/x.wav"))));
}
