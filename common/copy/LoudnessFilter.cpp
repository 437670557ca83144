/*
 * Sets up a high-pass and a shelf filter in series for one sample rate. The constructor computes
 * the coefficients and makes one state per channel, Matches tells whether a filter still fits the
 * wanted settings, and Reset clears the states but keeps the coefficients. GainAt works from the
 * coefficients alone, so it can be called without disturbing the states.
 */
#include "LoudnessFilter.h"

#include <cmath>
#include <complex>

namespace {

// Corners at or above the Nyquist frequency are pulled just under it, so a
// low sample rate still gets a stable filter.
double usableCorner(double cornerHz, int32_t sampleRate)
{
    const double nyquist = sampleRate / 2.0;
    // A corner of zero or below becomes 1 Hz, which keeps the sine in the formulas above zero.
    if (cornerHz <= 0)
        return 1.0;
    // At 8000 Hz the limit is 3800 Hz, so a corner of 4000 becomes 3800.
    return cornerHz < nyquist * 0.95 ? cornerHz : nyquist * 0.95;
}

} // namespace

LoudnessFilter::LoudnessFilter(int32_t sampleRate, int16_t channels, double lowCornerHz, double shelfCornerHz)
    : m_sampleRate(sampleRate)
    , m_channels(channels)
    , m_lowCorner(lowCornerHz)
    , m_shelfCorner(shelfCornerHz)
    , m_states(size_t(channels > 0 ? channels : 1))
{
    // `m_sampleRate` keeps the value as given, so Matches still compares what the caller asked
    // for.
    const double rate = sampleRate > 0 ? sampleRate : 44100;

    // The biquads of the well-known audio EQ cookbook.
    {
        const double w0 = 2.0 * M_PI * usableCorner(lowCornerHz, int32_t(rate)) / rate;
        const double cosw = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * M_SQRT1_2); // Q = 1/sqrt(2): Butterworth
        const double a0 = 1.0 + alpha;
        // All coefficients are divided by a0, so the denominator starts with 1, as GainAt assumes.
        // The three b values add up to zero, which blocks a constant offset.
        m_highPass.b0 = (1.0 + cosw) / 2.0 / a0;
        m_highPass.b1 = -(1.0 + cosw) / a0;
        m_highPass.b2 = (1.0 + cosw) / 2.0 / a0;
        m_highPass.a1 = -2.0 * cosw / a0;
        m_highPass.a2 = (1.0 - alpha) / a0;
    }
    {
        // Divided by 40, not 20, because the shelf's full gain is A squared: 4 dB gives A = 1.259
        // and a gain of 1.585. That gain applies far below the corner; far above it the gain is 1.
        const double A = std::pow(10.0, kShelfGainDecibels / 40.0);
        const double w0 = 2.0 * M_PI * usableCorner(shelfCornerHz, int32_t(rate)) / rate;
        const double cosw = std::cos(w0);
        const double alpha = std::sin(w0) / 2.0 * M_SQRT2; // shelf slope 1: no overshoot
        const double rootA = std::sqrt(A);
        const double a0 = (A + 1) + (A - 1) * cosw + 2 * rootA * alpha;
        m_shelf.b0 = A * ((A + 1) - (A - 1) * cosw + 2 * rootA * alpha) / a0;
        m_shelf.b1 = 2 * A * ((A - 1) - (A + 1) * cosw) / a0;
        m_shelf.b2 = A * ((A + 1) - (A - 1) * cosw - 2 * rootA * alpha) / a0;
        m_shelf.a1 = -2 * ((A - 1) + (A + 1) * cosw) / a0;
        m_shelf.a2 = ((A + 1) + (A - 1) * cosw - 2 * rootA * alpha) / a0;
    }
}

bool LoudnessFilter::Matches(int32_t sampleRate, int16_t channels, double lowCornerHz, double shelfCornerHz) const
{
    // Corners are compared exactly and as passed in, before usableCorner limits them.
    return m_sampleRate == sampleRate && m_channels == channels && m_lowCorner == lowCornerHz
           && m_shelfCorner == shelfCornerHz;
}

void LoudnessFilter::Reset()
{
    for (State &s : m_states)
        s = State();
}

double LoudnessFilter::GainAt(double frequencyHz) const
{
    const double rate = m_sampleRate > 0 ? m_sampleRate : 44100;
    const std::complex<double> z = std::polar(1.0, -2.0 * M_PI * frequencyHz / rate); // z^-1
    auto response = [&](const Section &s) {
        return (s.b0 + s.b1 * z + s.b2 * z * z) / (1.0 + s.a1 * z + s.a2 * z * z);
    };
    // Sections in series multiply. The result is a linear factor, not decibels.
    return std::abs(response(m_highPass) * response(m_shelf));
}
