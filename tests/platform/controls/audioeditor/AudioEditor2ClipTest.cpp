// The editing surface's clip area between audio of different formats: a
// section copied in one audio and pasted or mix-pasted into other audio
// opened in the same surface (or into another surface) arrives converted to
// that audio's rate and channels, never as the first audio's pieces.

#include "audioeditor/AudioEditor2.h"

#include "AudioFixtures.h"

#include "playout/NullAudioDevice.h"

#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using controls::AudioEditor2;

namespace {

std::vector<int16_t> samplesOf(AudioEditor2 &editor, int64_t first, int64_t last)
{
    std::vector<int16_t> out(size_t(last - first) * size_t(editor.ChannelCount()));
    EXPECT_TRUE(editor.document().read(first, last - first, out.data()));
    return out;
}

// Rising zero crossings of the first channel per second: the tone's pitch.
double pitchOf(const std::vector<int16_t> &samples, int channels, int rate)
{
    int crossings = 0;
    const size_t frames = samples.size() / size_t(channels);
    for (size_t f = 1; f < frames; ++f)
        if (samples[(f - 1) * size_t(channels)] < 0 && samples[f * size_t(channels)] >= 0)
            ++crossings;
    return crossings * double(rate) / double(frames);
}

struct Format {
    int rate;
    int channels;
};

} // namespace

class AudioEditor2ClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        playout::AudioDevice::setNullOnly(true, true);
        m_editor.setTempFolder(m_folder.path());
    }
    void TearDown() override { playout::AudioDevice::setNullOnly(false); }

    void settle(AudioEditor2 &editor)
    {
        for (int i = 0; i < 4000 && editor.State() == AudioEditor2::esBusy; ++i)
            QTest::qWait(5);
        ASSERT_NE(editor.State(), AudioEditor2::esBusy);
    }

    // Opens two seconds of a tone of the format in the surface.
    void open(AudioEditor2 &editor, const QString &name, Format format, double frequency)
    {
        const QString path = m_folder.filePath(name);
        ASSERT_TRUE(audiotest::writeWav(path, audiotest::Tone{format.rate, format.channels, 2 * format.rate,
                                                              frequency, 0.5}));
        ASSERT_EQ(editor.OpenFile(path), 0) << editor.LastError().toStdString();
        settle(editor);
        ASSERT_EQ(editor.SampleRate(), format.rate);
        ASSERT_EQ(editor.ChannelCount(), format.channels);
    }

    void select(AudioEditor2 &editor, int64_t first, int64_t last)
    {
        editor.Cursor().setSelectionStart(first);
        editor.Cursor().setSelectionEnd(last);
        editor.Cursor().setHasSelection(true);
    }

    void placeCursor(AudioEditor2 &editor, int64_t at)
    {
        editor.Cursor().setHasSelection(false);
        editor.Cursor().setPosition(at);
    }

    QTemporaryDir m_folder;
    AudioEditor2 m_editor;
};

