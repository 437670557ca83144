#pragma once
// The timing points' pure rules: the one clamp every timing routine uses,
// seconds to whole milliseconds, the editing surface's marker table and the
// coloured bands drawn over the preview.

#include <QColor>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace desk::velourtiming {

// Holds `value` within low .. high. A low bound above the high bound (a loop
// on audio shorter than its 4.5 s floor, a new cart's length of -1) gives
// the high bound, and never less than 0.
double ClampTiming(double value, double low, double high);

// Seconds to whole milliseconds, to the nearest, halves to the even one.
int64_t SecondsToMs(double seconds);

// OLE colours of the markers and bands.
inline constexpr int32_t kIntroColour = 0x00FF00;    // green
inline constexpr int32_t kIntroMidColour = 0x008000; // half-bright green
inline constexpr int32_t kExtroColour = 0x0000FF;    // red
inline constexpr int32_t kHookColour = 0xA0A0A0;     // grey
inline constexpr int32_t kLoopColour = 0xFF0000;     // blue
inline constexpr int32_t kPreIntroColour = 0xFF0000; // blue
inline constexpr int32_t kBodyColour = 0xFFFFFF;     // white
inline constexpr int32_t kLoopBandColour = 0xC0C0C0; // light grey

// The surface's markers by key: 1 intro, 2 intro middle, 3 extro, 4 hook,
// 5 loop.
struct MarkerKind {
    int key;
    const char *name;
    int32_t colour;
};
const std::vector<MarkerKind> &MarkerKinds();
const MarkerKind *MarkerKindOf(int key);

// The timing points the preview draws.
struct PreviewTimes {
    double duration = 0;
    double introStart = 0, introMid = 0, introEnd = 0, extro = 0;
    double hookStart = 0, hookEnd = 0, loopStart = 0, loopEnd = 0;
    bool introMidShown = true;
};
struct PreviewBand {
    QRectF box; // a box of no width is a line
    int32_t colour;
};
// The bands in drawing order over a picture of width x height.
std::vector<PreviewBand> PreviewBands(const PreviewTimes &times, double width, double height);

} // namespace desk::velourtiming
