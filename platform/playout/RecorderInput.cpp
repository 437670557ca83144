/*
 * Handles one input period at a time: it measures peaks, fires the level trigger, then copies as
 * much as the frame limit and the ring's room allow. Peaks and framesSeen advance in every mode,
 * not only while recording.
 */
#include "RecorderInput.h"

#include <algorithm>
#include <cstdlib>

namespace playout {

namespace {

constexpr int64_t kRecorderRingSeconds = 10;

void raiseTo(std::atomic<int> &peak, int value)
{
    int now = peak.load(std::memory_order_relaxed);
    while (value > now && !peak.compare_exchange_weak(now, value)) {
    }
}

} // namespace

RecorderInput::RecorderInput() : ring(size_t(kRecorderRingSeconds * kEngineRate * kEngineChannels)) {}

void RecorderInput::process(const int16_t *input, int16_t *, int frames)
{
    if (!input)
        return;
    int left = 0;
    int right = 0;
    for (int i = 0; i < frames; ++i) {
        left = std::max(left, std::abs(int(input[i * 2])));
        right = std::max(right, std::abs(int(input[i * 2 + 1])));
    }
    raiseTo(peakLeft, left);
    raiseTo(peakRight, right);
    if (left > 0 || right > 0)
        soundHeard.store(true, std::memory_order_relaxed);
    int current = mode.load();
    // Multiplied out to stay in integers: 10 percent needs a peak of 3277. The period that fires
    // is itself recorded, from its first frame.
    if (current == Armed && std::max(left, right) * 100 >= triggerPercent.load() * 32767) {
        int armed = Armed;
        // Succeeds only while still Armed, so a mode set meanwhile by another thread is not
        // overwritten.
        if (mode.compare_exchange_strong(armed, Recording))
            current = Recording;
    }
    if (current == Recording) {
        int64_t taken = frames;
        // With a limit of 1000 and 900 recorded, a period of 256 gives 100; a negative limit gives
        // 0.
        if (const int64_t limit = frameLimit.load(); limit != 0)
            taken = std::clamp<int64_t>(limit - framesRecorded.load(), 0, frames);
        const size_t wanted = size_t(taken) * kEngineChannels;
        // Rounded down to whole frames, or left and right would swap: room for 7 samples takes 6.
        const size_t room = ring.writeAvailable() & ~size_t(kEngineChannels - 1);
        const size_t written = ring.write(input, std::min(wanted, room));
        framesRecorded.fetch_add(int64_t(written) / kEngineChannels);
        if (written < wanted)
            overflows.fetch_add(1);
    }
    framesSeen.fetch_add(frames);
}

} // namespace playout
