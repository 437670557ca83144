#pragma once
// Where a new item window goes in the main window's client area, in twips:
// the whole area, or tiled, the right half and the left half in turn. The
// half is the client width halved and rounded to the nearest whole twip
// (a half to the even number); the right window starts where its half ends
// at the right edge.
#include <cstdint>

namespace desk {

struct TwipsRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const TwipsRect &) const = default;
};

// `tileLeftNext` chooses the half of a tiled window and flips with each
// tiled placement; an untiled placement leaves it.
TwipsRect PlaceItemWindow(int32_t clientWidth, int32_t clientHeight, bool tiled, int16_t &tileLeftNext);

} // namespace desk
