/*
 * Plain arithmetic on sizes in twips, with no state kept between calls. Each function covers one
 * container and answers in that container's own coordinates, so a container's new size has to be
 * known before its contents are laid out. Parts held to the right or bottom edge are placed first,
 * and the stretching parts take what is left.
 */
#include "BulletinEditorLayout.h"

#include <algorithm>

namespace desk::bulletinlayout {

std::optional<WindowLayout> LayOutWindow(const WindowSizes &s)
{
    if (s.minimised || s.clientWidth < kLayoutMinimumWidth || s.clientHeight < kLayoutMinimumHeight)
        return std::nullopt;
    WindowLayout l;
    const int toolbarBottom = s.toolbarTop + s.toolbarHeight;
    l.lineDarkTop = toolbarBottom + 15;
    l.lineLightTop = toolbarBottom + 30;
    l.lineWidth = s.clientWidth;
    const int top = s.headerTop + s.headerHeight + 60;
    // The 60 twips under the header are matched at the window's foot: headerTop 600, headerHeight
    // 900 and a client height of 7725 give top 1560 and height 6105.
    l.tbsBulletin = {120, top, s.bulletinTabWidth, std::max(0, s.clientHeight - 60 - top)};
    const int storiesLeft = l.tbsBulletin.right() + 60;
    l.tbsStories = {storiesLeft, top, std::max(0, s.clientWidth - 60 - storiesLeft), l.tbsBulletin.height};
    // Both share one rectangle, so whichever is in front covers the other.
    l.tbsWKXPreview = l.tbsStories;
    return l;
}

TwipsRect LayOutBulletinPage(int pageWidth, int pageHeight)
{
    return {120, 120, std::max(0, pageWidth - 240), std::max(0, pageHeight - 240)};
}

StoriesLayout LayOutStoriesPage(int w, int h, int removeAmendWidth, int removeAmendHeight, int amendmentHeight)
{
    StoriesLayout l;
    l.hovRemoveAmend = {w - 120 - removeAmendWidth, h - 120 - removeAmendHeight, removeAmendWidth, removeAmendHeight};
    // Starting at 120 and left - 120 wide, it ends exactly where the remove button begins. The
    // floor of 120 takes over once that button's left falls below 240.
    l.hovAmendment = {120, h - 120 - amendmentHeight, std::max(120, l.hovRemoveAmend.left - 120), amendmentHeight};
    // The 180 is the 120 above the body plus a 60 gap below it: h 3000 with an amendment of 600
    // puts the amendment at 2280, and the body runs from 120 to 2220.
    l.wbBody = {120, 120, std::max(0, w - 240), std::max(0, l.hovAmendment.top - 180)};
    return l;
}

PreviewTabLayout LayOutPreviewPage(int w, int h, int wkxButtonsWidth)
{
    PreviewTabLayout l;
    l.picWKXButtons = {w - 120 - wkxButtonsWidth, 120, wkxButtonsWidth, std::max(0, h - 240)};
    l.picPreview = {120, 120, std::max(0, l.picWKXButtons.left - 60 - 120), std::max(0, h - 240)};
    return l;
}

int CancelPublishTop(int buttonsHeight, int cancelPublishHeight)
{
    return buttonsHeight - cancelPublishHeight;
}

HeaderLayout LayOutHeader(const HeaderSizes &s)
{
    HeaderLayout l;
    l.picLocked = {s.width - 15 - s.lockedWidth, (s.height - s.lockedHeight) / 2, s.lockedWidth, s.lockedHeight};
    // The padlock's room is given up only while locked, so the category box and its label slide
    // right when it goes and the title grows by the same amount.
    const int edge = s.locked ? l.picLocked.left : s.width;
    l.comboCategoryLeft = edge - 60 - s.comboWidth;
    l.lblCategoryLeft = l.comboCategoryLeft - 60 - s.lblCategoryWidth;
    l.txtItemTitleWidth = std::max(0, l.lblCategoryLeft - 120 - s.titleLeft);
    l.pnlHeaderTop = {0, 0, s.width, s.panelTopHeight};
    l.pnlHeaderBottom = {0, s.height - s.panelBottomHeight, s.width, s.panelBottomHeight};
    l.cmdReadBulletinLeft = s.toolbarLeft + s.placeholderLeft;
    return l;
}

TwipsRect LayOutWebsite(int innerWidth, int innerHeight, int websiteLeft, int websiteTop)
{
    return {websiteLeft, websiteTop, std::max(0, innerWidth - 2 * websiteLeft),
            std::max(0, innerHeight - 2 * websiteTop)};
}

RunningOrderLayout LayOutRunningOrder(int w, int h, int toolFixedHeight, bool clockWanted)
{
    RunningOrderLayout l;
    l.toolFixed = {0, 0, w, toolFixedHeight};
    int bottom = h;
    if (clockWanted) {
        l.clockVisible = true;
        // A square as wide as the box, so a wider box takes height from the running order: w 3000
        // and h 8000 put the clock at 5120 and end the list at 5060.
        l.picRunningOrderClock = {0, h - w + 120, w, w};
        bottom = l.picRunningOrderClock.top - 60;
    }
    l.ctlBulletin = {0, toolFixedHeight, w, std::max(0, bottom - toolFixedHeight)};
    return l;
}

} // namespace desk::bulletinlayout
