#pragma once
// The reader's fixed distances in pixels, worked out from the zoom the
// newsreader chose: where the reading line lies below the top of the view and
// how far below the top edge a row comes to rest when scrolled to.

#include <cstdint>

namespace desk {

// The reading line: 2010 twips scaled by the zoom, as pixels of a screen with
// `twipsPerPixelY` twips to a pixel (halves to the even neighbour each time).
int32_t ReadingLinePixels(int16_t zoom, double twipsPerPixelY);

// How many pixels above a scrolled-to row stay in view; 0 for a zoom without
// its own distance (the row then rests at the top edge).
int32_t ScrollToStoryMargin(int16_t zoom);

// A design size in pixels at 100 % as pixels at `zoom` percent (at least 1
// for a size above 0).
int32_t Zoomed(int32_t pixels, int16_t zoom);

} // namespace desk
