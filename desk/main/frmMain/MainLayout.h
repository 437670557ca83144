#pragma once
// Where the main window's areas put their controls, worked out in twips from
// the areas' sizes so that every number can be checked without a screen. The
// window converts each area's size to twips once, asks here, and places the
// controls from the answers (frmMainLayout.cpp).

#include <cstdint>
#include <optional>

namespace desk::mainlayout {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    bool operator==(const TwipsRect &) const = default;
};

// Design sizes the layout keeps.
constexpr int kSplitterWidth = 45;
constexpr int kPaneButtonsHeight = 735;
constexpr int kPaneButtonHeight = 375;
constexpr int kPaneButtonsSecondRowTop = 360;
constexpr int kClockHeight = 555;
constexpr int kCartButtonsHeight = 435;
// The column's width preference and its defaults.
constexpr int kDefaultMainTabWidth = 5850;
constexpr int kNarrowMainTabWidth = 4500;
constexpr int kWideMainTabWidth = 5850; // 4500 x 1.3
// Panes shorter than this leave no room for the clock.
constexpr int kClockMinimumPanesHeight = 6700;
// The pane lists never get lower than this.
constexpr int kMinimumPaneHeight = 300;

// The main tabs column: the splitter along its right edge, the panes area
// inside a 30 twips margin.
struct MainTabsLayout {
    TwipsRect splitter;
    TwipsRect panes;
};
MainTabsLayout LayOutMainTabs(int columnWidth, int columnHeight);

// The panes area: the four panes stacked in one place, the pane buttons
// below them and the clock panel at the bottom when there is room and it is
// wanted.
struct PanesLayout {
    bool clockVisible = false;
    TwipsRect clock;
    TwipsRect clockInner;
    TwipsRect paneButtons;
    TwipsRect databaseButton; // first row, full width
    TwipsRect cartsButton;    // second row, a third each
    TwipsRect contactsButton;
    TwipsRect websitesButton;
    TwipsRect pane; // each of the four panes
};
// clockWanted: the program setting when there are settings, else whether the
// clock shows now.
PanesLayout LayOutPanes(int panesWidth, int panesHeight, bool clockWanted);

// The cart browser pane: the browser above a row of three buttons.
struct CartPaneLayout {
    TwipsRect browser;
    TwipsRect newCart;
    TwipsRect importFile;
    TwipsRect importFiles;
};
CartPaneLayout LayOutCartPane(int paneWidth, int paneHeight);

// The column's width.
int MinimumMainTabWidth(bool widePanes);
// The width ApplyMainTabWidth asks for before clamping: -1 the minimum; 0
// the stored preference (the minimum with nobody logged on); any other value
// itself.
int RequestedMainTabWidth(int requested, int minimum, std::optional<int> storedPreference);
// The width of a person who has not chosen one yet: a third of the main
// window, so the category tree and the list beside it show their texts; the
// clamp keeps it between the minimum and half the window.
int NewcomerMainTabWidth(int mainWindowWidth);
// The width the column gets: between the minimum and half the main window,
// the minimum winning when the window is narrower than twice the minimum.
int ClampMainTabWidth(int width, int minimum, int mainWindowWidth);
// One step of a splitter drag: the splitter's new left (in the column) for
// the pointer at x when the drag began at startX, or nothing when it stays.
std::optional<int> SplitterDragStep(int splitterLeft, int x, int startX, int minimum, int mainWindowWidth);

// The audio bar: the tweet button as a square at the right end, the recorder
// above the players, both stopping short of the tweet button when tweets are
// on.
struct AudioBarLayout {
    TwipsRect tweet;
    int recorderWidth = 0;
    int playersTop = 0;
    int playersWidth = 0;
};
AudioBarLayout LayOutAudioBar(int barWidth, int barHeight, bool twitterEnabled, bool recorderShown, int recorderHeight);

// The recorder panel: the Record and Stop buttons as squares of the panel's
// height, then the recording panel with, from its right edge inwards, the
// time remaining, the time recorded, and the two meters stacked (left above
// right); the title box fills the room left of the meters.
constexpr int kRecorderTimeWidth = 1035;
constexpr int kRecorderTimeHeight = 345;
constexpr int kRecorderMeterWidth = 1095;
constexpr int kRecorderTitleLeft = 1200;
struct RecorderLayout {
    TwipsRect record;
    TwipsRect stop;
    TwipsRect recording;
    TwipsRect timeRemainPanel; // in the recording panel
    TwipsRect timeRemain;      // in its panel
    TwipsRect timeRecordedPanel;
    TwipsRect timeRecorded;
    TwipsRect leftLevel;
    TwipsRect rightLevel;
    int titleWidth = 0;
};
RecorderLayout LayOutRecorder(int recorderWidth, int recorderHeight);

// The story ticker's width on the toolbar.
int TickerWidth(int mainWindowWidth, int tickerLeft);

} // namespace desk::mainlayout
