#pragma once
// The preview player's output callback: the device mixer's output, with the
// peak of each channel kept for the level meters. The callback only raises
// two atomics; the user-interface thread takes (and clears) them.

#include "AudioDevice.h"

#include <atomic>
#include <cstdint>

namespace playout {

class PreviewMeter final : public AudioCallback {
public:
    explicit PreviewMeter(AudioCallback &inner) : m_inner(inner) {}

    void process(const int16_t *input, int16_t *output, int frames) override;
    // The peaks since the last take, in percent of full scale (0 .. 100).
    void take(int16_t &left, int16_t &right);

private:
    AudioCallback &m_inner;
    std::atomic<int32_t> m_left{0};
    std::atomic<int32_t> m_right{0};
};

} // namespace playout
