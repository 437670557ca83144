#pragma once
// The picture editor's arithmetic, apart from any widget: where the output
// frame stands in the preview, the starting and fitting zooms, centring, the
// zoom kept around the picture's centre and the crop selection. Values that
// are "rounded" go to the nearest whole number with halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4); "floored" ones go down.

#include <cstdint>

namespace newscore::pictures {

// Left, top, right and bottom; right and bottom are exclusive edges.
struct EdgeRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const EdgeRect &) const = default;
};

struct Offsets {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const Offsets &) const = default;
};

inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 5000.0;

// Halves to even, as every rounded value of the editor.
int32_t roundEven(double value);
int32_t floorToInt(double value);
double clampZoom(double zoom);

// The frame centred in the preview; negative when the frame is the larger.
Offsets canvasCorner(int32_t previewWidth, int32_t previewHeight, int32_t outputWidth, int32_t outputHeight);
// The zoom that fits the whole picture inside the frame, touching it on two
// sides; not rounded, not clamped. 100 for a picture without pixels.
double startingZoom(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth, int32_t outputHeight);
// The whole percent that makes `pictureSize` fill `outputSize`; not clamped.
double fitZoom(int32_t outputSize, int32_t pictureSize);
// `rect` moved into the middle of `box`, its size kept.
EdgeRect centreRect(const EdgeRect &rect, const EdgeRect &box);
// The offsets that keep the picture's centre in place when the zoom goes from
// `oldZoom` to `newZoom`.
Offsets offsetsAroundCentre(int32_t pictureWidth, int32_t pictureHeight, Offsets offsets, double oldZoom,
                            double newZoom);

// The crop selection from the anchor to the pointer, normalised and given the
// frame's proportions; `movedY` is where the pointer's line goes after the
// vertical extent was forced. An output without a width forces nothing.
struct CropSelection {
    EdgeRect rect;
    double movedY = 0;
};
CropSelection cropSelection(double startX, double startY, double x, double y, int32_t outputWidth,
                            int32_t outputHeight);
// A selection in preview pixels as picture pixels.
EdgeRect selectionInPicture(const EdgeRect &preview, int32_t offsetX, int32_t offsetY, int32_t canvasLeft,
                            int32_t canvasTop, double zoom);
// The zoom that makes a selection of picture pixels fill the frame's width,
// before clamping (a selection with no width counts as one shown pixel).
double zoomToFill(const EdgeRect &selection, double zoom, int32_t outputWidth);
// The offsets that put the selection's corner on the frame's corner.
Offsets offsetsForSelection(const EdgeRect &selection, double zoom);

} // namespace newscore::pictures
