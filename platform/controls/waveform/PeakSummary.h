#pragma once
// The peak data of a waveform view summarised once per attach: level 0 is
// the peak file's blocks, each further level halves the one below (the
// lowest and the highest sample of two neighbours), so the lowest and the
// highest sample of any run of blocks come from a few entries, and a draw
// costs about its width in columns whatever the zoom.

#include <cstdint>
#include <utility>
#include <vector>

namespace audiostore {
class PeakFile;
} // namespace audiostore

namespace controls {

class PeakSummary {
public:
    PeakSummary() = default;
    explicit PeakSummary(const audiostore::PeakFile &peaks);

    int channels() const { return m_channels; }
    int64_t blocks() const { return m_levels.empty() ? 0 : m_blocks; }
    // The lowest and the highest sample of blocks [first, last) of one
    // channel, or of every channel with `channel` -1; (0, 0) when the range
    // holds no block.
    std::pair<int16_t, int16_t> range(int64_t first, int64_t last, int channel) const;

private:
    int m_channels = 0;
    int64_t m_blocks = 0;
    // Per level: entry after entry, channel after channel, lowest then highest.
    std::vector<std::vector<int16_t>> m_levels;
};

} // namespace controls
