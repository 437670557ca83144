/*
 * Lets the wrapped callback fill the period first, then raises a running peak per channel from the
 * samples it wrote, until take() converts and clears them.
 */
#include "PreviewMeter.h"

#include <algorithm>
#include <cstdlib>

namespace playout {

namespace {

void raise(std::atomic<int32_t> &peak, int32_t value)
{
    int32_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads the stored peak, so a value still higher is tried again.
    while (value > seen && !peak.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

// Rounds to the nearest percent: a peak of 163 reads 0, 164 reads 1.
int16_t percent(int32_t peak)
{
    // Full scale either way: +32767 and -32768 both read 100.
    return int16_t(std::min<int32_t>(100, (peak * 100 + 16383) / 32767));
}

} // namespace

void PreviewMeter::process(const int16_t *input, int16_t *output, int frames)
{
    m_inner.process(input, output, frames);
    if (!output)
        return;
    int32_t left = 0;
    int32_t right = 0;
    for (int i = 0; i < frames; ++i) {
        left = std::max(left, std::abs(int32_t(output[i * kEngineChannels])));
        right = std::max(right, std::abs(int32_t(output[i * kEngineChannels + 1])));
    }
    raise(m_left, left);
    raise(m_right, right);
}

void PreviewMeter::take(int16_t &left, int16_t &right)
{
    // Reading and clearing in one step loses no peak raised in between.
    left = percent(m_left.exchange(0));
    right = percent(m_right.exchange(0));
}

} // namespace playout
