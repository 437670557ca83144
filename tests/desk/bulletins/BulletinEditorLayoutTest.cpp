// The bulletin editor's layout in twips, without a screen.
#include "BulletinEditorLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace desk::bulletinlayout;

WindowSizes window(int width, int height)
{
    WindowSizes s;
    s.clientWidth = width;
    s.clientHeight = height;
    s.toolbarTop = 0;
    s.toolbarHeight = 420;
    s.headerTop = 465;
    s.headerHeight = 855;
    s.bulletinTabWidth = 4260;
    return s;
}

TEST(BulletinEditorLayout, NothingMovesBelowTheLayoutMinimumOrMinimised)
{
    struct Case {
        int width, height;
        bool minimised, laidOut;
    } cases[] = {
        {5499, 9000, false, false}, {5500, 7724, false, false}, {9000, 9000, true, false},
        {5500, 7725, false, true},  {9600, 8400, false, true},
    };
    for (const Case &c : cases) {
        WindowSizes s = window(c.width, c.height);
        s.minimised = c.minimised;
        EXPECT_EQ(LayOutWindow(s).has_value(), c.laidOut) << c.width << " x " << c.height;
    }
}

TEST(BulletinEditorLayout, TheTabsFillTheWindowUnderTheHeader)
{
    const auto l = LayOutWindow(window(9600, 8400));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->lineDarkTop, 435);
    EXPECT_EQ(l->lineLightTop, 450);
    // The header ends at 1320; 60 below it; 60 above the bottom.
    EXPECT_EQ(l->tbsBulletin, (TwipsRect{120, 1380, 4260, 8400 - 60 - 1380}));
    EXPECT_EQ(l->tbsStories, (TwipsRect{4440, 1380, 9600 - 60 - 4440, 8400 - 60 - 1380}));
    EXPECT_EQ(l->tbsWKXPreview, l->tbsStories);
    // A window too narrow for the stories tab gives it no width.
    EXPECT_EQ(LayOutWindow(window(5500, 8400))->tbsStories.width, 5500 - 60 - 4440);
    WindowSizes wide = window(5500, 8400);
    wide.bulletinTabWidth = 6000;
    EXPECT_EQ(LayOutWindow(wide)->tbsStories.width, 0);
}

TEST(BulletinEditorLayout, TheRunningOrderMakesRoomForASquareClock)
{
    struct Case {
        bool clock;
        RunningOrderLayout expected;
    } cases[] = {
        {true,
         {{0, 0, 3900, 390}, true, {0, 6000 - 3900 + 120, 3900, 3900}, {0, 390, 3900, 6000 - 3900 + 120 - 60 - 390}}},
        {false, {{0, 0, 3900, 390}, false, {}, {0, 390, 3900, 6000 - 390}}},
    };
    for (const Case &c : cases) {
        const auto l = LayOutRunningOrder(3900, 6000, 390, c.clock);
        EXPECT_EQ(l.toolFixed, c.expected.toolFixed) << c.clock;
        EXPECT_EQ(l.clockVisible, c.expected.clockVisible) << c.clock;
        if (c.clock)
            EXPECT_EQ(l.picRunningOrderClock, c.expected.picRunningOrderClock);
        EXPECT_EQ(l.ctlBulletin, c.expected.ctlBulletin) << c.clock;
    }
}

TEST(BulletinEditorLayout, ALockedHeaderEndsTheCategoryAtThePadlock)
{
    HeaderSizes s;
    s.width = 9600;
    s.height = 855;
    s.lockedWidth = 360;
    s.lockedHeight = 360;
    s.comboWidth = 3000;
    s.lblCategoryWidth = 840;
    s.titleLeft = 1320;
    s.panelTopHeight = 30;
    s.panelBottomHeight = 30;
    s.toolbarLeft = 0;
    s.placeholderLeft = 4500;
    const HeaderLayout open = LayOutHeader(s);
    EXPECT_EQ(open.comboCategoryLeft, 9600 - 60 - 3000);
    EXPECT_EQ(open.lblCategoryLeft, 9600 - 60 - 3000 - 60 - 840);
    EXPECT_EQ(open.txtItemTitleWidth, open.lblCategoryLeft - 120 - 1320);
    EXPECT_EQ(open.picLocked, (TwipsRect{9600 - 15 - 360, (855 - 360) / 2, 360, 360}));
    EXPECT_EQ(open.pnlHeaderTop, (TwipsRect{0, 0, 9600, 30}));
    EXPECT_EQ(open.pnlHeaderBottom, (TwipsRect{0, 825, 9600, 30}));
    EXPECT_EQ(open.cmdReadBulletinLeft, 4500);

    s.locked = true;
    const HeaderLayout locked = LayOutHeader(s);
    EXPECT_EQ(locked.comboCategoryLeft, open.picLocked.left - 60 - 3000);
    EXPECT_LT(locked.txtItemTitleWidth, open.txtItemTitleWidth);
    // Never a negative width.
    s.width = 4000;
    EXPECT_EQ(LayOutHeader(s).txtItemTitleWidth, 0);
}

TEST(BulletinEditorLayout, ThePreviewTabsKeepTheirMargins)
{
    const StoriesLayout stories = LayOutStoriesPage(5000, 6000, 2160, 390, 390);
    EXPECT_EQ(stories.hovRemoveAmend, (TwipsRect{5000 - 120 - 2160, 6000 - 120 - 390, 2160, 390}));
    EXPECT_EQ(stories.hovAmendment, (TwipsRect{120, 6000 - 120 - 390, stories.hovRemoveAmend.left - 120, 390}));
    EXPECT_EQ(stories.wbBody, (TwipsRect{120, 120, 5000 - 240, stories.hovAmendment.top - 180}));
    // A narrow tab still leaves the amendment button 120 wide.
    EXPECT_EQ(LayOutStoriesPage(2000, 6000, 2160, 390, 390).hovAmendment.width, 120);

    const PreviewTabLayout preview = LayOutPreviewPage(5000, 6000, 1335);
    EXPECT_EQ(preview.picWKXButtons, (TwipsRect{5000 - 120 - 1335, 120, 1335, 6000 - 240}));
    EXPECT_EQ(preview.picPreview, (TwipsRect{120, 120, preview.picWKXButtons.left - 60 - 120, 6000 - 240}));
    EXPECT_EQ(LayOutPreviewPage(1000, 100, 1335).picPreview.width, 0);
    EXPECT_EQ(LayOutPreviewPage(1000, 100, 1335).picPreview.height, 0);
    EXPECT_EQ(CancelPublishTop(3000, 390), 2610);
    EXPECT_EQ(LayOutWebsite(3000, 2000, 60, 60), (TwipsRect{60, 60, 2880, 1880}));
    EXPECT_EQ(LayOutBulletinPage(4000, 5000), (TwipsRect{120, 120, 3760, 4760}));
}

} // namespace
