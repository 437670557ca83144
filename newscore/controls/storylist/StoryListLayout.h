#pragma once
// Where the story list's pieces stand, worked out in twips from the control's
// size and its display properties alone: the search bar, the category tree
// beside (wide mode) or above (stacked) the item area, and inside the item
// area the new-item frame at the bottom, the preview with its splitter above
// it and the grid over the rest. Pure functions, so every size can be checked
// without a window; uStoryList applies them in pixels. A width or height that
// would come out negative (a control too small for its fixed parts) is 0.

#include <cstdint>
#include <functional>

namespace newscore {

struct TwipRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t right() const { return left + width; }
    int32_t bottom() const { return top + height; }
    bool operator==(const TwipRect &) const = default;
};

// The design sizes the layout keeps.
namespace storylistsize {
constexpr int32_t kSearchPanelHeight = 795;
constexpr int32_t kFindInset = 60;
constexpr int32_t kFindButtonWidth = 615;
constexpr int32_t kFindButtonHeight = 675;
constexpr int32_t kScopeWidth = 1155;
constexpr int32_t kInLabelWidth = 180;
constexpr int32_t kClearWidth = 315;
constexpr int32_t kBoxHeight = 315; // search text, clear button, both combo boxes
constexpr int32_t kSearchTextLeft = 540;
constexpr int32_t kSecondRowTop = 360; // date range and scope boxes
constexpr int32_t kLabelWidth = 510;   // "F&ind:" and "&When:"
constexpr int32_t kLabelHeight = 255;
constexpr int32_t kFindLabelTop = 30;
constexpr int32_t kSecondLabelTop = 390; // "&When:" and "in:", level with the boxes' text
constexpr int32_t kProgressHeight = 75;
constexpr int32_t kGap = 30;
constexpr int32_t kInLabelGap = 60;
constexpr int32_t kClearGap = 15;
constexpr int32_t kFrameHeight = 375;
constexpr int32_t kImportWidth = 375;
constexpr int32_t kAddExistingWidth = 1275;
constexpr int32_t kSplitterHeight = 45;
constexpr int32_t kMinimumGridUnderPreview = 300;
constexpr int32_t kPanelInset = 45;
constexpr int32_t kPanelBelowGrid = 15;
} // namespace storylistsize

struct ControlLayoutInput {
    int32_t width = 0;  // the control's inner size
    int32_t height = 0;
    bool wideMode = true;
    bool largeCategories = false;
    // The labels' and the scope box's widths: the design's, or wider where
    // the font in use needs it (the design's font is not on every desktop).
    int32_t labelWidth = storylistsize::kLabelWidth;
    int32_t scopeWidth = storylistsize::kScopeWidth;
};

struct ControlLayout {
    TwipRect searchPanel;
    // Inside the search panel.
    TwipRect findArea;
    // Inside the find area.
    TwipRect findLabel, searchText, clearButton, findButton, progress, whenLabel, dateRange, inLabel, scope;
    TwipRect tree;
    TwipRect items;
};

// The tree reports its height as it stands after the move (a window rounds it
// to whole pixels); without one the height asked for is taken as it is.
using ReportedHeight = std::function<int32_t(int32_t asked)>;

ControlLayout LayOutControl(const ControlLayoutInput &in, const ReportedHeight &treeHeight = {});

struct NewItemButtons {
    TwipRect newItem, addExisting, importNew;
};

// The buttons in the new-item frame of inner width `frameWidth`: "New Item"
// alone across the width, or stretched beside "Add Existing" and the import
// button at the right edge while an audio category is chosen.
NewItemButtons PlaceNewItemButtons(int32_t frameWidth, bool audioCategory);

struct ItemAreaInput {
    int32_t width = 0; // the item area's inner size
    int32_t height = 0;
    bool displayNewItemButton = true;
    bool displayPreview = false;
    int32_t previewHeight = 0;
    int32_t headerHeight = 0; // the grid's header row
    bool audioCategory = false;
};

struct ItemAreaLayout {
    TwipRect frame;
    NewItemButtons buttons;
    // Left where they are (not laid out) while the preview is hidden.
    bool previewPlaced = false;
    TwipRect preview, splitter;
    TwipRect grid;
    TwipRect panels; // the loading and the no-items panels
};

ItemAreaLayout LayOutItemArea(const ItemAreaInput &in);

} // namespace newscore
