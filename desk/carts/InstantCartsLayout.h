#pragma once
// Where the instant-cart window puts its parts, in twips of its client area:
// the sets panel (with its title, show and pin checks, tree and set-button
// strip), the title of the set shown, the twenty cart buttons with their
// number panels and length labels, and, in the compact arrangement inside
// the on-air display, the two page buttons. Pure functions, so every
// arrangement can be checked without a window.
//
// Normal: the sets panel stands at the left (when pinned the buttons start
// right of it, else they use the whole width) and the buttons form 4
// columns of 5. Compact: one column of 10 rows; buttons 11 to 20 share the
// places of 1 to 10 and the page buttons at the bottom choose which ten show.

#include <array>

namespace instantcartslayout {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect &) const = default;
};

inline constexpr int kButtons = 20;
inline constexpr int kMargin = 60;
inline constexpr int kSetsPanelWidth = 2955;
// A compact button this high or lower has no room for its length label.
inline constexpr int kLengthLabelMinimumButtonHeight = 700;

struct Sizes {
    int clientWidth = 0;
    int clientHeight = 0;
    bool compact = false;
    bool pinned = true;   // the pin check is in
    bool showSets = true; // the show-sets check is on
    int titleHeight = 330;
    int pagesHeight = 375;
    int numberWidth = 330;
    int numberHeight = 240;
    int lengthWidth = 660;
    int lengthHeight = 240;
};

struct Layout {
    Rect setsPanel;
    Rect setTitle;
    Rect pages;                  // compact only
    std::array<Rect, 2> page{};  // inside `pages`
    std::array<Rect, kButtons> buttons{};
    std::array<Rect, kButtons> numbers{};
    std::array<Rect, kButtons> lengths{};
};

// Where the buttons start in the normal arrangement while pinned: right of
// the sets panel, kept inside the window.
int PinnedButtonsLeft(int clientWidth);
Layout LayOut(const Sizes &sizes);

// Inside the sets panel (panel-relative twips).
struct PanelSizes {
    int panelWidth = 0;
    int panelHeight = 0;
    bool compact = false;
    bool showSets = true;
    int checkHeight = 330;
    int pinWidth = 330;
    int stripHeight = 420;
};
struct PanelLayout {
    Rect showSets;
    Rect pin;            // normal arrangement only
    Rect tree;           // while the sets show
    Rect strip;          // while the sets show
    std::array<Rect, 3> setButtons{}; // inside `strip`: new, rename, delete
};
PanelLayout LayOutPanel(const PanelSizes &sizes);

// Whether a compact button shows its length label: taller than 700 twips,
// holding a cart, and on the page shown.
bool ShowsLengthLabel(bool compact, int buttonHeight, bool hasCart, bool pageShown);

} // namespace instantcartslayout
