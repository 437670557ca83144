/*
 * Works out where the picture editor puts the frame and the picture, and at what zoom, from plain
 * numbers and without any state. Zooms are percentages, and a picture's offsets count in preview
 * pixels from the frame's corner. The crop steps chain: cropSelection shapes the dragged
 * rectangle, selectionInPicture turns it into picture pixels, and zoomToFill and
 * offsetsForSelection turn that into a new view.
 */
#include "ImageEditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace newscore::pictures {

int32_t roundEven(double value)
{
    // nearbyint follows the rounding mode, which is to nearest, halves to even.
    return static_cast<int32_t>(std::nearbyint(value));
}

int32_t floorToInt(double value)
{
    return static_cast<int32_t>(std::floor(value));
}

double clampZoom(double zoom)
{
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

Offsets canvasCorner(int32_t previewWidth, int32_t previewHeight, int32_t outputWidth, int32_t outputHeight)
{
    // A preview of 400 x 300 with a frame of 320 x 240 gives (40, 30).
    return {roundEven((previewWidth - outputWidth) / 2.0), roundEven((previewHeight - outputHeight) / 2.0)};
}

double startingZoom(int32_t pictureWidth, int32_t pictureHeight, int32_t outputWidth, int32_t outputHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return 100.0;
    // The width is tried first and the height takes over if the picture would be too tall: 800 x
    // 600 in 400 x 200 starts at 0.5, but 300 exceeds 200, so the result is 33.3 percent.
    double ratio = static_cast<double>(outputWidth) / pictureWidth;
    if (pictureHeight * ratio > outputHeight)
        ratio = static_cast<double>(outputHeight) / pictureHeight;
    return ratio * 100.0;
}

double fitZoom(int32_t outputSize, int32_t pictureSize)
{
    if (pictureSize <= 0)
        return 100.0;
    return roundEven(static_cast<double>(outputSize) / pictureSize * 100.0);
}

EdgeRect centreRect(const EdgeRect &rect, const EdgeRect &box)
{
    const int32_t w = rect.width();
    const int32_t h = rect.height();
    EdgeRect r;
    r.left = roundEven((box.right - box.left - w) / 2.0 + box.left);
    r.top = roundEven((box.bottom - box.top - h) / 2.0 + box.top);
    r.right = r.left + w;
    r.bottom = r.top + h;
    return r;
}

Offsets offsetsAroundCentre(int32_t pictureWidth, int32_t pictureHeight, Offsets offsets, double oldZoom,
                            double newZoom)
{
    const double s = oldZoom / 100.0;
    const double s2 = newZoom / 100.0;
    // A picture 200 wide at offset 10 has its centre at 110; going from 100 to 200 percent needs
    // the offset 110 - 200 = -90.
    const double centreX = pictureWidth * s / 2.0 + offsets.x;
    const double centreY = pictureHeight * s / 2.0 + offsets.y;
    return {roundEven(centreX - pictureWidth * s2 / 2.0), roundEven(centreY - pictureHeight * s2 / 2.0)};
}

CropSelection cropSelection(double startX, double startY, double x, double y, int32_t outputWidth, int32_t outputHeight)
{
    CropSelection s;
    s.rect.left = roundEven(std::min(startX, x));
    s.rect.right = roundEven(std::max(startX, x));
    s.rect.top = roundEven(std::min(startY, y));
    s.rect.bottom = roundEven(std::max(startY, y));
    s.movedY = y;
    // Without both sides of an output there are no proportions to keep.
    if (outputWidth <= 0 || outputHeight <= 0)
        return s;
    // The width rules and the height is forced: for an output of 400 x 300, a drag 200 wide
    // becomes 150 high. The edge where the drag began stays and the pointer's edge moves.
    const double ratio = static_cast<double>(outputHeight) / outputWidth;
    const double wanted = s.rect.width() * ratio;
    if (wanted != s.rect.height()) {
        if (startY > y) {
            s.rect.top = s.rect.bottom - roundEven(wanted);
            s.movedY = s.rect.top;
        } else {
            s.rect.bottom = s.rect.top + roundEven(wanted);
            s.movedY = s.rect.bottom;
        }
    }
    return s;
}

EdgeRect selectionInPicture(const EdgeRect &preview, int32_t offsetX, int32_t offsetY, int32_t canvasLeft,
                            int32_t canvasTop, double zoom)
{
    const int32_t dx = offsetX + canvasLeft;
    const int32_t dy = offsetY + canvasTop;
    // Flooring keeps edges left of or above the picture negative: -1 at 200 percent gives -1,
    // where truncation would give 0.
    const auto picture = [zoom](int32_t edge) { return floorToInt(edge * 100.0 / zoom); };
    return {picture(preview.left - dx), picture(preview.top - dy), picture(preview.right - dx),
            picture(preview.bottom - dy)};
}

double zoomToFill(const EdgeRect &selection, double zoom, int32_t outputWidth)
{
    // At 50 percent a selection 200 wide shows as 100 pixels; filling 400 takes 400 / 100 * 50 =
    // 200 percent.
    double shown = zoom / 100.0 * selection.width();
    if (shown <= 0)
        shown = 1;
    return outputWidth / shown * zoom;
}

Offsets offsetsForSelection(const EdgeRect &selection, double zoom)
{
    return {roundEven(-(zoom / 100.0 * selection.left)), roundEven(-(zoom / 100.0 * selection.top))};
}

} // namespace newscore::pictures
