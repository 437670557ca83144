#pragma once
// A sound card through PortAudio, in its callback mode: stereo 16-bit
// frames at the engine's rate, one period at a time.

#include "AudioDevice.h"

typedef void PaStream;
struct PaStreamCallbackTimeInfo;

namespace playout {

class PortAudioDevice final : public AudioDevice {
public:
    ~PortAudioDevice() override;

    // Opens the named device ("" the default); null, with `why`, when it
    // cannot be opened.
    static std::unique_ptr<AudioDevice> open(const QString &name, Direction direction, QString &why);

    bool start(AudioCallback *callback) override;
    void stop() override;
    bool isNull() const override { return false; }
    bool lost() const override;

private:
    PortAudioDevice(const QString &name, Direction direction, PaStream *stream);
    static int paCallback(const void *input, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *timeInfo,
                          unsigned long flags, void *self);

    PaStream *m_stream = nullptr;
    AudioCallback *m_callback = nullptr;
    bool m_started = false;
};

} // namespace playout
