#include "StoryListLayout.h"

#include "vb/VbMath.h"

#include <algorithm>

namespace newscore {

using namespace storylistsize;

namespace {

TwipRect rect(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return {left, top, std::max(0, width), std::max(0, height)};
}

} // namespace

ControlLayout LayOutControl(const ControlLayoutInput &in, const ReportedHeight &treeHeight)
{
    ControlLayout out;
    int32_t left = 0;
    int32_t top = 0;
    const int32_t w = in.width;
    const int32_t h = in.height;

    out.searchPanel = rect(left, top, w - left, kSearchPanelHeight);
    out.findArea = rect(kFindInset, kFindInset, out.searchPanel.width - 2 * kFindInset,
                        out.searchPanel.height - 2 * kFindInset);

    const int32_t inner = out.findArea.width;
    int32_t x = inner - kFindButtonWidth;
    out.findButton = rect(x, 0, kFindButtonWidth, kFindButtonHeight);
    x -= kGap;
    out.scope = rect(x - in.scopeWidth, kSecondRowTop, in.scopeWidth, kBoxHeight);
    out.inLabel = rect(out.scope.left - kInLabelGap - kInLabelWidth, kSecondLabelTop, kInLabelWidth, kLabelHeight);
    out.clearButton = rect(x - kClearWidth, 0, kClearWidth, kBoxHeight);
    const int32_t boxLeft = std::max(kSearchTextLeft, in.labelWidth + kGap);
    out.searchText = rect(boxLeft, 0, out.clearButton.left - kClearGap - boxLeft, kBoxHeight);
    out.progress = rect(out.searchText.left, out.searchText.bottom(), out.searchText.width, kProgressHeight);
    out.dateRange = rect(boxLeft, kSecondRowTop, out.inLabel.left - kGap - boxLeft, kBoxHeight);
    out.findLabel = rect(0, kFindLabelTop, in.labelWidth, kLabelHeight);
    out.whenLabel = rect(0, kSecondLabelTop, in.labelWidth, kLabelHeight);

    top = out.searchPanel.height + top + kGap;
    if (in.wideMode) {
        const int32_t third = ql::vbRoundToInt(w / 3.0);
        out.tree = rect(left, top, third - kGap, h - top);
        left += third;
        out.items = rect(left, top, w - left, h - top);
    } else {
        const int32_t asked = ql::vbRoundToInt(in.largeCategories ? h / 4.0 : h / 6.0);
        out.tree = rect(left, top, w - left, asked);
        if (treeHeight)
            out.tree.height = std::max(0, treeHeight(out.tree.height));
        top = out.tree.height + top + kGap;
        out.items = rect(left, top, w - left, h - top);
    }
    return out;
}

NewItemButtons PlaceNewItemButtons(int32_t frameWidth, bool audioCategory)
{
    NewItemButtons out;
    out.importNew = rect(frameWidth - kImportWidth, 0, kImportWidth, kFrameHeight);
    out.addExisting = rect(out.importNew.left - kGap - kAddExistingWidth, 0, kAddExistingWidth, kFrameHeight);
    out.newItem = audioCategory ? rect(0, 0, out.addExisting.left - kGap, kFrameHeight)
                                : rect(0, 0, frameWidth, kFrameHeight);
    return out;
}

ItemAreaLayout LayOutItemArea(const ItemAreaInput &in)
{
    ItemAreaLayout out;
    const int32_t w = in.width;
    const int32_t h = in.height;
    out.frame = rect(0, h - kFrameHeight, w, kFrameHeight);
    out.buttons = PlaceNewItemButtons(out.frame.width, in.audioCategory);

    int32_t bottom = in.displayNewItemButton ? out.frame.top : h;
    if (in.displayPreview) {
        bottom -= in.previewHeight;
        out.preview = rect(0, bottom, w, in.previewHeight);
        bottom -= kSplitterHeight;
        out.splitter = rect(0, bottom, w, kSplitterHeight);
        out.previewPlaced = true;
        bottom = std::max(bottom, kMinimumGridUnderPreview);
    }
    out.grid = rect(0, 0, w, bottom);

    const int32_t y = out.grid.top + in.headerHeight + kPanelInset;
    out.panels = rect(out.grid.left + kPanelInset, y, out.grid.width - 2 * kPanelInset,
                      out.grid.height - y + kPanelBelowGrid);
    return out;
}

} // namespace newscore
