#include "OpenItemsBar.h"

#include <algorithm>

namespace desk::openitems {

BarLayout LayOutBar(int buttons, int barHeight, bool mainTabsVisible, int mainTabsWidth, int innerLeft)
{
    BarLayout layout;
    layout.buttonHeight = barHeight;
    int left = mainTabsVisible ? mainTabsWidth : 0;
    for (int k = 0; k < buttons; ++k) {
        layout.buttonLefts.append(left);
        left += kButtonWidth + kButtonGap;
    }
    layout.latestLeft = 30;
    layout.latestTop = 0;
    layout.latestWidth = std::max(360, mainTabsWidth - 105);
    layout.latestInnerWidth = std::max(360, layout.latestWidth - innerLeft - 60);
    return layout;
}

} // namespace desk::openitems
