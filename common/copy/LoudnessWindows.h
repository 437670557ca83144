#pragma once
// Loudness measured in short windows: the level of each whole window of a
// block, and the level that all but the loudest few windows stay under.
//
// A window's level is 20 x log10(RMS / 32767) decibels, the RMS taken over
// every sample of the window (all channels alike, which for two channels is
// the average of the two channels' mean squares); a silent window counts as
// 20 x log10(1 / 32767), the level of one step. Windows are counted within
// each block: the frames a block leaves over after its last whole window are
// not carried into the next, so the list stays bounded by the frames over
// the window length. The list holds exactly the windows measured.

#include <cstdint>
#include <vector>

class LoudnessWindows {
public:
    // `expectedWindows` only reserves room.
    LoudnessWindows(int32_t windowLength, int16_t channels, int64_t expectedWindows = 0);

    void AddBlock(const std::vector<int16_t> &block);
    int64_t Count() const { return int64_t(m_levels.size()); }
    const std::vector<double> &Levels() const { return m_levels; }

    // The level at `share` of the list sorted from quiet to loud: the entry
    // at Count x share rounded (halves to even), counted from 1 and kept
    // within the list. False, with `decibels` untouched, when there is none.
    bool LevelAtShare(double share, double &decibels);

    static double WindowLevel(double sumOfSquares, int64_t samples);

private:
    int32_t m_windowLength;
    int16_t m_channels;
    std::vector<double> m_levels;
    bool m_sorted = true;
};
