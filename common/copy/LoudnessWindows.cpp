/*
 * Measures each whole window of a block in decibels and picks a level out of the collected list.
 * AddBlock appends to the list and marks it unsorted; LevelAtShare sorts it in place when needed,
 * so the order of measuring is lost after the first query, while more blocks may still be added
 * later.
 */
#include "LoudnessWindows.h"

#include "lists/Sorts.h"
#include "vb/VbMath.h"

#include <algorithm>
#include <cmath>

LoudnessWindows::LoudnessWindows(int32_t windowLength, int16_t channels, int64_t expectedWindows)
    : m_windowLength(windowLength > 0 ? windowLength : 1)
    , m_channels(channels > 0 ? channels : 1)
{
    if (expectedWindows > 0)
        m_levels.reserve(size_t(expectedWindows));
}

double LoudnessWindows::WindowLevel(double sumOfSquares, int64_t samples)
{
    // The logarithm of zero has no finite value, so silence takes the level of an RMS of 1, about
    // -90.3 dB.
    if (sumOfSquares <= 0 || samples <= 0)
        return 20.0 * std::log10(1.0 / 32767.0);
    return 20.0 * std::log10(std::sqrt(sumOfSquares / double(samples)) / 32767.0);
}

void LoudnessWindows::AddBlock(const std::vector<int16_t> &block)
{
    const size_t windowSamples = size_t(m_windowLength) * size_t(m_channels);
    for (size_t start = 0; start + windowSamples <= block.size(); start += windowSamples) {
        double sum = 0;
        for (size_t i = start; i < start + windowSamples; ++i)
            sum += double(block[i]) * double(block[i]);
        m_levels.push_back(WindowLevel(sum, int64_t(windowSamples)));
        m_sorted = false;
    }
}

bool LoudnessWindows::LevelAtShare(double share, double &decibels)
{
    if (m_levels.empty())
        return false;
    if (!m_sorted) {
        ql::ShellSortMemory(m_levels.data(), static_cast<int32_t>(m_levels.size()), sizeof(double),
                            ql::CompareDoubles);
        m_sorted = true;
    }
    const int64_t count = Count();
    // With 100 windows, a share of 0.95 gives position 95, which is index 94; a share of 0 is
    // lifted to the first entry.
    const int64_t position = std::clamp<int64_t>(int64_t(ql::vbRound(double(count) * share)), 1, count);
    decibels = m_levels[size_t(position - 1)];
    return true;
}
