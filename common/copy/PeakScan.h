#pragma once
// The peak scan: how loud the loudest sample of a block is.
//
// Levels are magnitudes: a negative sample counts as loud as its positive
// mirror, and -32768, which has no positive mirror in 16 bits, counts as
// 32767. So a level of 100 percent means a sample at full scale in either
// direction, and scaling a block by 100 / level never takes any sample past
// full scale.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace PeakScan {

// 0 to 32767.
inline int32_t SampleMagnitude(int16_t sample)
{
    const int32_t value = sample < 0 ? -int32_t(sample) : int32_t(sample);
    return value > 32767 ? 32767 : value;
}

// The highest magnitude among the samples (all channels alike), 0 for none.
int32_t MaxMagnitude(const int16_t *samples, size_t count);

// That magnitude in percent of full scale (32767 is 100).
float AudioScanBufferForMaxLevel(const std::vector<int16_t> &samples);

} // namespace PeakScan
