#pragma once
// One loaded item on its way from the disk to the audio callback: the ring
// its decoder fills and the callback empties, where it starts and ends, and
// its timing points. Made on the user-interface thread, shared with the
// decoder; the callback holds a plain pointer to it until it reports the
// stream retired, so it is never freed under the callback.

#include "SpscRing.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace audiofile {
class AudioFile;
class SampleFormatConverter;
} // namespace audiofile

namespace playout {

struct TimingPoint {
    int64_t frame; // from the stream's start
    int32_t event;
};

// The section a stream loops: from `start` to `end` seconds in the file,
// played `passes` times in all (below 1: until stopped).
struct StreamLoop {
    double start = 0;
    double end = 0;
    int passes = 0;
};

class CartStream {
public:
    // `startSeconds` and `endSeconds` in the file (end 0: the file's end);
    // the points' frames count from the start. A loop that does not lie
    // after the start is not played.
    CartStream(const QString &path, double startSeconds, double endSeconds, std::vector<TimingPoint> points,
               const StreamLoop &loop = StreamLoop());
    ~CartStream();

    const QString path;
    const double startSeconds;
    // Frames to play; -1 to the file's end.
    const int64_t framesToPlay;
    const std::vector<TimingPoint> points;
    // The loop in frames from the start; loopEnd 0 for none.
    const int64_t loopStart;
    const int64_t loopEnd;
    const int loopPasses;
    bool loops() const { return loopEnd > 0; }
    // Whether the pass that has just reached the loop's end goes back.
    bool loopsAgain(int backs) const { return loops() && (loopPasses < 1 || backs + 1 < loopPasses); }
    // Interleaved stereo samples at the engine's rate.
    SpscRing<int16_t> ring;

    // Set by the decoder: everything is in the ring; the file cannot be
    // played (with its text, written before the flag).
    std::atomic<bool> decoded{false};
    std::atomic<bool> failed{false};
    QString error;
    // Set by the user-interface thread: the decoder may give it up.
    std::atomic<bool> abandoned{false};
    // Written by the callback: frames played from the start, where in the
    // file they have got to (frames from the start; it goes back at a
    // loop), underruns.
    std::atomic<int64_t> played{0};
    std::atomic<int64_t> position{0};
    std::atomic<uint32_t> underruns{0};

    // Frames in the ring.
    int64_t bufferedFrames() const { return int64_t(ring.readAvailable()) / 2; }

    // The decoder's own state.
    struct DecoderState;
    std::unique_ptr<DecoderState> decoder;
};

// Ring size of every stream: comfortably more than the two seconds a
// decoder must stay ahead.
inline constexpr int64_t kRingSeconds = 3;

} // namespace playout
