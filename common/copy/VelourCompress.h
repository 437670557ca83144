#pragma once
// The processing the copy class does on blocks of interleaved signed 16-bit
// samples: level conversion, trimming, scaling, filtering and mixing.
//
// Channels and SampleRate give the format of the blocks it is handed (the
// trims work on whole frames; the filter keeps a state per channel).
// Every operation that computes a new sample rounds it to the nearest and
// saturates at full scale (-32768 and 32767): nothing ever wraps.

#include "LoudnessFilter.h"

#include <cstdint>
#include <vector>

class VelourCompress {
public:
    int16_t Channels() const { return m_channels; }
    // Setting either resets the filter.
    void setChannels(int16_t channels);
    int32_t SampleRate() const { return m_sampleRate; }
    void setSampleRate(int32_t sampleRate);

    // Weights the block for loudness measuring (LoudnessFilter): a high-pass
    // at `lowCornerHz` and a 4 dB low shelf at `shelfCornerHz`. The filter's
    // state runs on from one call to the next until the format, a corner or
    // ResetFilter changes it, so consecutive blocks are filtered as one.
    void Filter(std::vector<int16_t> &block, float lowCornerHz, float shelfCornerHz);
    void ResetFilter();

    // A level in decibels relative to full scale, as an amplitude in percent
    // of full scale: 100 x 10^(dB / 20). 0 dB is 100, -6.0206 dB is 50. This
    // is the inverse of 20 x log10(RMS / 32767), the scale the loudness
    // windows are measured on.
    static float DecibelsToPercent(float decibels);

    // The sample magnitude a percentage of full scale stands for, as the
    // trims take it: percent / 100 x 32767, rounded, and at least 1 (so
    // digital silence is always quiet, whatever the threshold) and at most
    // 32768 (above every magnitude: a threshold over 100 percent is never
    // reached).
    static int32_t PercentToLevel(float percent);

    // Removes the frames before the first frame holding a sample whose
    // magnitude (PeakScan) is at or above the level; the block is empty when
    // no frame is. The last argument is not used.
    void TrimLeading(std::vector<int16_t> &block, int32_t level, int32_t reserved = 0) const;
    // Removes the frames after the last such frame; empty when none is.
    void TrimTrailing(std::vector<int16_t> &block, int32_t level, int32_t reserved = 0) const;

    // Multiplies every sample by percent / 100 (100 leaves the block as it is).
    static void Scale(std::vector<int16_t> &block, float percent);

    // The block with the carried-over samples laid over its start: where both
    // have a sample, the sum of the block's at `blockVolume` percent and the
    // carried one at `carriedVolume` percent; the rest of the block as it is.
    // The result is as long as the block: carried samples past its end are
    // not used (the caller keeps them for the next block). Both are
    // interleaved in the same channel count.
    static std::vector<int16_t> Mix(const std::vector<int16_t> &block, float blockVolume,
                                    const std::vector<int16_t> &carried, float carriedVolume);

    // The samples to keep as carried-over samples: a plain copy.
    static std::vector<int16_t> CopySamples(const std::vector<int16_t> &samples) { return samples; }

private:
    int16_t m_channels = 2;
    int32_t m_sampleRate = 44100;
    LoudnessFilter m_filter;
};
