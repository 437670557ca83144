#pragma once
// The renderer over espeak-ng. The engine is one per process and not made
// for several callers at once, so every render takes the engine's lock and
// gives it this renderer's voice and rate first. Its synthesis (the engine's
// own rate, one channel) is converted to the output format and written as a
// 16-bit PCM WAV file. A new renderer speaks British English when the voice
// is installed, else the first voice, at rate 0, 44100 Hz stereo.

#include "SpeechRenderer.h"

#include <QStringList>

namespace speech {

class EspeakRenderer : public SpeechRenderer {
public:
    EspeakRenderer();

    void SetOutputFormat(int32_t sampleRate, int16_t channels) override;
    bool RenderToFile(const QString &text, const QString &fileName, int16_t bitsPerSample) override;
    QString LastError() const override { return m_lastError; }

    int32_t Rate() const override { return m_rate; }
    void setRate(int32_t rate) override;
    int32_t NumericOption() const override { return m_numericOption; }
    void setNumericOption(int32_t value) override { m_numericOption = value; }

    int32_t VoiceCount() const override { return int32_t(m_voiceNames.size()); }
    void SelectVoice(int32_t number) override;
    bool SelectVoiceByName(const QString &name) override;
    QString VoiceName() const override;

private:
    QStringList m_voiceNames;
    int32_t m_voice = -1;
    int32_t m_rate = 0;
    int32_t m_numericOption = 0;
    int32_t m_sampleRate = 44100;
    int16_t m_channels = 2;
    QString m_lastError;
};

} // namespace speech
