/*
 * Computes the rectangles of the instant-cart window and its sets panel from sizes alone, without
 * touching a window. LayOut places the panel and title first, then derives the button grid from
 * the space below the title, and each number and length label from its button. LayOutPanel
 * arranges the inside of the panel in coordinates of its own.
 */
#include "InstantCartsLayout.h"

#include <algorithm>
#include <cmath>

namespace instantcartslayout {

namespace {

// Rounds to the nearest whole twip, halves to even in the default rounding mode: 5 / 2 gives 2 and
// 7 / 2 gives 4.
int divided(double value, double by)
{
    return int(std::nearbyint(value / by));
}

} // namespace

int PinnedButtonsLeft(int clientWidth)
{
    const int left = kMargin + kSetsPanelWidth + kMargin;
    // Normally 60 + 2955 + 60 = 3075; a window 2000 wide limits it to 1880. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(left, 0, std::max(0, clientWidth - 2 * kMargin));
}

Layout LayOut(const Sizes &s)
{
    Layout l;
    const int pinnedLeft = PinnedButtonsLeft(s.clientWidth);
    // With the sets hidden the panel shrinks to the height of the title.
    const int setsHeight = s.showSets ? (s.compact ? s.clientHeight - kMargin : s.clientHeight - 2 * kMargin)
                                      : s.titleHeight;
    if (s.compact) {
        l.setsPanel = {0, kMargin, s.clientWidth - 30, setsHeight};
        l.setTitle = {0, kMargin, l.setsPanel.width, s.titleHeight};
    } else {
        l.setsPanel = {kMargin, kMargin, kSetsPanelWidth, setsHeight};
        l.setTitle = {pinnedLeft, kMargin, s.clientWidth - kMargin - pinnedLeft, s.titleHeight};
    }
    const int x = s.compact ? 0 : (s.pinned ? pinnedLeft : kMargin);
    const int y = l.setTitle.top + l.setTitle.height + kMargin;
    const int columns = s.compact ? 1 : 4;
    const int rows = s.compact ? 20 : 5;
    int rowHeight = 0;
    if (s.compact) {
        l.pages = {0, s.clientHeight - s.pagesHeight - kMargin, s.clientWidth - 30, s.pagesHeight};
        // With a client width of 3030 the pages are 3000 wide and each button 1470; the second
        // starts at 1530 and ends at 3000.
        const int pageWidth = divided(l.pages.width, 2) - 30;
        l.page[0] = {0, 0, pageWidth, s.pagesHeight};
        l.page[1] = {pageWidth + kMargin, 0, pageWidth, s.pagesHeight};
        // Divided by 10 although there are 20 rows, since the second ten lie on the places of the
        // first.
        rowHeight = divided(l.pages.top - y, 10);
    } else {
        rowHeight = divided(s.clientHeight - y, 5);
    }
    // The floor of 60 keeps a button at least 15 twips wide after the gap of 45, or 30 in compact
    // form, however narrow the window.
    const int columnWidth = std::max(kMargin, divided(s.clientWidth - x, columns));
    const int gap = s.compact ? 30 : 45;
    const int numberInset = s.compact ? 60 : 75;
    const int lengthInset = s.compact ? 60 : 75;
    const int lengthRaise = s.compact ? 75 : 60;
    for (int column = 1; column <= columns; ++column) {
        for (int row = 1; row <= rows; ++row) {
            // Numbers run down the columns: in the normal grid column 2, row 3 is button 8. In
            // compact form button 13 gets place 2, the same as button 3.
            const int k = (column - 1) * rows + row;
            const int place = s.compact ? (row - 1) % 10 : row - 1;
            const Rect b{x + (column - 1) * columnWidth, y + place * rowHeight, columnWidth - gap, rowHeight - gap};
            l.buttons[size_t(k - 1)] = b;
            l.numbers[size_t(k - 1)] = {b.left + b.width - numberInset - s.numberWidth, b.top + numberInset,
                                        s.numberWidth, s.numberHeight};
            l.lengths[size_t(k - 1)] = {b.left + b.width - lengthInset - s.lengthWidth,
                                        b.top + b.height - lengthRaise - s.lengthHeight, s.lengthWidth,
                                        s.lengthHeight};
        }
    }
    return l;
}

PanelLayout LayOutPanel(const PanelSizes &s)
{
    PanelLayout l;
    if (s.compact) {
        l.showSets = {kMargin, 0, s.panelWidth - kMargin - 90, s.checkHeight};
    } else {
        l.pin = {s.panelWidth - 75 - s.pinWidth, 0, s.pinWidth, s.checkHeight};
        l.showSets = {kMargin, 0, l.pin.left - 120, s.checkHeight};
    }
    if (s.showSets) {
        // The strip is fixed to the bottom and the tree takes what is left above it, down to
        // height 0 in a low panel.
        const int stripTop = s.panelHeight - 90 - s.stripHeight;
        l.strip = {kMargin, stripTop, s.panelWidth - 150, s.stripHeight};
        const int treeTop = s.checkHeight + kMargin;
        l.tree = {kMargin, treeTop, l.strip.width, std::max(0, stripTop - kMargin - treeTop)};
        // A panel 2955 wide has a strip of 2805, which gives buttons of 925 - 30 = 895 at 30, 955
        // and 1880. The last ends at 2775, leaving the same 30 at the right.
        const int w = divided(l.strip.width - 30, 3) - 30;
        int left = 30;
        for (Rect &button : l.setButtons) {
            button = {left, 30, w, s.stripHeight - 60};
            left += w + 30;
        }
    }
    return l;
}

bool ShowsLengthLabel(bool compact, int buttonHeight, bool hasCart, bool pageShown)
{
    // The limit itself is excluded: a button exactly 700 high shows no label.
    return compact && buttonHeight > kLengthLabelMinimumButtonHeight && hasCart && pageShown;
}

} // namespace instantcartslayout
