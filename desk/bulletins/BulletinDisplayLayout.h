#pragma once
// Where the on-air display puts its parts, worked out in twips from the
// window's inner size and the sizes the parts keep, so that every placement
// can be checked without a screen. The window converts sizes to twips, asks
// here and places its controls from the answer (frmBulletinDisplayLayout.cpp).
//
// The left column holds the reset button, the "Bulletin Items" label, the item
// buttons and, when the clock is ready, the time display label and the clock;
// the title and the time clock button run along the top; the reader fills the
// middle; the instant-cart pane is at the right; the recorder, when the
// bulletin records, runs along the bottom.

#include "frmMain/MainLayout.h"

#include <optional>

namespace desk::displaylayout {

using mainlayout::TwipsRect;

// The window never gets smaller than this.
constexpr int kMinimumWidth = 5500;
constexpr int kMinimumHeight = 7725;
// The instant-cart pane's width while open.
constexpr int kOpenPaneWidth = 3400;

// The marker left of the reader sits lower as the reader's text grows:
// zoom / 100 × 2010 + 480 twips from the window's top.
int CheeseTop(int zoom);

// The clock surface's centre and band width, in pixels, for a surface of
// that size in twips at that many twips to a pixel each way.
struct ClockSurface {
    int centreX = 0;
    int centreY = 0;
    int backgroundWidth = 0;
    bool operator==(const ClockSurface &) const = default;
};
ClockSurface ClockSurfaceOf(int widthTwips, int heightTwips, double twipsPerPixelX, double twipsPerPixelY);

struct Sizes {
    int clientWidth = 0;
    int clientHeight = 0;
    bool minimised = false;
    bool recording = false;    // the bulletin records into a cart
    bool paneOpen = true;      // the instant-cart pane
    bool clockReady = false;   // the bulletin clock started
    int recorderHeight = 0;    // kept
    int lblItemsWidth = 0;     // kept
    int lblItemsHeight = 0;    // kept
    int hovClockWidth = 0;     // kept
    int readerLeft = 0;        // kept
    int paneWidth = 0;         // kept (open or folded)
    int cmdICsWidth = 0;       // kept
    int cheeseWidth = 0;       // kept
    int cheeseTop = 0;         // kept (set from the zoom at load)
    int cheeseHeight = 0;      // kept
    int spinnerLeft = 0;       // kept
    int spinnerSize = 0;       // kept (square)
    int timeDisplayLeft = 0;   // kept
    int timeDisplayWidth = 0;  // kept
    int timeDisplayHeight = 0; // kept
};

struct Layout {
    int bottom = 0; // the bottom line the left column ends on
    TwipsRect ctlRecorder;
    TwipsRect hovReset;
    TwipsRect hovClock;
    TwipsRect pnlTitle;
    TwipsRect picInstantCarts;
    TwipsRect cmdICs;       // inside the pane
    TwipsRect instantCarts; // inside the pane; empty while folded
    TwipsRect webReader;
    TwipsRect imgCheese;
    TwipsRect picSpinner;
    TwipsRect lblTimeDisplay;
    TwipsRect lblItems;
    TwipsRect picStoryList;
};

// Nothing while the window is minimised. Sizes that would come out below
// zero are 0, so a window squeezed below its parts loses them, not the rest.
std::optional<Layout> LayOut(const Sizes &sizes);

} // namespace desk::displaylayout
