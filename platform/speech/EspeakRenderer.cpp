#include "EspeakRenderer.h"

#include "audiofile/AudioFile.h"
#include "audiofile/SampleFormatConverter.h"

#include <espeak-ng/speak_lib.h>

#include <QFile>
#include <algorithm>
#include <mutex>
#include <vector>

namespace speech {

namespace {

// The engine started once for the process: its sample rate (0 when it could
// not start) and its voices' names, in the engine's order.
struct Engine {
    int sampleRate = 0;
    QStringList voices;
    std::mutex lock;
    std::vector<int16_t> *collecting = nullptr; // under the lock
};

int collect(short *wave, int count, espeak_EVENT *);

Engine &engine()
{
    static Engine *started = [] {
        auto *e = new Engine; // lives as long as the process, as the engine does
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate > 0) {
            e->sampleRate = rate;
            espeak_SetSynthCallback(collect);
            if (const espeak_VOICE **list = espeak_ListVoices(nullptr))
                for (int i = 0; list[i]; ++i)
                    e->voices << QString::fromUtf8(list[i]->name);
        }
        return e;
    }();
    return *started;
}

int collect(short *wave, int count, espeak_EVENT *)
{
    std::vector<int16_t> *into = engine().collecting;
    if (wave && count > 0 && into)
        into->insert(into->end(), wave, wave + count);
    return 0;
}

} // namespace

EspeakRenderer::EspeakRenderer()
{
    m_voiceNames = engine().voices;
    m_voice = m_voiceNames.isEmpty() ? -1 : 0;
    const int english = m_voiceNames.indexOf(QStringLiteral("English (Great Britain)"));
    if (english >= 0)
        m_voice = english;
}

void EspeakRenderer::SetOutputFormat(int32_t sampleRate, int16_t channels)
{
    m_sampleRate = sampleRate;
    m_channels = channels;
}

void EspeakRenderer::setRate(int32_t rate)
{
    m_rate = std::clamp(rate, -10, 10);
}

void EspeakRenderer::SelectVoice(int32_t number)
{
    if (number >= 0 && number < VoiceCount())
        m_voice = number;
}

bool EspeakRenderer::SelectVoiceByName(const QString &name)
{
    for (int i = 0; i < m_voiceNames.size(); ++i) {
        if (m_voiceNames.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            m_voice = i;
            return true;
        }
    }
    return false;
}

QString EspeakRenderer::VoiceName() const
{
    return m_voice >= 0 && m_voice < m_voiceNames.size() ? m_voiceNames.at(m_voice) : QString();
}

bool EspeakRenderer::RenderToFile(const QString &text, const QString &fileName, int16_t bitsPerSample)
{
    m_lastError.clear();
    if (bitsPerSample != 16) {
        m_lastError = QStringLiteral("Only 16 bits per sample can be written");
        return false;
    }
    if (m_sampleRate <= 0 || m_channels < 1 || m_channels > 2) {
        m_lastError = QStringLiteral("The output format %1 Hz, %2 channels cannot be written").arg(m_sampleRate).arg(m_channels);
        return false;
    }
    Engine &e = engine();
    if (e.sampleRate <= 0) {
        m_lastError = QStringLiteral("The speech engine could not be started");
        return false;
    }

    std::vector<int16_t> spoken;
    {
        std::lock_guard<std::mutex> guard(e.lock);
        const QByteArray voice = VoiceName().toUtf8();
        if (!voice.isEmpty() && espeak_SetVoiceByName(voice.constData()) != EE_OK) {
            m_lastError = QStringLiteral("The voice '%1' could not be used").arg(VoiceName());
            return false;
        }
        espeak_SetParameter(espeakRATE, WordsPerMinute(m_rate), 0);
        const QByteArray utf8 = text.toUtf8();
        e.collecting = &spoken;
        const espeak_ERROR synth = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                                espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        e.collecting = nullptr;
        if (synth != EE_OK) {
            m_lastError = QStringLiteral("The speech engine could not speak the text");
            return false;
        }
    }

    audiofile::SampleFormatConverter converter;
    converter.SetInput(e.sampleRate, 1);
    converter.SetOutput(m_sampleRate, m_channels, 16);
    if (converter.Open() != 0) {
        m_lastError = converter.LastError();
        return false;
    }
    std::vector<int16_t> samples = converter.Convert(spoken);
    const std::vector<int16_t> rest = converter.Flush();
    samples.insert(samples.end(), rest.begin(), rest.end());

    audiofile::AudioFile file;
    file.SetPCMFormat(m_sampleRate, m_channels, 16);
    int32_t rc = file.Create(fileName, audiofile::AudioFile::fnWAV);
    if (rc == 0 && !samples.empty())
        rc = file.WriteSamples(samples);
    const int32_t closed = file.Close();
    if (rc == 0)
        rc = closed;
    if (rc != 0) {
        m_lastError = file.LastError();
        QFile::remove(fileName);
        return false;
    }
    return true;
}

} // namespace speech
