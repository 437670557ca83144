/*
 * Finds the largest sample magnitude of a block and gives it as a percentage of 32767; an empty
 * block gives 0 and never reads the pointer.
 */
#include "PeakScan.h"

namespace PeakScan {

int32_t MaxMagnitude(const int16_t *samples, size_t count)
{
    int32_t highest = 0;
    for (size_t i = 0; i < count; ++i) {
        const int32_t magnitude = SampleMagnitude(samples[i]);
        highest = magnitude > highest ? magnitude : highest;
    }
    return highest;
}

float AudioScanBufferForMaxLevel(const std::vector<int16_t> &samples)
{
    return static_cast<float>(double(MaxMagnitude(samples.data(), samples.size())) / 32767.0 * 100.0);
}

} // namespace PeakScan
