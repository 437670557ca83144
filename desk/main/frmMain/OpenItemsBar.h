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

// A window's show state, as the bar's commands see it.
enum class ShowState { Normal = 0, Minimised = 1, Maximised = 2 };

// What a click on a window's button does: the state the window is given and
// whether it is then brought to the front and focused.
struct ClickOutcome {
    ShowState state = ShowState::Normal;
    bool bringForward = true;
    bool operator==(const ClickOutcome &) const = default;
};
// `ownOrNone`: the window is the active child, or no child is active.
// The active window's button leaves it as it is and in front (a minimised
// one is shown again); another window's button brings it forward,
// restoring a minimised one maximised when the active window is maximised.
ClickOutcome ButtonClick(ShowState window, bool ownOrNone, bool activeMaximised);

// Which of the window pop-up's state entries apply: each state's entry is
// disabled while the window is already in it.
struct PopupEntries {
    bool restore = true;
    bool minimise = true;
    bool maximise = true;
    bool operator==(const PopupEntries &) const = default;
};
PopupEntries PopupEntriesFor(ShowState window);

// The button's caption for a window caption, fitted to `width` pixels in
// `metrics`' font: the caption and a space when they fit; otherwise the
// fitted text ends in "..." in place of its last four characters, unless it
// has three characters or fewer, which are shown as they are.
QString FitCaption(const QFontMetrics &metrics, const QString &caption, int width);

} // namespace openitems

} // namespace desk
