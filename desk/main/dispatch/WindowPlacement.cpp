#include "WindowPlacement.h"

#include "vb/VbMath.h"

namespace desk {

TwipsRect PlaceItemWindow(int32_t clientWidth, int32_t clientHeight, bool tiled, int16_t &tileLeftNext)
{
    if (!tiled)
        return {0, 0, clientWidth, clientHeight};
    const int32_t half = ql::vbRoundToInt(clientWidth / 2.0);
    if (tileLeftNext) {
        tileLeftNext = 0;
        return {0, 0, half, clientHeight};
    }
    tileLeftNext = 1;
    return {clientWidth - half, 0, half, clientHeight};
}

} // namespace desk
