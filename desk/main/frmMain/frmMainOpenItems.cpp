// The open-items bar along the bottom of the main window: one button per
// item window, in the order the windows opened.
#include "frmMain.h"

#include "OpenItemsBar.h"

#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include <QLabel>
#include <QWidget>

#include <cmath>

namespace desk {

namespace {

int toTwips(const QWidget *widget, int pixels)
{
    return static_cast<int>(std::lround(ql::pixelsToTwips(pixels, widget->logicalDpiX())));
}

} // namespace

void frmMain::picOpenItems_Resize()
{
    if (isMinimized() || picOpenItems->height() == 0)
        return;
    const openitems::BarLayout layout =
        openitems::LayOutBar(0, toTwips(picOpenItems, picOpenItems->height()), MainTabsVisible(),
                             toTwips(picMainTabs, picMainTabs->width()), toTwips(pnlLatestAudioOuter, pnlLatestAudioInner->x()));
    ql::placeInTwips(pnlLatestAudioOuter, layout.latestLeft, layout.latestTop, layout.latestWidth,
                     toTwips(picOpenItems, picOpenItems->height()));
}

} // namespace desk
