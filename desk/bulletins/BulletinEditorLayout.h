#pragma once
// Where the bulletin editor puts its controls, worked out in twips from the
// sizes of the window and its boxes, so that every number can be checked
// without a screen. The window converts sizes to twips, asks here and places
// the controls from the answers (frmBulletinEditorLayout.cpp).

#include "frmMain/MainLayout.h"

#include <optional>

namespace desk::bulletinlayout {

using mainlayout::TwipsRect;

// The window never gets smaller than this (its outer size).
constexpr int kMinimumWidth = 7275;
constexpr int kMinimumHeight = 7725;
// Below this client size nothing is moved.
constexpr int kLayoutMinimumWidth = 5500;
constexpr int kLayoutMinimumHeight = 7725;

// --- The window ---
struct WindowSizes {
    int clientWidth = 0;
    int clientHeight = 0;
    bool minimised = false;
    int toolbarTop = 0;
    int toolbarHeight = 0;
    int headerTop = 0;
    int headerHeight = 0;
    int bulletinTabWidth = 0; // kept
};
struct WindowLayout {
    int lineDarkTop = 0;
    int lineLightTop = 0;
    int lineWidth = 0;
    TwipsRect tbsBulletin;
    TwipsRect tbsStories;
    TwipsRect tbsWKXPreview;
};
// Nothing while minimised or below the layout minimum.
std::optional<WindowLayout> LayOutWindow(const WindowSizes &sizes);

// Inside a tab's page: the running order's box, and the two preview tabs.
TwipsRect LayOutBulletinPage(int pageWidth, int pageHeight);
struct StoriesLayout {
    TwipsRect hovRemoveAmend;
    TwipsRect hovAmendment;
    TwipsRect wbBody;
};
StoriesLayout LayOutStoriesPage(int pageWidth, int pageHeight, int removeAmendWidth, int removeAmendHeight,
                                int amendmentHeight);
struct PreviewTabLayout {
    TwipsRect picWKXButtons;
    TwipsRect picPreview;
};
PreviewTabLayout LayOutPreviewPage(int pageWidth, int pageHeight, int wkxButtonsWidth);
// cmdCancelPublish at the bottom of the buttons' box.
int CancelPublishTop(int buttonsHeight, int cancelPublishHeight);

// --- The header ---
struct HeaderSizes {
    int width = 0;
    int height = 0;
    bool locked = false;
    int lockedWidth = 0;
    int lockedHeight = 0;
    int comboWidth = 0; // kept
    int lblCategoryWidth = 0;
    int titleLeft = 0; // kept
    int panelTopHeight = 0;
    int panelBottomHeight = 0;
    // Where the toolbar's "readbulletinplaceholder" button stands.
    int toolbarLeft = 0;
    int placeholderLeft = 0;
};
struct HeaderLayout {
    TwipsRect picLocked;
    int comboCategoryLeft = 0;
    int lblCategoryLeft = 0;
    int txtItemTitleWidth = 0;
    TwipsRect pnlHeaderTop;
    TwipsRect pnlHeaderBottom;
    int cmdReadBulletinLeft = 0;
};
HeaderLayout LayOutHeader(const HeaderSizes &sizes);

// --- The web preview's box ---
// ctlWebsite1 keeps its left and top as margins.
TwipsRect LayOutWebsite(int innerWidth, int innerHeight, int websiteLeft, int websiteTop);

// --- The running order's box ---
struct RunningOrderLayout {
    TwipsRect toolFixed;
    bool clockVisible = false;
    TwipsRect picRunningOrderClock;
    TwipsRect ctlBulletin;
};
RunningOrderLayout LayOutRunningOrder(int innerWidth, int innerHeight, int toolFixedHeight, bool clockWanted);

} // namespace desk::bulletinlayout
