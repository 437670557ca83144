// The story window's layout in twips: the smallest size, the header boxes,
// the Story tab with and without its picture strip and hyperlink, the Notes
// tab's halves and the hyperlink label.
#include "StoryLayout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace desk::storylayout {

// GoogleTest finds PrintTo through the argument's namespace, so it has to stand in the one that
// holds TwipsRectF. A failed comparison then shows the four numbers.
void PrintTo(const TwipsRectF &r, std::ostream *os)
{
    *os << "(" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << ")";
}

} // namespace desk::storylayout

namespace {

using namespace desk::storylayout;

// One row of the table: the state of the main window and of this one, a size in twips, and the
// single step expected for it.
struct ResizeCase {
    const char *name;
    bool mainMinimised;
    WindowState state;
    float width;
    float height;
    ResizeStep step;
};

// Prints a failing case by its name, in place of the raw bytes GoogleTest shows for a type it
// cannot print.
void PrintTo(const ResizeCase &c, std::ostream *os) { *os << c.name; }

class frmStoryResize : public ::testing::TestWithParam<ResizeCase> {};

// The sizes sit on the limits. With both measures too small only the width grows, and the height
// waits for the next resize. The limits themselves are large enough: 3999 high still grows, 4000
// is laid out. A maximised window skips the smallest size but needs a height of 2000. A minimised
// main window comes before everything else, since 100 by 100 in the normal state would otherwise
// grow.
const ResizeCase kResizes[] = {
    {"NarrowAndLowGrowsWideFirst", false, WindowState::Normal, 5000, 3000, ResizeStep::GrowToWidth},
    {"WideEnoughButLowGrowsHigh", false, WindowState::Normal, 6180, 3999, ResizeStep::GrowToHeight},
    {"AtTheSmallestSizeLaysOut", false, WindowState::Normal, 6180, 4000, ResizeStep::LayOut},
    {"MaximisedSmallLaysOut", false, WindowState::Maximised, 3000, 2000, ResizeStep::LayOut},
    {"MaximisedUnder2000HighNot", false, WindowState::Maximised, 9000, 1999, ResizeStep::Nothing},
    {"Minimised", false, WindowState::Minimised, 9000, 9000, ResizeStep::Nothing},
    {"MainWindowMinimised", true, WindowState::Normal, 100, 100, ResizeStep::Nothing},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, frmStoryResize, ::testing::ValuesIn(kResizes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(frmStoryResize, KeepsTheSmallestSizeBeforeLayingOut)
{
    const ResizeCase &c = GetParam();
    EXPECT_EQ(CheckResize(c.mainMinimised, c.state, c.width, c.height), c.step);
}

// Both widths are the header's width less the box's left edge and a margin of 120. For 8000 that
// is 8000 - 1200 - 120 = 6680 for the title and 8000 - 6000 - 120 = 1880 for the category. At
// 12000 the category would be 5880 and is held at 2500; at 1000 the title would be -320 and
// becomes 0.
TEST(frmStoryLayout, TheHeaderBoxesFollowTheHeaderAndTheCategoriesStopAt2500)
{
    struct Case {
        float headerWidth;
        float titleWidth;
        float categoryWidth;
    };
    // Title at 1200, category at 6000.
    const Case cases[] = {
        {12000, 10680, 2500}, // wide: the category boxes capped
        {8000, 6680, 1880},
        {6000, 4680, 0}, // narrow: no room for the boxes
        {1000, 0, 0},    // the title never below nothing
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.headerWidth);
        // Only the header's width changes between the cases, so the lines and the tabs must come
        // out the same each time.
        WindowSizes s;
        s.scaleWidth = 9000;
        s.scaleHeight = 7000;
        s.toolbarBottom = 360;
        s.headerWidth = c.headerWidth;
        s.headerInnerHeight = 1515;
        s.titleLeft = 1200;
        s.categoryLeft = 6000;
        s.statusHeight = 375;
        s.tabsTop = 2000;
        const WindowLayout l = LayOutWindow(s);
        EXPECT_EQ(l.titleWidth, c.titleWidth);
        EXPECT_EQ(l.categoryWidth, c.categoryWidth);
        // The two lines lie 15 and 30 below the toolbar's bottom edge at 360.
        EXPECT_EQ(l.lineDarkY, 375);
        EXPECT_EQ(l.lineLightY, 390);
        // The bottom panel is 30 high and ends with the header's inside: 1515 - 30 = 1485.
        EXPECT_EQ(l.pnlHeaderBottom, (TwipsRectF{0, 1485, c.headerWidth, 30}));
        EXPECT_EQ(l.tbsMain, (TwipsRectF{120, 2000, 8760, 7000 - 375 - 60 - 2000}));
    }
}

// The strip starts at 8000 - 1500 - 60 = 6440, and a body beside it ends 60 before that, so it is
// 6320 wide. Without the strip the body runs to the page's right edge. A hyperlink moves the
// body's top down by its 300 and takes the same from the height, 4880 to 4580, so the lower edge
// stays at 4940.
TEST(frmStoryLayout, TheBodyMakesRoomForThePictureStripAndTheHyperlink)
{
    struct Case {
        const char *name;
        bool images;
        bool hyperlink;
        TwipsRectF body;
        TwipsRectF hyperlinkStrip;
    };
    // An 8000 x 5000 page, a 1500 wide strip, a 300 high hyperlink strip.
    const Case cases[] = {
        {"Neither", false, false, {60, 60, 7940, 4880}, {60, 60, 7940, 300}},
        {"Strip", true, false, {60, 60, 6320, 4880}, {60, 60, 6320, 300}},
        {"Hyperlink", false, true, {60, 360, 7940, 4580}, {60, 60, 7940, 300}},
        {"Both", true, true, {60, 360, 6320, 4580}, {60, 60, 6320, 300}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StoryPageSizes s;
        s.width = 8000;
        s.height = 5000;
        s.imagesWidth = 1500;
        s.imagesVisible = c.images;
        s.hasHyperlink = c.hyperlink;
        s.hyperlinkHeight = 300;
        // An odd width makes the centring fall on half a twip: without strip and hyperlink the
        // left edge is 60 + (7940 - 481) / 2 = 3789.5. A layout that rounded here would fail.
        s.lockedWidth = 481;
        s.lockedHeight = 480;
        const StoryPageLayout l = LayOutStoryPage(s);
        // The strip's place is worked out even when it is hidden, so it is the same in all four
        // cases.
        EXPECT_EQ(l.ctlStoryImages, (TwipsRectF{6440, 60, 1500, 4880}));
        EXPECT_EQ(l.wbBody, c.body);
        EXPECT_EQ(l.picHyperlink, c.hyperlinkStrip);
        // Centred on the body in single precision: half twips stay.
        EXPECT_EQ(l.picBodyLocked.left, c.body.left + (c.body.width - 481) / 2);
        EXPECT_EQ(l.picBodyLocked.top, c.body.top + (c.body.height - 480) / 2);
    }
}

// For a height of 6000 the halves meet at 3000. The notes run from 120 to 2940, 60 short of that,
// and the label starts at 3000. The history follows at 3000 + 195 + 60 = 3255 and ends 60 above
// the bottom. For 6001 the sum is 3255.5 and becomes 3256, and the height is taken from the
// rounded top: 6001 - 3256 - 60 = 2685.
TEST(frmStoryLayout, TheNotesTakeTheUpperHalfAndTheHistoryTheLower)
{
    struct Case {
        float height;
        TwipsRectF notes;
        float labelTop;
        TwipsRectF history;
    };
    // Notes at 120, the history's label 195 high; an odd height halves into
    // half twips, and the history's top is rounded.
    const Case cases[] = {
        {6000, {60, 120, 7880, 2820}, 3000, {60, 3255, 7880, 2685}},
        {6001, {60, 120, 7880, 2820.5f}, 3000.5f, {60, 3256, 7880, 2685}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.height);
        NotesPageSizes s;
        s.width = 8000;
        s.height = c.height;
        s.notesTop = 120;
        s.historyLabelHeight = 195;
        const NotesPageLayout l = LayOutNotesPage(s);
        EXPECT_EQ(l.wbNotes, c.notes);
        EXPECT_EQ(l.historyLabelTop, c.labelTop);
        EXPECT_EQ(l.txtEditHistory, c.history);
    }
}

TEST(frmStoryLayout, TheOtherPagesAnchorTheirButtonsAndFillTheRest)
{
    // This page is worked out from its edges inwards. The button's left is 8000 - 375 - 60 = 7565,
    // and the title ends 60 before it. From the bottom up come the short body at 4740 and its
    // label at 4740 - 195 - 60 = 4485; the web body takes what is left above, 4485 - 60 - 1080 =
    // 3345.
    const InternetPageLayout web = LayOutInternetPage({.width = 8000,
                                                       .height = 6000,
                                                       .copyTitleWidth = 375,
                                                       .webTitleLeft = 1500,
                                                       .summariseWidth = 375,
                                                       .shortBodyHeight = 1200,
                                                       .shortLabelHeight = 195,
                                                       .copyBodyWidth = 375,
                                                       .webBodyTop = 1080});
    EXPECT_EQ(web.cmdCopyTitleToWebTitleLeft, 7565);
    EXPECT_EQ(web.webTitleWidth, 6005);
    EXPECT_EQ(web.wbWebBodyShort, (TwipsRectF{60, 4740, 7445, 1200}));
    EXPECT_EQ(web.shortLabelTop, 4485);
    EXPECT_EQ(web.wbWebBody, (TwipsRectF{60, 1080, 7445, 3345}));

    // The details keep their height at the bottom and the destinations get the 4200 above them.
    // The list's height comes from that frame and not from the page: 4200 - 240 - 120 = 3840.
    const OtherPageLayout other = LayOutOtherPage({.width = 8000,
                                                   .height = 6000,
                                                   .otherDetailsHeight = 1800,
                                                   .authorLeft = 1260,
                                                   .destinationsTop = 0,
                                                   .listLeft = 120,
                                                   .listTop = 240});
    EXPECT_EQ(other.fraOtherDetails, (TwipsRectF{0, 4200, 8000, 1800}));
    EXPECT_EQ(other.authorWidth, 6620);
    EXPECT_EQ(other.fraDestinations, (TwipsRectF{0, 0, 8000, 4200}));
    EXPECT_EQ(other.listWidth, 7760);
    EXPECT_EQ(other.listHeight, 3840);

    // The pad gives up the 1200 and a gap of 60, and keeps the full height.
    const AudioPageLayout audio = LayOutAudioPage(8000, 6000, 1200);
    EXPECT_EQ(audio.ctlPad, (TwipsRectF{0, 0, 6740, 6000}));

    // The viewer fills the space between its own left edge and the buttons, less a gap of 60: 6740
    // - 60 - 2400 = 4280.
    const AttachPageLayout attach =
        LayOutAttachPage({.width = 8000, .height = 6000, .listTop = 60, .addWidth = 1200, .viewerLeft = 2400, .viewerTop = 60});
    EXPECT_EQ(attach.listHeight, 5880);
    EXPECT_EQ(attach.buttonsLeft, 6740);
    EXPECT_EQ(attach.viewer, (TwipsRectF{2400, 60, 4280, 5880}));
}

TEST(frmStoryLayout, TheHyperlinkLabelIsNeverNarrowerThan30)
{
    struct Case {
        float stripWidth;
        float labelLeft;
        float width;
    };
    // The width is the strip less the label's left edge. 320 leaves 20 and 100 leaves -200, and
    // both become 30. The last case shows that the result is a whole number: 4700.4 gives 4700.
    const Case cases[] = {{5000, 300, 4700}, {320, 300, 30}, {100, 300, 30}, {5000.4f, 300, 4700}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stripWidth);
        EXPECT_EQ(HyperlinkLabelWidth(c.stripWidth, c.labelLeft), c.width);
    }
}

} // namespace
