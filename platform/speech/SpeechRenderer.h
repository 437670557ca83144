#pragma once
// A text-to-audio renderer: speaks a text into a WAV file in the output
// format it was given, with the voice and speaking rate it holds. Each
// renderer keeps its own voice, rate and format; renderers made one after
// another share the one engine of the process.
//
// Voices are numbered from 0 to VoiceCount() - 1 and known by the names the
// engine gives them. The rate is on a scale from -10 (slowest) to 10
// (fastest), 0 the engine's ordinary pace.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace speech {

class SpeechRenderer {
public:
    virtual ~SpeechRenderer() = default;

    // The rate and channel count of every following render.
    virtual void SetOutputFormat(int32_t sampleRate, int16_t channels) = 0;
    // Speaks the text into a new WAV file of that name (a file there is
    // replaced). Only 16 bits per sample are made. False with LastError
    // when nothing could be written.
    virtual bool RenderToFile(const QString &text, const QString &fileName, int16_t bitsPerSample) = 0;
    virtual QString LastError() const = 0;

    // -10 to 10; a value outside is brought within.
    virtual int32_t Rate() const = 0;
    virtual void setRate(int32_t rate) = 0;
    // Kept for callers that set it; it changes nothing of the speech.
    virtual int32_t NumericOption() const = 0;
    virtual void setNumericOption(int32_t value) = 0;

    virtual int32_t VoiceCount() const = 0;
    // A number outside the voices keeps the voice.
    virtual void SelectVoice(int32_t number) = 0;
    // Letter case ignored; False (the voice kept) when no voice has the name.
    virtual bool SelectVoiceByName(const QString &name) = 0;
    virtual QString VoiceName() const = 0;
};

// A new renderer: the engine's, unless a test has put its own maker in place.
std::unique_ptr<SpeechRenderer> CreateSpeechRenderer();

using SpeechRendererMaker = std::function<std::unique_ptr<SpeechRenderer>()>;
// Replaces the maker (an empty one restores the engine's); the old maker is
// returned so a test can put it back.
SpeechRendererMaker SetSpeechRendererMaker(SpeechRendererMaker maker);

// Words a minute for a rate of the -10 to 10 scale: 175 x 1.1^rate, rounded
// and kept within the engine's 80 to 450.
int32_t WordsPerMinute(int32_t rate);

} // namespace speech
