#include "PeakSummary.h"

#include "audiostore/PeakFile.h"

#include <algorithm>
#include <limits>

namespace controls {

PeakSummary::PeakSummary(const audiostore::PeakFile &peaks)
    : m_channels(std::max<int>(0, peaks.Channels())), m_blocks(peaks.Blocks())
{
    const size_t stride = size_t(m_channels) * 2;
    if (m_channels < 1 || m_blocks < 1 || peaks.Peaks().size() < size_t(m_blocks) * stride)
        return;
    m_levels.push_back(peaks.Peaks());
    m_levels.front().resize(size_t(m_blocks) * stride);
    for (size_t count = size_t(m_blocks); count > 1;) {
        const std::vector<int16_t> &below = m_levels.back();
        const size_t next = (count + 1) / 2;
        std::vector<int16_t> level(next * stride);
        for (size_t e = 0; e < next; ++e) {
            const size_t a = 2 * e;
            const size_t b = std::min(a + 1, count - 1);
            for (size_t c = 0; c < size_t(m_channels); ++c) {
                level[e * stride + c * 2] = std::min(below[a * stride + c * 2], below[b * stride + c * 2]);
                level[e * stride + c * 2 + 1] =
                    std::max(below[a * stride + c * 2 + 1], below[b * stride + c * 2 + 1]);
            }
        }
        m_levels.push_back(std::move(level));
        count = next;
    }
}

std::pair<int16_t, int16_t> PeakSummary::range(int64_t first, int64_t last, int channel) const
{
    first = std::max<int64_t>(first, 0);
    last = std::min(last, blocks());
    if (first >= last || channel >= m_channels)
        return {0, 0};
    const int from = channel < 0 ? 0 : channel;
    const int to = channel < 0 ? m_channels : channel + 1;
    const size_t stride = size_t(m_channels) * 2;
    int16_t low = std::numeric_limits<int16_t>::max();
    int16_t high = std::numeric_limits<int16_t>::min();
    while (first < last) {
        // The widest entry that starts here and ends within the range.
        size_t level = 0;
        while (level + 1 < m_levels.size() && (first & ((int64_t(1) << (level + 1)) - 1)) == 0 &&
               first + (int64_t(1) << (level + 1)) <= last)
            ++level;
        const size_t entry = size_t(first >> level);
        const std::vector<int16_t> &values = m_levels[level];
        for (int c = from; c < to; ++c) {
            low = std::min(low, values[entry * stride + size_t(c) * 2]);
            high = std::max(high, values[entry * stride + size_t(c) * 2 + 1]);
        }
        first += int64_t(1) << level;
    }
    return {low, high};
}

} // namespace controls
