#pragma once
// The players engine of the main program: the cart players of this
// workstation and its recorder. This version's engine has no players and no
// recorder (a workstation with no players configured); the players come
// with the audio editor pool.

#include <cstdint>
#include <memory>

namespace audiostore {
class RunAudioSettings;
}

namespace players {

class Players {
public:
    // The run's audio settings, which give the players their count and volume.
    void setAudioSettings(std::shared_ptr<audiostore::RunAudioSettings> settings) { m_settings = std::move(settings); }
    std::shared_ptr<audiostore::RunAudioSettings> AudioSettings() const { return m_settings; }

    int16_t Count() const { return 0; }
    // The recorder; none in this version.
    bool HasRecorder() const { return false; }

    // Stops and closes every player and the recorder.
    void ShutDown() { m_shutDown = true; }
    bool IsShutDown() const { return m_shutDown; }

private:
    std::shared_ptr<audiostore::RunAudioSettings> m_settings;
    bool m_shutDown = false;
};

} // namespace players
