#pragma once
// A speech renderer for tests: every text becomes exactly 1.0 s of tone in
// the set format, and what it was asked to say is kept with the voice it
// was said in and the folder it was written to. A text holding "UNSPEAKABLE"
// fails. Its voices are "Voice A", "Voice B" and "voice b" unless given; a new
// one speaks at rate 3, so a dialog showing 3 took its rate from the renderer.
#include "speech/SpeechRenderer.h"

#include "audiofile/AudioFile.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <memory>
#include <vector>

namespace speechtest {

// Interleaved 16-bit frames of a 440 Hz tone at a third of full scale.
inline std::vector<int16_t> tone(int32_t rate, int16_t channels, double seconds)
{
    const auto frames = int64_t(std::llround(rate * seconds));
    std::vector<int16_t> samples;
    samples.reserve(size_t(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(int16_t(10000 * std::sin(2 * M_PI * 440.0 * double(i) / rate)));
    return samples;
}

inline bool writeTone(const QString &path, double seconds, int32_t rate = 44100, int16_t channels = 2)
{
    audiofile::AudioFile file;
    file.SetPCMFormat(rate, channels, 16);
    if (file.Create(path, audiofile::AudioFile::fnWAV) != 0)
        return false;
    const bool ok = file.WriteSamples(tone(rate, channels, seconds)) == 0;
    return file.Close() == 0 && ok;
}

struct Said {
    QString text;
    QString voice;
    QString folder;
};

struct SpeechLog {
    QList<Said> said;
    QStringList texts() const
    {
        QStringList out;
        for (const Said &s : said)
            out << s.text;
        return out;
    }
};

class ToneRenderer : public speech::SpeechRenderer {
public:
    explicit ToneRenderer(std::shared_ptr<SpeechLog> log, QStringList voices = kVoices)
        : m_log(std::move(log))
        , m_voices(std::move(voices))
    {
    }
    void SetOutputFormat(int32_t sampleRate, int16_t channels) override
    {
        m_rate = sampleRate;
        m_channels = channels;
    }
    bool RenderToFile(const QString &text, const QString &fileName, int16_t bits) override
    {
        if (bits != 16 || text.contains(QLatin1String("UNSPEAKABLE")))
            return false;
        m_log->said << Said{text, VoiceName(), QFileInfo(fileName).absolutePath()};
        return writeTone(fileName, 1.0, m_rate, m_channels);
    }
    QString LastError() const override { return {}; }
    int32_t Rate() const override { return m_rateScale; }
    void setRate(int32_t rate) override { m_rateScale = rate; }
    int32_t NumericOption() const override { return m_option; }
    void setNumericOption(int32_t value) override { m_option = value; }
    int32_t VoiceCount() const override { return int32_t(m_voices.size()); }
    void SelectVoice(int32_t number) override
    {
        if (number >= 0 && number < VoiceCount())
            m_voice = number;
    }
    bool SelectVoiceByName(const QString &name) override
    {
        const int at = int(m_voices.indexOf(name));
        if (at >= 0)
            m_voice = at;
        return at >= 0;
    }
    QString VoiceName() const override { return m_voices.value(m_voice); }

    inline static const QStringList kVoices = {QStringLiteral("Voice A"), QStringLiteral("Voice B"),
                                               QStringLiteral("voice b")};

private:
    std::shared_ptr<SpeechLog> m_log;
    QStringList m_voices;
    int32_t m_rate = 44100;
    int16_t m_channels = 2;
    int32_t m_rateScale = 3;
    int32_t m_option = -1;
    int m_voice = 0;
};

// Puts the tone renderer in place for its lifetime; renderers made meanwhile
// write to `log`.
class ToneRenderers {
public:
    explicit ToneRenderers(QStringList voices = ToneRenderer::kVoices)
        : log(std::make_shared<SpeechLog>())
    {
        m_old = speech::SetSpeechRendererMaker(
            [l = log, voices] { return std::make_unique<ToneRenderer>(l, voices); });
    }
    ~ToneRenderers() { speech::SetSpeechRendererMaker(m_old); }
    std::shared_ptr<SpeechLog> log;

private:
    speech::SpeechRendererMaker m_old;
};

} // namespace speechtest
