/*
 * Works on blocks of interleaved 16-bit samples, mostly in place. Filter and the trims depend on
 * the channel count set beforehand, Filter also on the sample rate and on the state left by the
 * previous block; the static operations depend on their arguments alone. New sample values pass
 * through saturate, so a sum or a product beyond the range is held at its end.
 */
#include "VelourCompress.h"

#include "PeakScan.h"

#include <algorithm>
#include <cmath>

namespace {

// To the nearest (halves away from zero), held at full scale.
int16_t saturate(double value)
{
    if (value >= 32767.0)
        return 32767;
    if (value <= -32768.0)
        return -32768;
    // The cast cuts towards zero, so half a step is added away from zero first: 2.5 becomes 3 and
    // -2.5 becomes -3. The limits above keep the result within 16 bits.
    return static_cast<int16_t>(static_cast<int32_t>(value + (value >= 0 ? 0.5 : -0.5)));
}

// The frame that holds sample `index`.
size_t frameOf(size_t index, int16_t channels)
{
    return index / size_t(channels > 0 ? channels : 1);
}

} // namespace

void VelourCompress::setChannels(int16_t channels)
{
    m_channels = channels;
    ResetFilter();
}

void VelourCompress::setSampleRate(int32_t sampleRate)
{
    m_sampleRate = sampleRate;
    ResetFilter();
}

void VelourCompress::ResetFilter()
{
    m_filter.Reset();
}

void VelourCompress::Filter(std::vector<int16_t> &block, float lowCornerHz, float shelfCornerHz)
{
    const int16_t channels = m_channels > 0 ? m_channels : 1;
    // The filter is replaced only when the format or a corner differs, because a new one starts
    // without the state the previous block left behind.
    if (!m_filter.Matches(m_sampleRate, channels, lowCornerHz, shelfCornerHz))
        m_filter = LoudnessFilter(m_sampleRate, channels, lowCornerHz, shelfCornerHz);
    // Samples after the last whole frame are left unfiltered.
    const size_t frames = block.size() / size_t(channels);
    for (size_t f = 0; f < frames; ++f)
        for (int16_t c = 0; c < channels; ++c) {
            int16_t &sample = block[f * size_t(channels) + size_t(c)];
            sample = saturate(m_filter.Process(c, sample));
        }
}

float VelourCompress::DecibelsToPercent(float decibels)
{
    return static_cast<float>(100.0 * std::pow(10.0, double(decibels) / 20.0));
}

int32_t VelourCompress::PercentToLevel(float percent)
{
    const double level = std::nearbyint(double(percent) / 100.0 * 32767.0);
    if (!(level >= 1.0)) // also NaN
        return 1;
    return level > 32768.0 ? 32768 : static_cast<int32_t>(level);
}

void VelourCompress::TrimLeading(std::vector<int16_t> &block, int32_t level, int32_t) const
{
    const auto first = std::find_if(block.begin(), block.end(),
                                    [level](int16_t s) { return PeakScan::SampleMagnitude(s) >= level; });
    if (first == block.end()) {
        block.clear();
        return;
    }
    const int16_t channels = m_channels > 0 ? m_channels : 1;
    // The cut goes back to the start of the frame, or the channels would change places: in stereo,
    // a first loud sample at index 5 lies in frame 2, so 4 samples are removed.
    const size_t start = frameOf(size_t(first - block.begin()), channels) * size_t(channels);
    block.erase(block.begin(), block.begin() + static_cast<ptrdiff_t>(start));
}

void VelourCompress::TrimTrailing(std::vector<int16_t> &block, int32_t level, int32_t) const
{
    const auto last = std::find_if(block.rbegin(), block.rend(),
                                   [level](int16_t s) { return PeakScan::SampleMagnitude(s) >= level; });
    if (last == block.rend()) {
        block.clear();
        return;
    }
    const int16_t channels = m_channels > 0 ? m_channels : 1;
    // The distance from a reverse iterator to rend is the sample's index plus one. In a stereo
    // block of 10 samples whose last loud one is at index 4, the frame is 2 and 6 samples stay.
    const size_t index = size_t(block.rend() - last) - 1;
    const size_t end = std::min(block.size(), (frameOf(index, channels) + 1) * size_t(channels));
    block.resize(end);
}

void VelourCompress::Scale(std::vector<int16_t> &block, float percent)
{
    if (percent == 100.0f)
        return;
    const double factor = double(percent) / 100.0;
    for (int16_t &sample : block)
        sample = saturate(sample * factor);
}

std::vector<int16_t> VelourCompress::Mix(const std::vector<int16_t> &block, float blockVolume,
                                         const std::vector<int16_t> &carried, float carriedVolume)
{
    std::vector<int16_t> result = block;
    const double a = double(blockVolume) / 100.0;
    const double b = double(carriedVolume) / 100.0;
    const size_t overlap = std::min(block.size(), carried.size());
    // The sum is formed in double and limited once: 30000 and 30000 at 100 percent give 32767.
    for (size_t i = 0; i < overlap; ++i)
        result[i] = saturate(block[i] * a + carried[i] * b);
    return result;
}
