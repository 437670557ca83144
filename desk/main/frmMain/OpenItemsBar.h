#pragma once
// The open-items bar's rules as pure functions: where its buttons and the
// latest-audio panel stand (in twips), how a window's caption is fitted to
// its button, what a click on a button does to its window, and which of the
// button's pop-up entries apply.
#include <QList>
#include <QString>

class QFontMetrics;

namespace desk {

namespace openitems {

// Design sizes of an open-item button, in twips.
constexpr int kButtonWidth = 1995;
constexpr int kButtonGap = 30;
// Room left on each side of the caption for the picture and the border.
constexpr int kCaptionMargin = 270;

struct BarLayout {
    // Left edge of each button, button 1 first; every button is as high as
    // the bar and kButtonWidth wide.
    QList<int> buttonLefts;
    int buttonHeight = 0;
    // The latest-audio panel: its outer box and the width of its inner label.
    int latestLeft = 0;
    int latestTop = 0;
    int latestWidth = 0;
    int latestInnerWidth = 0;
};

// The bar laid out for `buttons` buttons (loaded ones, shown or not), a bar
// `barHeight` high, with the main tabs column `mainTabsWidth` wide and
// shown or not; `innerLeft` is the inner label's left inside the panel.
BarLayout LayOutBar(int buttons, int barHeight, bool mainTabsVisible, int mainTabsWidth, int innerLeft);

} // namespace openitems

} // namespace desk
