#pragma once
// A stretch of audio as 32-bit floats, one vector per channel, full scale
// being 1.0 (a 16-bit sample s is s / 32768). The transforms of the editing
// surface work on it: the document reads the selection into one, a
// transform changes it in place (its length may change, every channel
// alike), and the document writes it back.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace audioedit {

struct FloatAudio {
    int rate = 0;
    std::vector<std::vector<float>> channels;

    int64_t frames() const { return channels.empty() ? 0 : int64_t(channels.front().size()); }
    // The largest magnitude over every channel.
    float peak() const;
};

// Reports the share done (0 to 1); false means the operation was cancelled.
using TransformProgress = std::function<bool(double share)>;
// Changes the audio in place; "" when done, or what went wrong.
using Transform = std::function<QString(FloatAudio &audio, const TransformProgress &progress)>;

// What a transform answers when its progress call says stop.
QString cancelledMessage();

} // namespace audioedit
