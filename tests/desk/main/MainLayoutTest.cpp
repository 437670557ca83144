// The main window's layout in twips: the column and its splitter, the panes
// with the clock rule and the never-lower-than-300 lists, the pane and cart
// buttons, the column width with its clamp and the wide-panes switch, and the
// audio bar with and without the tweet button.
#include "frmMain/MainLayout.h"

#include <gtest/gtest.h>

using namespace desk::mainlayout;

TEST(MainLayout, TheColumnHoldsThePanesInsideItsMarginAndTheSplitterAtItsRightEdge)
{
    const MainTabsLayout layout = LayOutMainTabs(5850, 9000);
    EXPECT_EQ(layout.splitter, (TwipsRect{5805, 0, 45, 9000}));
    EXPECT_EQ(layout.panes, (TwipsRect{30, 30, 5730, 8940}));
}

struct PanesCase {
    const char *name;
    int height;
    bool clockWanted;
    bool clockVisible;
    int buttonsTop;
    int paneHeight;
};

class PanesLayoutTable : public ::testing::TestWithParam<PanesCase> {};

TEST_P(PanesLayoutTable, ClockButtonsAndLists)
{
    const PanesCase &c = GetParam();
    const PanesLayout layout = LayOutPanes(5730, c.height, c.clockWanted);
    EXPECT_EQ(layout.clockVisible, c.clockVisible);
    EXPECT_EQ(layout.paneButtons, (TwipsRect{0, c.buttonsTop, 5730, 735}));
    EXPECT_EQ(layout.pane, (TwipsRect{0, 0, 5730, c.paneHeight}));
    if (c.clockVisible) {
        EXPECT_EQ(layout.clock, (TwipsRect{0, c.height - 555, 5730, 555}));
        EXPECT_EQ(layout.clockInner, (TwipsRect{60, 60, 5610, 435}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PanesLayoutTable,
    ::testing::Values(
        // height, clock wanted -> clock shown, buttons' top, lists' height
        PanesCase{"TallWithClock", 9000, true, true, 9000 - 555 - 30 - 735, 9000 - 555 - 30 - 735 - 30},
        PanesCase{"TallWithoutClock", 9000, false, false, 9000 - 735, 9000 - 735 - 30},
        PanesCase{"ExactlyRoomForTheClock", 6700, true, true, 6700 - 555 - 30 - 735, 6700 - 555 - 30 - 735 - 30},
        PanesCase{"ShorterThan6700HidesTheClock", 6699, true, false, 6699 - 735, 6699 - 735 - 30},
        PanesCase{"ListsNeverLowerThan300", 900, true, false, 165, 300},
        PanesCase{"NoRoomAtAll", 0, false, false, -735, 300}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MainLayout, PaneButtonsFillTheFirstRowAndShareTheSecondInThirds)
{
    const PanesLayout layout = LayOutPanes(5730, 9000, false);
    EXPECT_EQ(layout.databaseButton, (TwipsRect{0, 0, 5730, 375}));
    EXPECT_EQ(layout.cartsButton, (TwipsRect{0, 360, 1910, 375}));
    EXPECT_EQ(layout.contactsButton, (TwipsRect{1910, 360, 1910, 375}));
    EXPECT_EQ(layout.websitesButton, (TwipsRect{3820, 360, 1910, 375}));

    const CartPaneLayout carts = LayOutCartPane(5731, 8000);
    EXPECT_EQ(carts.newCart, (TwipsRect{0, 7565, 1910, 435}));
    EXPECT_EQ(carts.importFile, (TwipsRect{1910, 7565, 1910, 435}));
    EXPECT_EQ(carts.importFiles, (TwipsRect{3820, 7565, 1910, 435}));
    EXPECT_EQ(carts.browser, (TwipsRect{0, 0, 5731, 7535}));
}

TEST(MainLayout, TheColumnWidthIsClampedBetweenItsMinimumAndHalfTheWindow)
{
    EXPECT_EQ(MinimumMainTabWidth(false), 4500);
    EXPECT_EQ(MinimumMainTabWidth(true), 5850);
    // -1 the minimum, 0 the stored width (the minimum with nobody logged on).
    EXPECT_EQ(RequestedMainTabWidth(-1, 4500, 7000), 4500);
    EXPECT_EQ(RequestedMainTabWidth(0, 5850, 6200), 6200);
    EXPECT_EQ(RequestedMainTabWidth(0, 5850, std::nullopt), 5850);
    EXPECT_EQ(RequestedMainTabWidth(5000, 5850, 6200), 5000);
    EXPECT_EQ(ClampMainTabWidth(9000, 4500, 13500), 6750);
    EXPECT_EQ(ClampMainTabWidth(3000, 4500, 13500), 4500);
    EXPECT_EQ(ClampMainTabWidth(3000, 5850, 13500), 5850);
    EXPECT_EQ(ClampMainTabWidth(6000, 4500, 13501), 6000);
    EXPECT_EQ(ClampMainTabWidth(9000, 4500, 13503), 6752); // 6751.5 to even
    // A window narrower than twice the minimum still leaves the minimum.
    EXPECT_EQ(ClampMainTabWidth(9000, 5850, 9000), 5850);

    // Wide panes off stores the minimum; on again takes max(stored, 5850).
    const int off = ClampMainTabWidth(RequestedMainTabWidth(-1, 4500, 6200), 4500, 13500);
    EXPECT_EQ(off, 4500);
    EXPECT_EQ(ClampMainTabWidth(RequestedMainTabWidth(0, 5850, off), 5850, 13500), 5850);
    EXPECT_EQ(ClampMainTabWidth(RequestedMainTabWidth(0, 5850, 6300), 5850, 13500), 6300);
}

struct DragCase {
    const char *name;
    bool wide;
    int columnWidth;
    int moveBy; // twips the pointer moved since the drag began
    std::optional<int> newColumnWidth;
};

class SplitterDragTable : public ::testing::TestWithParam<DragCase> {};

TEST_P(SplitterDragTable, At13500Wide)
{
    const DragCase &c = GetParam();
    const int splitterLeft = c.columnWidth - kSplitterWidth;
    const std::optional<int> left =
        SplitterDragStep(splitterLeft, 100 + c.moveBy, 100, MinimumMainTabWidth(c.wide), 13500);
    ASSERT_EQ(left.has_value(), c.newColumnWidth.has_value());
    if (left)
        EXPECT_EQ(*left + kSplitterWidth, *c.newColumnWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitterDragTable,
    ::testing::Values(DragCase{"FollowsThePointer", false, 5000, 300, 5300},
                      DragCase{"NoMoveNoStep", false, 5000, 0, std::nullopt},
                      DragCase{"AtMostHalfTheWindow", false, 5000, 9000, 6750},
                      DragCase{"AtHalfAlreadyStays", false, 6750, 15, std::nullopt},
                      DragCase{"NeverBelow4500", false, 5000, -3000, 4500},
                      DragCase{"NeverBelow5850WithWidePanes", true, 6000, -3000, 5850},
                      DragCase{"AtTheMinimumStays", true, 5850, -15, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MainLayout, TheAudioBarStopsShortOfTheTweetButtonOnlyWhenTweetsAreOn)
{
    const AudioBarLayout withTweets = LayOutAudioBar(15000, 1590, true, true, 495);
    EXPECT_EQ(withTweets.tweet, (TwipsRect{13380, 0, 1590, 1590}));
    EXPECT_EQ(withTweets.recorderWidth, 13350);
    EXPECT_EQ(withTweets.playersWidth, 13350);
    EXPECT_EQ(withTweets.playersTop, 495);

    const AudioBarLayout without = LayOutAudioBar(15000, 1095, false, false, 495);
    EXPECT_EQ(without.tweet, (TwipsRect{13875, 0, 1095, 1095}));
    EXPECT_EQ(without.recorderWidth, 15000);
    EXPECT_EQ(without.playersWidth, 15000);
    EXPECT_EQ(without.playersTop, 0);

    EXPECT_EQ(TickerWidth(15000, 4500), 15000 - 120 - 30 - 4500 - 105);
}