TEST_F(AudioEditor2ClipTest, PastesAndMixPastesIntoAudioOfAnotherFormat)
{
    struct Case {
        Format from;
        Format into;
    };
    const Case cases[] = {
        {{44100, 2}, {44100, 1}}, // fewer channels: the old abort
        {{44100, 1}, {44100, 2}}, // more channels
        {{8000, 1}, {44100, 2}},  // rate and channels: was 5.5 times too long
        {{48000, 2}, {22050, 2}}, // the rate only
        {{22050, 2}, {16000, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.rate << " Hz x" << c.from.channels << " into " << c.into.rate
                                        << " Hz x" << c.into.channels);
        // One second from a quarter second into a 1 kHz tone.
        open(m_editor, "from.wav", c.from, 1000);
        select(m_editor, c.from.rate / 4, c.from.rate / 4 + c.from.rate);
        ASSERT_EQ(m_editor.Copy(), 0) << m_editor.LastError().toStdString();

        // The other audio, a 250 Hz tone, in the same surface.
        open(m_editor, "into.wav", c.into, 250);
        const int64_t length = 2 * int64_t(c.into.rate);
        const int64_t at = c.into.rate / 2;
        const std::vector<int16_t> before = samplesOf(m_editor, 0, length);

        placeCursor(m_editor, at);
        ASSERT_EQ(m_editor.Paste(), 0) << m_editor.LastError().toStdString();
        settle(m_editor);
        const int64_t pastedLength = m_editor.Cursor().AudioLength() - length;
        EXPECT_NEAR(double(pastedLength), double(c.into.rate), 0.01 * c.into.rate) << "one second, not slowed";
        const std::vector<int16_t> pasted = samplesOf(m_editor, at, at + pastedLength);
        EXPECT_NEAR(pitchOf(pasted, c.into.channels, c.into.rate), 1000.0, 15.0) << "the copied tone's pitch";
        EXPECT_NEAR(audiotest::rmsPercent(pasted), 35.4, 2.5);
        if (c.into.channels == 2) {
            for (size_t f = 0; f < pasted.size() / 2; ++f)
                ASSERT_EQ(pasted[f * 2], pasted[f * 2 + 1]) << "both sides carry the tone, frame " << f;
        }
        if (c.from.rate == c.into.rate) {
            // Only the channels change: the samples arrive unchanged.
            const std::vector<int16_t> tone =
                audiotest::toneSamples(audiotest::Tone{c.into.rate, c.into.channels, 2 * c.into.rate, 1000, 0.5});
            const size_t offset = size_t(c.into.rate / 4) * size_t(c.into.channels);
            for (size_t i = 0; i < pasted.size(); ++i)
                ASSERT_LE(std::abs(pasted[i] - tone[offset + i]), 1) << "sample " << i;
        }
        EXPECT_EQ(samplesOf(m_editor, 0, at), std::vector<int16_t>(before.begin(), before.begin() + at * c.into.channels))
            << "the audio before the cursor stays";

        ASSERT_EQ(m_editor.Undo(), 0);
        ASSERT_EQ(m_editor.Cursor().AudioLength(), length);
        placeCursor(m_editor, at);
        ASSERT_EQ(m_editor.MixPaste(50, 50), 0) << m_editor.LastError().toStdString();
        settle(m_editor);
        ASSERT_EQ(m_editor.Cursor().AudioLength(), length) << "the clip fits inside the audio";
        const std::vector<int16_t> mixed = samplesOf(m_editor, at, at + pastedLength);
        for (size_t i = 0; i < mixed.size(); ++i) {
            const double expected = 0.5 * before[size_t(at * c.into.channels) + i] + 0.5 * pasted[i];
            ASSERT_LE(std::fabs(mixed[i] - expected), 1.0) << "sample " << i;
        }
        EXPECT_EQ(samplesOf(m_editor, at + pastedLength, length),
                  std::vector<int16_t>(before.begin() + (at + pastedLength) * c.into.channels, before.end()))
            << "the audio after the clip stays";
    }
}

TEST_F(AudioEditor2ClipTest, TheClipIsTheLastCopyOfAnySurface)
{
    AudioEditor2 other;
    other.setTempFolder(m_folder.path());
    open(m_editor, "first.wav", {44100, 2}, 1000);
    open(other, "second.wav", {22050, 1}, 250);

    // A copy here is there at once for the other surface, converted.
    select(m_editor, 0, 4410);
    ASSERT_EQ(m_editor.Copy(), 0);
    placeCursor(other, 0);
    ASSERT_EQ(other.Paste(), 0) << other.LastError().toStdString();
    settle(other);
    EXPECT_NEAR(double(other.Cursor().AudioLength()), 44100.0 + 2205, 4);

    // A copy there replaces it here: this surface's own pieces are stale.
    select(other, 0, 22050);
    ASSERT_EQ(other.Copy(), 0);
    placeCursor(m_editor, 0);
    ASSERT_EQ(m_editor.Paste(), 0) << m_editor.LastError().toStdString();
    settle(m_editor);
    EXPECT_NEAR(double(m_editor.Cursor().AudioLength()), 88200.0 + 44100, 8);
}
