/*
 * Opens a stereo PortAudio stream in one direction and hands its periods to the AudioCallback
 * given to start(). open() returns the device stopped; start() and stop() may then alternate, and
 * the destructor stops the stream before closing it. A successful open() keeps one PortAudio
 * initialisation for the destructor to give back, while the failure paths after initialising give
 * theirs back themselves. Opening and closing take the same PortAudio mutex.
 */
#include "PortAudioDevice.h"

#include "RealTimeGuard.h"
#include "audiofile/PortAudioLock.h"

#include <portaudio.h>

namespace playout {

namespace {

bool hasDirection(const PaDeviceInfo *info, AudioDevice::Direction direction)
{
    return info && (direction == AudioDevice::Output ? info->maxOutputChannels : info->maxInputChannels) >=
                       kEngineChannels;
}

// The device of that name, the default one for "", paNoDevice when none.
PaDeviceIndex findDevice(const QString &name, AudioDevice::Direction direction)
{
    // The channel count of a default device is not checked here; one with too few channels fails
    // later, in Pa_OpenStream.
    if (name.isEmpty())
        return direction == AudioDevice::Output ? Pa_GetDefaultOutputDevice() : Pa_GetDefaultInputDevice();
    // A negative count is PortAudio's error answer: the loop is then skipped and the result is
    // paNoDevice.
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo *info = Pa_GetDeviceInfo(i);
        if (hasDirection(info, direction) && QString::fromUtf8(info->name) == name)
            return i;
    }
    return paNoDevice;
}

} // namespace

std::unique_ptr<AudioDevice> PortAudioDevice::open(const QString &name, Direction direction, QString &why)
{
    std::lock_guard<std::mutex> lock(audiofile::detail::portAudioMutex());
    if (Pa_Initialize() != paNoError) {
        why = QStringLiteral("no sound system");
        return nullptr;
    }
    const PaDeviceIndex device = findDevice(name, direction);
    if (device == paNoDevice) {
        why = name.isEmpty() ? QStringLiteral("no sound device") : QStringLiteral("no device of that name");
        Pa_Terminate();
        return nullptr;
    }
    PaStreamParameters parameters{};
    parameters.device = device;
    parameters.channelCount = kEngineChannels;
    parameters.sampleFormat = paInt16;
    const PaDeviceInfo *info = Pa_GetDeviceInfo(device);
    parameters.suggestedLatency =
        direction == Output ? info->defaultLowOutputLatency : info->defaultLowInputLatency;
    // Made before the stream because PortAudio needs its address for the callback. Its stream is
    // still null, so if opening fails its destructor neither terminates PortAudio a second time
    // nor locks the mutex already held here.
    auto self = std::unique_ptr<PortAudioDevice>(new PortAudioDevice(name, direction, nullptr));
    PaStream *stream = nullptr;
    const PaError error = Pa_OpenStream(&stream, direction == Input ? &parameters : nullptr,
                                        direction == Output ? &parameters : nullptr, kEngineRate, kPeriodFrames,
                                        paNoFlag, &PortAudioDevice::paCallback, self.get());
    if (error != paNoError) {
        why = QString::fromUtf8(Pa_GetErrorText(error));
        Pa_Terminate();
        return nullptr;
    }
    self->m_stream = stream;
    return self;
}

PortAudioDevice::PortAudioDevice(const QString &name, Direction direction, PaStream *stream)
    : AudioDevice(name, direction), m_stream(stream)
{
}

PortAudioDevice::~PortAudioDevice()
{
    stop();
    if (m_stream) {
        std::lock_guard<std::mutex> lock(audiofile::detail::portAudioMutex());
        Pa_CloseStream(m_stream);
        Pa_Terminate();
    }
}

bool PortAudioDevice::start(AudioCallback *callback)
{
    // PortAudio refuses to start a stream that has not been stopped, even one that ended on its
    // own.
    stop();
    // Set while the stream is stopped, since paCallback may read it as soon as the stream runs.
    m_callback = callback;
    m_started = m_stream && Pa_StartStream(m_stream) == paNoError;
    return m_started;
}

void PortAudioDevice::stop()
{
    // A stream whose device went away is aborted rather than drained.
    if (m_started)
        lost() ? Pa_AbortStream(m_stream) : Pa_StopStream(m_stream);
    // Cleared last: lost() answers false once this is unset, and the choice above depends on it.
    m_started = false;
}

// A negative answer, PortAudio's error code, counts as lost too.
bool PortAudioDevice::lost() const
{
    // A started stream that is no longer active stopped on its own: the
    // host took the device away. Asking does not wait on the device.
    return m_started && m_stream && Pa_IsStreamActive(m_stream) != 1;
}

int PortAudioDevice::paCallback(const void *input, void *output, unsigned long frames, const PaStreamCallbackTimeInfo *,
                                unsigned long, void *self)
{
    auto *device = static_cast<PortAudioDevice *>(self);
    device->runCallback(device->m_callback, static_cast<const int16_t *>(input), static_cast<int16_t *>(output),
                        int(frames));
    return paContinue;
}

} // namespace playout
