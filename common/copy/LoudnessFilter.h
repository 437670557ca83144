#pragma once
// The weighting a block goes through before its loudness is measured, so
// that what the ear hears little of counts little.
//
// Two second-order sections per channel, run in double precision with their
// state kept from block to block:
//   1. a Butterworth high-pass at the low corner: rumble, hum and the bass
//      under a voice, which fill a plain RMS meter without sounding loud,
//      fall away at 12 dB per octave below it;
//   2. a low shelf at the shelf corner, 4 dB down below it: the body of a
//      voice counts less than its presence range.
// This is the shape of the loudness meters' K weighting (lows 4 dB under the
// highs, a steep cut under the lowest corner) with its corners placed for
// speech, and its reference at the top rather than the bottom: above about
// 1 kHz the gain is 1, so a mid-range tone measures at its own RMS level, and
// no tone comes out louder than it went in.

#include <cstddef>
#include <cstdint>
#include <vector>

class LoudnessFilter {
public:
    static constexpr double kShelfGainDecibels = -4.0;

    LoudnessFilter() = default;
    LoudnessFilter(int32_t sampleRate, int16_t channels, double lowCornerHz, double shelfCornerHz);

    bool Matches(int32_t sampleRate, int16_t channels, double lowCornerHz, double shelfCornerHz) const;
    // Back to silence, as before the first sample.
    void Reset();

    // One sample of a channel.
    double Process(int16_t channel, double sample)
    {
        State &s = m_states[size_t(channel)];
        const double y1 = m_highPass.b0 * sample + s.z1a;
        s.z1a = m_highPass.b1 * sample - m_highPass.a1 * y1 + s.z2a;
        s.z2a = m_highPass.b2 * sample - m_highPass.a2 * y1;
        const double y2 = m_shelf.b0 * y1 + s.z1b;
        s.z1b = m_shelf.b1 * y1 - m_shelf.a1 * y2 + s.z2b;
        s.z2b = m_shelf.b2 * y1 - m_shelf.a2 * y2;
        return y2;
    }

    // The gain of the weighting for a steady tone of that frequency.
    double GainAt(double frequencyHz) const;

private:
    // Normalised so that a0 is 1.
    struct Section {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    };
    // Transposed direct form II state of both sections.
    struct State {
        double z1a = 0, z2a = 0, z1b = 0, z2b = 0;
    };

    int32_t m_sampleRate = 0;
    int16_t m_channels = 0;
    double m_lowCorner = 0;
    double m_shelfCorner = 0;
    Section m_highPass;
    Section m_shelf;
    std::vector<State> m_states;
};
