// The on-air display's placements in twips, without a screen: the bottom line
// with and without a recording, the pane open and folded, the clock column
// with the clock ready or not; the reading marker and the clock surface; the
// tags of the players.
#include "BulletinDisplayLayout.h"
#include "frmBulletinDisplay.h"

#include <gtest/gtest.h>

using namespace desk::displaylayout;

namespace {

Sizes design()
{
    Sizes s;
    s.clientWidth = 12000;
    s.clientHeight = 9000;
    s.recorderHeight = 1215;
    s.lblItemsWidth = 3555;
    s.lblItemsHeight = 285;
    s.hovClockWidth = 1800;
    s.readerLeft = 3795;
    s.paneWidth = kOpenPaneWidth;
    s.cmdICsWidth = 255;
    s.cheeseWidth = 120;
    s.cheeseTop = 2490;
    s.cheeseHeight = 195;
    s.spinnerLeft = 60;
    s.spinnerSize = 3555;
    s.timeDisplayLeft = 60;
    s.timeDisplayWidth = 3555;
    s.timeDisplayHeight = 285;
    return s;
}

TEST(BulletinDisplayLayout, TopRowAndPane)
{
    const auto l = LayOut(design());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->hovReset, (TwipsRect{60, 60, 3555, 540}));
    EXPECT_EQ(l->hovClock, (TwipsRect{12000 - 60 - 1800, 60, 1800, 540}));
    // The title from the reader's left edge to 60 left of the clock button.
    EXPECT_EQ(l->pnlTitle, (TwipsRect{3795, 60, 10140 - 60 - 3795, 540}));
    // Below the title: T = 660; the pane at the right from T to the bottom.
    EXPECT_EQ(l->picInstantCarts, (TwipsRect{12000 - 3400, 660, 3400, 9000 - 120 - 660}));
    EXPECT_EQ(l->cmdICs, (TwipsRect{0, 60, 255, 8220 - 60}));
    EXPECT_EQ(l->instantCarts, (TwipsRect{285, 0, 3400 - 285, 8220}));
    EXPECT_EQ(l->webReader, (TwipsRect{3795, 660, 8600 - 60 - 3795, 8220}));
    EXPECT_EQ(l->imgCheese, (TwipsRect{3795 - 120, 2490, 120, 195}));
    EXPECT_EQ(l->lblItems, (TwipsRect{60, 660, 3555, 285}));

    // Folded, the pane is its button's width and the reader takes the rest.
    Sizes folded = design();
    folded.paneOpen = false;
    folded.paneWidth = 255;
    const auto f = LayOut(folded);
    EXPECT_EQ(f->picInstantCarts, (TwipsRect{12000 - 255, 660, 255, 8220}));
    EXPECT_EQ(f->instantCarts, TwipsRect{});
    EXPECT_EQ(f->webReader.right(), 12000 - 255 - 60);

    Sizes minimised = design();
    minimised.minimised = true;
    EXPECT_FALSE(LayOut(minimised));
}

TEST(BulletinDisplayLayout, BottomLineRecorderAndClock)
{
    struct Case {
        bool recording;
        bool clockReady;
        int readerBottom;
        int listBottom;
        bool recorderAlongBottom;
    } cases[] = {
        // No recording: the reader reaches 120 above the window's bottom.
        {false, false, 8880, 8880, false},
        // The clock at the column's foot, its label 45 above, the list 45 above that.
        {false, true, 8880, 8880 - 3555 - 45 - 285 - 45, false},
        // The recorder along the bottom moves everything above it.
        {true, false, 9000 - 120 - 1215 - 120, 9000 - 120 - 1215 - 120, true},
        {true, true, 7545, 7545 - 3555 - 45 - 285 - 45, true},
    };
    for (const Case &c : cases) {
        Sizes s = design();
        s.recording = c.recording;
        s.clockReady = c.clockReady;
        const auto l = LayOut(s);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->webReader.top + l->webReader.height, c.readerBottom) << c.recording << c.clockReady;
        EXPECT_EQ(l->picInstantCarts.top + l->picInstantCarts.height, c.readerBottom);
        EXPECT_EQ(l->picSpinner.top + l->picSpinner.height, c.readerBottom);
        EXPECT_EQ(l->lblTimeDisplay.top + l->lblTimeDisplay.height, l->picSpinner.top - 45);
        EXPECT_EQ(l->picStoryList.top, 660 + 285 + 30);
        EXPECT_EQ(l->picStoryList.top + l->picStoryList.height, c.listBottom) << c.recording << c.clockReady;
        EXPECT_EQ(l->ctlRecorder, (TwipsRect{120, 9000 - 120 - 1215, 12000 - 240, 1215}));
    }
    // A window squeezed below its parts loses their sizes, not the rest.
    Sizes tiny = design();
    tiny.clientWidth = 3000;
    tiny.clientHeight = 2000;
    tiny.clockReady = true;
    const auto l = LayOut(tiny);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->webReader.width, 0);
    EXPECT_EQ(l->picStoryList.height, 0);
}

TEST(BulletinDisplayLayout, MarkerAndClockSurface)
{
    EXPECT_EQ(CheeseTop(150), 3495);
    EXPECT_EQ(CheeseTop(100), 2490);
    EXPECT_EQ(CheeseTop(50), 1485);
    EXPECT_EQ(ClockSurfaceOf(3555, 3555, 15, 15), (ClockSurface{118, 118, 237}));
    EXPECT_EQ(ClockSurfaceOf(3600, 1800, 15, 7.5), (ClockSurface{120, 120, 240}));
}

TEST(BulletinDisplayLayout, TagsOfPlayers)
{
    struct Case {
        const char *tag;
        int item;
        int audio;
    } cases[] = {
        {"", 0, 0},
        {"playerImage_3_b", 3, 2},
        {"playerImage_12_a", 12, 1},
        {"playerImage_2_{", 2, 27},
        {"playerImage_4", 4, 0},
        {"playerImage_4_a_x", 4, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(desk::frmBulletinDisplay::TagStoryNumber(c.tag), c.item) << c.tag;
        EXPECT_EQ(desk::frmBulletinDisplay::TagAudioIndex(c.tag), c.audio) << c.tag;
    }
}

} // namespace
