#pragma once
// The recorder's input callback: it measures the input's peak levels, arms
// and fires the level trigger, and copies what is recorded into a ring a
// writer thread empties. It only copies: no lock, no file, no allocation.

#include "AudioDevice.h"
#include "SpscRing.h"

#include <atomic>

namespace playout {

class RecorderInput final : public AudioCallback {
public:
    enum Mode : int { Idle, Armed, Recording, Paused };

    RecorderInput();
    void process(const int16_t *input, int16_t *output, int frames) override;

    std::atomic<int> mode{Idle};
    // Percent of full level that turns Armed into Recording.
    std::atomic<int> triggerPercent{0};
    // The highest sample of each channel since the user-interface thread
    // last took them.
    std::atomic<int> peakLeft{0};
    std::atomic<int> peakRight{0};
    std::atomic<int64_t> framesSeen{0};
    // Whether a sample other than zero has come since the owner last
    // cleared it (digital silence is all zeros).
    std::atomic<bool> soundHeard{false};
    std::atomic<int64_t> framesRecorded{0};
    // The most frames a recording takes (0: no limit, below 0: none at all);
    // past it the input is dropped, however fast the device delivers.
    std::atomic<int64_t> frameLimit{0};
    // Periods that did not fit into the ring (the writer fell behind).
    std::atomic<int64_t> overflows{0};
    SpscRing<int16_t> ring;
};

} // namespace playout
