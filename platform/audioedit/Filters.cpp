/*
 * Band-passes audio in place by running each sample through a chain of second-order sections.
 * bandFilter builds the chain afresh for each channel, so no filter history leaks between
 * channels, and blends the result with the dry sample. The order of the sections does not alter
 * the response, but every section must see every sample in turn.
 */
#include "Filters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace audioedit::effects {

namespace {

constexpr double kLowEdgeHz = 300.0;

// One second-order section (direct form I).
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    double run(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Coefficients are divided by a0 here, so run() needs no division. In the high-pass b0 + b1 + b2
// is 0, which blocks a constant offset.
Biquad section(bool highPass, double hz, double q, int rate)
{
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad s;
    if (highPass) {
        s.b0 = (1.0 + c) / 2.0 / a0;
        s.b1 = -(1.0 + c) / a0;
    } else {
        s.b0 = (1.0 - c) / 2.0 / a0;
        s.b1 = (1.0 - c) / a0;
    }
    s.b2 = s.b0;
    s.a1 = -2.0 * c / a0;
    s.a2 = (1.0 - alpha) / a0;
    return s;
}

} // namespace

QString bandFilter(FloatAudio &audio, double centreHz, double mixPercent)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(centreHz > kLowEdgeHz))
        return QStringLiteral("A band filter needs a centre above %1 Hz").arg(kLowEdgeHz);
    const double high = 2.0 * centreHz - kLowEdgeHz;
    const double nyquistish = 0.45 * audio.rate;
    // Fourth-order Butterworth edges: two sections each.
    const std::array<double, 2> qs = {0.54119610, 1.30656296};
    const double mix = std::clamp(mixPercent, 0.0, 100.0) / 100.0;
    for (auto &channel : audio.channels) {
        std::vector<Biquad> chain;
        for (double q : qs)
            chain.push_back(section(true, std::min(kLowEdgeHz, nyquistish), q, audio.rate));
        // An upper edge too near half the sample rate is left out: at 8000 Hz the limit is 3600,
        // so a centre of 2000 (edge 3700) gets the high-pass alone.
        if (high < nyquistish)
            for (double q : qs)
                chain.push_back(section(false, high, q, audio.rate));
        for (float &v : channel) {
            double y = v;
            for (Biquad &s : chain)
                y = s.run(y);
            v = float(mix * y + (1.0 - mix) * v);
        }
    }
    return {};
}

} // namespace audioedit::effects
