#pragma once
// Plays one short sound file once, in the background, on the default
// output device through the program's output layer (AudioDevice): on the
// null device, which takes the sound's time and plays nothing, where the
// machine has no sound device or tests ask for it. Stop, or destroying the
// player, ends the sound at once.

#include "AudioDevice.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace playout {

class OneShotPlayer {
public:
    OneShotPlayer() = default;
    ~OneShotPlayer();
    OneShotPlayer(const OneShotPlayer &) = delete;
    OneShotPlayer &operator=(const OneShotPlayer &) = delete;

    // Stops what plays and starts the file from its beginning. False, with
    // LastError, when the file cannot be read or holds no audio; sounds
    // longer than a minute play their first minute.
    bool Play(const QString &path);
    void Stop();
    bool IsPlaying() const { return m_sound && m_sound->playing.load(); }
    // True when the last Play went to the null device.
    bool PlayedOnNullDevice() const { return m_nullDevice; }
    QString LastError() const { return m_lastError; }

    // Every device of the process is the null device (for tests).
    static void setNullDeviceOnly(bool only) { AudioDevice::setNullOnly(only); }

private:
    // The sound at the engine's rate and channels, and the callback that
    // hands it out.
    struct Sound final : AudioCallback {
        std::vector<int16_t> samples;
        std::atomic<size_t> next{0};
        std::atomic<bool> playing{false};
        void process(const int16_t *input, int16_t *output, int frames) override;
    };

    std::unique_ptr<AudioDevice> m_device;
    std::unique_ptr<Sound> m_sound;
    bool m_nullDevice = false;
    QString m_lastError;
};

} // namespace playout
