/*
 * Holds the arithmetic behind the timing points: clamping, conversion to milliseconds, marker
 * look-up and the coloured bands of the preview. The functions keep no state apart from a marker
 * table built on first use, and PreviewBands returns its rectangles in the order in which they
 * have to be painted.
 */
#include "VelourEditTiming.h"

#include <algorithm>
#include <cmath>

namespace desk::velourtiming {

double ClampTiming(double value, double low, double high)
{
    // std::clamp needs a low bound not above the high one, so the crossed case is settled first:
    // low 4.5 with high 3 gives 3, and a high of -1 gives 0.
    if (low > high)
        return std::max(high, 0.0);
    return std::clamp(value, low, high);
}

int64_t SecondsToMs(double seconds)
{
    // nearbyint rounds halves to the even neighbour in the default mode.
    return int64_t(std::nearbyint(seconds * 1000.0));
}

const std::vector<MarkerKind> &MarkerKinds()
{
    static const std::vector<MarkerKind> kinds = {
        {1, "Intro", kIntroColour}, {2, "IntroMid", kIntroMidColour}, {3, "Extro", kExtroColour},
        {4, "Hook", kHookColour},   {5, "Loop", kLoopColour},
    };
    return kinds;
}

const MarkerKind *MarkerKindOf(int key)
{
    for (const MarkerKind &kind : MarkerKinds())
        if (kind.key == key)
            return &kind;
    return nullptr;
}

std::vector<PreviewBand> PreviewBands(const PreviewTimes &t, double width, double height)
{
    std::vector<PreviewBand> bands;
    if (t.duration <= 0)
        return bands;
    // On a picture 400 wide, 30 s into an item of 200 s lies at 60.
    const auto x = [&](double seconds) { return seconds / t.duration * width; };
    const auto band = [&](double from, double to, double top, double bottom, int32_t colour) {
        bands.push_back({QRectF(QPointF(from, top), QPointF(to, bottom)), colour});
    };
    band(0, x(t.introStart), 0, height, kPreIntroColour);
    band(x(t.introStart), x(t.introEnd), 0, height, kIntroColour);
    if (t.introMid > 0 && t.introMidShown)
        band(x(t.introMid), x(t.introMid), 0, height, kIntroMidColour);
    band(x(t.introEnd), x(t.extro), 0, height, kBodyColour);
    band(x(t.extro), width, 0, height, kExtroColour);
    // Comes after the full-height bands so that it covers their upper half; a start of 0 counts as
    // no hook.
    if (t.hookStart > 0)
        band(x(t.hookStart), x(t.hookEnd), 0, height / 2, kHookColour);
    if (t.loopStart > 0)
        band(x(t.loopStart), x(t.loopEnd), height / 2, height, kLoopBandColour);
    return bands;
}

} // namespace desk::velourtiming
