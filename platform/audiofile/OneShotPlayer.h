#pragma once
// Plays one short sound file once, in the background, on the default
// output device; where the machine has no sound device (or tests ask for
// it) on a null device that takes the sound's time and plays nothing. Stop,
// or destroying the player, ends the sound at once.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace audiofile {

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
    bool IsPlaying() const { return m_playing->load(); }
    // True when the last Play went to the null device.
    bool PlayedOnNullDevice() const { return m_nullDevice; }
    QString LastError() const { return m_lastError; }

    // Every player of the process uses the null device (for tests).
    static void setNullDeviceOnly(bool only);

private:
    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> m_playing = std::make_shared<std::atomic<bool>>(false);
    bool m_nullDevice = false;
    QString m_lastError;
};

} // namespace audiofile
