/*
 * Measures a section block by block and turns the result into a scale in percent. Each block first
 * updates the peak and then, in loudness mode, is weighted and measured in windows. ScaleFactor is
 * meant for after the last block, and works from loudness if there are windows and from the peak
 * otherwise.
 */
#include "NormaliseScan.h"

#include "PeakScan.h"
#include "VelourCompress.h"
#include "vb/VbMath.h"

#include <algorithm>

NormaliseScan::NormaliseScan(VelourCompress &velour, bool byLoudness, int32_t sampleRate, int16_t channels,
                             int64_t totalFrames)
    : m_velour(velour)
{
    m_velour.setChannels(channels);
    m_velour.setSampleRate(sampleRate);
    if (!byLoudness)
        return;
    const int32_t windowLength = ql::vbRoundToInt(kWindowSeconds * sampleRate);
    const int64_t expected = windowLength > 0 ? int64_t(ql::vbRound(double(totalFrames) / windowLength)) : 0;
    if (expected > 0)
        m_windows = std::make_unique<LoudnessWindows>(windowLength, channels, expected);
}

void NormaliseScan::AddBlock(std::vector<int16_t> &block)
{
    // The peak has to be taken before Filter changes the block in place, as it stands for the
    // samples that will really be scaled.
    const float level = PeakScan::AudioScanBufferForMaxLevel(block);
    if (level > m_maxPercentage) {
        m_maxPercentage = level;
        m_peakValue = static_cast<int16_t>(ql::vbRoundToInt(double(level) / 100.0 * 32767.0));
    }
    if (m_windows) {
        m_velour.Filter(block, kLowCornerHz, kShelfCornerHz);
        m_windows->AddBlock(block);
    }
}

bool NormaliseScan::LoudnessPercentage(float &percent)
{
    double decibels = 0;
    if (!m_windows || !m_windows->LevelAtShare(kLoudnessShare, decibels))
        return false;
    percent = std::clamp(VelourCompress::DecibelsToPercent(static_cast<float>(decibels)), 0.0f, 100.0f);
    return true;
}

float NormaliseScan::ScaleFactor(float targetPercent)
{
    if (m_maxPercentage <= 0)
        return 100.0f;
    float loudness = 0;
    if (LoudnessPercentage(loudness)) {
        if (loudness <= 0)
            return 100.0f;
        double factor = double(targetPercent) / loudness;
        // With a target of 90, a loudness of 30 and a peak of 50 the factor is 3, which would put
        // the peak at 150; it is cut to 2, and 200 is returned.
        if (factor * m_maxPercentage > 100.0)
            factor = 100.0 / m_maxPercentage;
        return static_cast<float>(factor * 100.0);
    }
    return static_cast<float>(double(targetPercent) / m_maxPercentage * 100.0);
}
