#include "BulletinDisplayLayout.h"

#include "vb/VbMath.h"

#include <algorithm>

namespace desk::displaylayout {

namespace {
constexpr int kMargin = 60;
constexpr int kEdge = 120;
constexpr int kTopHeight = 540;
constexpr int kClockGap = 45;
constexpr int kListGap = 30;

TwipsRect rect(int left, int top, int width, int height)
{
    return {left, top, std::max(0, width), std::max(0, height)};
}
} // namespace

int CheeseTop(int zoom)
{
    return ql::vbRoundToInt(zoom / 100.0 * 2010.0) + 480;
}

ClockSurface ClockSurfaceOf(int widthTwips, int heightTwips, double twipsPerPixelX, double twipsPerPixelY)
{
    if (twipsPerPixelX <= 0)
        twipsPerPixelX = 15;
    if (twipsPerPixelY <= 0)
        twipsPerPixelY = 15;
    const int width = ql::vbRoundToInt(widthTwips / twipsPerPixelX);
    const int height = ql::vbRoundToInt(heightTwips / twipsPerPixelY);
    return {ql::vbRoundToInt(width / 2.0), ql::vbRoundToInt(height / 2.0), width};
}

std::optional<Layout> LayOut(const Sizes &s)
{
    if (s.minimised)
        return std::nullopt;
    Layout l;
    const int w = s.clientWidth;
    const int h = s.clientHeight;
    // 1-2: the bottom line, above the recorder when the bulletin records.
    int bottom = h - kEdge;
    l.ctlRecorder = rect(kEdge, h - kEdge - s.recorderHeight, w - 2 * kEdge, s.recorderHeight);
    if (s.recording)
        bottom = l.ctlRecorder.top - kEdge;
    // 3-5: the top row.
    l.hovReset = rect(kMargin, kMargin, s.lblItemsWidth, kTopHeight);
    l.hovClock = rect(w - kMargin - s.hovClockWidth, kMargin, s.hovClockWidth, kTopHeight);
    l.pnlTitle = rect(s.readerLeft, kMargin, l.hovClock.left - kMargin - s.readerLeft, kTopHeight);
    // 6: the top line.
    const int top = l.pnlTitle.top + l.pnlTitle.height + kMargin;
    // 7-8: the pane at the right edge, its fold button and the instant carts.
    l.picInstantCarts = rect(w - s.paneWidth, top, s.paneWidth, bottom - top);
    l.cmdICs = rect(0, kMargin, s.cmdICsWidth, l.picInstantCarts.height - kMargin);
    if (s.paneOpen) {
        const int left = s.cmdICsWidth + 30;
        l.instantCarts = rect(left, 0, s.paneWidth - left, l.picInstantCarts.height);
    }
    // 9-10: the reader between the left column and the pane, the marker at
    // its left edge.
    l.webReader = rect(s.readerLeft, top, l.picInstantCarts.left - kMargin - s.readerLeft, bottom - top);
    l.imgCheese = rect(s.readerLeft - s.cheeseWidth, s.cheeseTop, s.cheeseWidth, s.cheeseHeight);
    // 11: the clock at the foot of the column, its label above it.
    l.picSpinner = rect(s.spinnerLeft, bottom - s.spinnerSize, s.spinnerSize, s.spinnerSize);
    l.lblTimeDisplay = rect(s.timeDisplayLeft, l.picSpinner.top - kClockGap - s.timeDisplayHeight, s.timeDisplayWidth,
                            s.timeDisplayHeight);
    if (s.clockReady)
        bottom = l.lblTimeDisplay.top - kClockGap;
    // 12: the label and the item buttons' box down to the bottom line.
    l.lblItems = rect(kMargin, top, s.lblItemsWidth, s.lblItemsHeight);
    const int listTop = l.lblItems.top + l.lblItems.height + kListGap;
    l.picStoryList = rect(kMargin, listTop, s.lblItemsWidth, bottom - listTop);
    l.bottom = bottom;
    return l;
}

} // namespace desk::displaylayout
