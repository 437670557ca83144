/*
 * Plays one short sound in the background. Play() loads the samples into memory and starts a
 * thread that writes them to the default output device, or just lets their time pass when no
 * device is to be used or none opens. The player and its thread share only the sound and two
 * atomic flags, one asking for a stop and one telling whether it still plays. Stop() sets the
 * first flag and waits for the thread, so a player has one sound at a time.
 */
#include "OneShotPlayer.h"

#include "AudioFile.h"
#include "PortAudioLock.h"

#include <portaudio.h>

#include <chrono>
#include <vector>

namespace audiofile {

namespace {

// Shared by the whole process and read once per Play(), so a change affects the next sound, not a
// running one.
std::atomic<bool> g_nullDeviceOnly{false};

constexpr int64_t kLongestSeconds = 60;
constexpr int64_t kChunkFrames = 1024;

struct Sound {
    std::vector<int16_t> samples; // interleaved
    int rate = 0;
    int channels = 0;
    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

// Plays on the default output; false when there is no device to play on
// (nothing was played then).
bool playOnDevice(const Sound &sound, const std::atomic<bool> &stop)
{
    PaStream *stream = nullptr;
    {
        // Starting up and shutting down PortAudio is not thread-safe, so both happen under this
        // lock. It is not held while the sound plays, so other users need not wait for its end.
        std::lock_guard<std::mutex> lock(detail::portAudioMutex());
        if (Pa_Initialize() != paNoError)
            return false;
        const bool opened = Pa_GetDefaultOutputDevice() != paNoDevice &&
                            Pa_OpenDefaultStream(&stream, 0, sound.channels, paInt16, sound.rate, kChunkFrames, nullptr,
                                                 nullptr) == paNoError;
        if (!opened || Pa_StartStream(stream) != paNoError) {
            if (stream)
                Pa_CloseStream(stream);
            // Each successful Pa_Initialize() needs its own Pa_Terminate(), on the failure path
            // too.
            Pa_Terminate();
            return false;
        }
    }
    for (int64_t frame = 0; frame < sound.frames() && !stop.load(); frame += kChunkFrames) {
        const int64_t count = std::min(kChunkFrames, sound.frames() - frame);
        // With no callback given, this call blocks until the device has room, which paces the
        // loop. The stop flag is seen between chunks, about 23 ms apart at 44100 Hz.
        if (Pa_WriteStream(stream, sound.samples.data() + frame * sound.channels, static_cast<unsigned long>(count)) !=
            paNoError)
            break;
    }
    // Aborting drops what is still queued, while stopping normally lets it play out.
    if (stop.load())
        Pa_AbortStream(stream);
    else
        Pa_StopStream(stream);
    std::lock_guard<std::mutex> lock(detail::portAudioMutex());
    Pa_CloseStream(stream);
    Pa_Terminate();
    return true;
}

// The null device: the sound's time passes, in small steps so a stop is
// heard at once.
void playOnNullDevice(const Sound &sound, const std::atomic<bool> &stop)
{
    // 22050 frames at 44100 Hz make 500 ms. Play() has already refused a rate of 0.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(sound.frames() * 1000 / sound.rate);
    while (!stop.load() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

OneShotPlayer::~OneShotPlayer()
{
    // Destroying a std::thread that is still joinable would end the program.
    Stop();
}

void OneShotPlayer::setNullDeviceOnly(bool only)
{
    g_nullDeviceOnly = only;
}

void OneShotPlayer::Stop()
{
    // Set before the join, which would otherwise last until the sound ends.
    m_stop->store(true);
    if (m_thread.joinable())
        m_thread.join();
    m_playing->store(false);
}

bool OneShotPlayer::Play(const QString &path)
{
    // The previous sound ends here, even if the new file then fails to open.
    Stop();
    m_lastError.clear();
    AudioFile file;
    if (file.Open(path) != 0) {
        m_lastError = file.LastError();
        return false;
    }
    auto sound = std::make_shared<Sound>();
    sound->rate = file.SampleRate();
    sound->channels = file.Channels();
    if (sound->rate <= 0 || sound->channels <= 0) {
        m_lastError = QStringLiteral("The file holds no audio");
        return false;
    }
    const int64_t most = kLongestSeconds * sound->rate;
    while (sound->frames() < most) {
        const std::vector<int16_t> block = file.ReadSamples(std::min<int64_t>(65536, most - sound->frames()));
        if (block.empty())
            break;
        sound->samples.insert(sound->samples.end(), block.begin(), block.end());
    }
    file.Close();
    if (sound->frames() == 0) {
        m_lastError = QStringLiteral("The file holds no audio");
        return false;
    }
    // Stop() left the old flag set, so each sound gets new ones.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_playing = std::make_shared<std::atomic<bool>>(true);
    // Which device is decided here, so the caller knows at once; a device
    // that fails to open afterwards falls back to the null device.
    m_nullDevice = g_nullDeviceOnly.load();
    const bool nullOnly = m_nullDevice;
    // The thread holds its own shares of the sound and flags and does not touch the player object.
    m_thread = std::thread([sound, stop = m_stop, playing = m_playing, nullOnly] {
        if (nullOnly || !playOnDevice(*sound, *stop))
            playOnNullDevice(*sound, *stop);
        playing->store(false);
    });
    return true;
}

} // namespace audiofile
