#pragma once
// The scan pass of a normalised section: how loud it is, and by how much to
// scale it to reach a target.
//
// By peak: the loudest sample of the section (PeakScan) is brought to the
// target, with no limit.
//
// By loudness: every block is weighted (VelourCompress::Filter with the low
// corner 150 Hz and the shelf corner 390 Hz) and measured in windows of
// 50 ms (LoudnessWindows); the level that 95 percent of the windows stay
// under, as a percentage of full scale, is brought to the target, but never
// so far that the loudest sample would pass full scale: then the factor is
// cut so that it reaches exactly full scale. A section too short for one
// whole window is normalised by peak.

#include "LoudnessWindows.h"

#include <cstdint>
#include <memory>
#include <vector>

class VelourCompress;

class NormaliseScan {
public:
    static constexpr float kLowCornerHz = 150.0f;
    static constexpr float kShelfCornerHz = 390.0f;
    static constexpr double kWindowSeconds = 0.050;
    static constexpr double kLoudnessShare = 0.95;

    // `velour` is set to the section's format and weights the blocks.
    NormaliseScan(VelourCompress &velour, bool byLoudness, int32_t sampleRate, int16_t channels, int64_t totalFrames);

    // Measures a block of the section (in the format given above). In
    // loudness mode the block is weighted in place.
    void AddBlock(std::vector<int16_t> &block);

    // In percent of full scale, the highest sample magnitude measured.
    float MaxPercentage() const { return m_maxPercentage; }
    // That sample magnitude, 0 to 32767.
    int16_t PeakValue() const { return m_peakValue; }
    // The windows measured (0 when measuring by peak).
    int64_t WindowCount() const { return m_windows ? m_windows->Count() : 0; }
    // The loudness in percent of full scale; false when there is none.
    bool LoudnessPercentage(float &percent);

    // The scale in percent (100 leaves the section as it is) that brings the
    // section to `targetPercent`; 100 when there is nothing to scale by (a
    // silent section).
    float ScaleFactor(float targetPercent);

private:
    VelourCompress &m_velour;
    std::unique_ptr<LoudnessWindows> m_windows;
    float m_maxPercentage = 0;
    int16_t m_peakValue = 0;
};
