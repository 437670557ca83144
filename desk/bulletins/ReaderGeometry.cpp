#include "ReaderGeometry.h"

#include "vb/VbMath.h"

#include <algorithm>
#include <cmath>

namespace desk {

int32_t ReadingLinePixels(int16_t zoom, double twipsPerPixelY)
{
    if (twipsPerPixelY <= 0)
        twipsPerPixelY = 15;
    const double twips = ql::vbRound(zoom / 100.0 * 2010.0);
    return int32_t(ql::vbRound(twips / twipsPerPixelY));
}

int32_t ScrollToStoryMargin(int16_t zoom)
{
    switch (zoom) {
    case 50:
        return 50;
    case 75:
        return 80;
    case 100:
        return 75;
    case 125:
        return 78;
    case 150:
        return 82;
    case 200:
        return 85;
    case 400:
        return 90;
    default:
        return 0;
    }
}

int32_t Zoomed(int32_t pixels, int16_t zoom)
{
    if (pixels <= 0)
        return 0;
    return std::max<int32_t>(1, int32_t(std::lround(pixels * double(zoom) / 100.0)));
}

} // namespace desk
