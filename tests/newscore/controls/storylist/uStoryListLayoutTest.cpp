// The story list's layout: the rectangles of the two arrangements and of the
// item area for a table of sizes and properties, and the property lets that
// lay the control out again once its properties are read.

#include "StoryListTestSupport.h"

#include "newscore/controls/storylist/StoryListLayout.h"

#include "vb/Twips.h"

#include <QFrame>
#include <QTreeWidget>

using newscore::TwipRect;

namespace {

// Rectangles are compared as text, for example "(0, 825, 970 x 5175)", so a mismatch prints both
// of them in full.
std::string show(const TwipRect &r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

} // namespace

// Sizes in twips and the rectangles expected for them. The layout is plain arithmetic, so these
// cases need neither a control nor a database.
struct ControlCase {
    const char *name;
    int32_t width, height;
    bool wide, large;
    TwipRect tree, items;
};

class uStoryListLayoutTableTest : public testing::TestWithParam<ControlCase> {};

TEST_P(uStoryListLayoutTableTest, TreeAndItemArea)
{
    const ControlCase &c = GetParam();
    const newscore::ControlLayout layout = newscore::LayOutControl({c.width, c.height, c.wide, c.large});
    EXPECT_EQ(show(layout.tree), show(c.tree));
    EXPECT_EQ(show(layout.items), show(c.items));
    // The search panel keeps its 795 twips in both arrangements and however short the control is;
    // tree and items begin 30 below it, at 825.
    EXPECT_EQ(show(layout.searchPanel), show({0, 0, c.width, 795}));
}

// Stacked, the tree takes a sixth of the height, 6000 / 6 = 1000, and with large categories a
// quarter, 1500. The items start 30 below it, at 825 + 1000 + 30 = 1855, and keep the remaining
// 4145. In WideShort 700 - 825 is negative, so both heights become 0.
INSTANTIATE_TEST_SUITE_P(
    Sizes, uStoryListLayoutTableTest,
    testing::Values(
        // One third of 3000 is 1000: the tree 30 short of it, the items after it.
        ControlCase{"Wide", 3000, 6000, true, false, {0, 825, 970, 5175}, {1000, 825, 2000, 5175}},
        ControlCase{"WideRoundsTheThird", 3001, 6000, true, false, {0, 825, 970, 5175}, {1000, 825, 2001, 5175}},
        ControlCase{"Stacked", 3000, 6000, false, false, {0, 825, 3000, 1000}, {0, 1855, 3000, 4145}},
        ControlCase{"StackedLarge", 3000, 6000, false, true, {0, 825, 3000, 1500}, {0, 2355, 3000, 3645}},
        ControlCase{"WideShort", 3000, 700, true, false, {0, 825, 970, 0}, {1000, 825, 2000, 0}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(uStoryListLayoutTest, SearchBarPiecesFromTheRight)
{
    // The pieces lie inside findArea, which is inset by 60 on both sides: 3000 - 120 = 2880. From
    // its right edge the button starts at 2880 - 615 = 2265, and scope and clearButton both end 30
    // before that, at 2235. searchText ends 15 before clearButton, at 1905, and dateRange gets
    // what is left between 540 and 810.
    const newscore::ControlLayout l = newscore::LayOutControl({3000, 6000, true, false});
    EXPECT_EQ(show(l.findArea), show({60, 60, 2880, 675}));
    EXPECT_EQ(show(l.findButton), show({2265, 0, 615, 675}));
    EXPECT_EQ(show(l.scope), show({1080, 360, 1155, 315}));
    EXPECT_EQ(l.inLabel.left, 840);
    EXPECT_EQ(show(l.clearButton), show({1920, 0, 315, 315}));
    EXPECT_EQ(show(l.searchText), show({540, 0, 1365, 315}));
    EXPECT_EQ(show(l.progress), show({540, 315, 1365, 75}));
    EXPECT_EQ(show(l.dateRange), show({540, 360, 270, 315}));
}

TEST(uStoryListLayoutTest, AControlTooSmallForItsFixedPartsGetsNoNegativeSize)
{
    for (const bool wide : {true, false}) {
        // At a width of 3000 the date range has 270 left, so 1500 less would bring it to -1230; it
        // must stop at 0. The height leaves 900 - 825 = 75 for the items, less than the 375 of the
        // button frame.
        const newscore::ControlLayout l = newscore::LayOutControl({1500, 900, wide, false});
        for (const TwipRect &r : {l.searchPanel, l.findArea, l.findLabel, l.searchText, l.clearButton, l.findButton,
                                  l.progress, l.whenLabel, l.dateRange, l.inLabel, l.scope, l.tree, l.items}) {
            EXPECT_GE(r.width, 0) << show(r);
            EXPECT_GE(r.height, 0) << show(r);
        }
        EXPECT_EQ(l.dateRange.width, 0);
        const newscore::ItemAreaLayout items = newscore::LayOutItemArea({l.items.width, l.items.height, true, true, 1950, 300, true});
        for (const TwipRect &r : {items.frame, items.buttons.newItem, items.buttons.addExisting, items.buttons.importNew,
                                  items.preview, items.splitter, items.grid, items.panels}) {
            EXPECT_GE(r.width, 0) << show(r);
            EXPECT_GE(r.height, 0) << show(r);
        }
    }
}

TEST(uStoryListLayoutTest, TheStackedTreeTakesTheHeightItReports)
{
    // The callback stands for a tree that can take whole rows of 15 and no other height: asked for
    // 1000 it reports 990. The items must follow the reported height, or a gap of 10 would open
    // above them.
    const newscore::ControlLayout l =
        newscore::LayOutControl({3000, 6000, false, false}, [](int32_t asked) { return asked - asked % 15; });
    EXPECT_EQ(l.tree.height, 990);
    EXPECT_EQ(l.items.top, 825 + 990 + 30);
}

// The input of the item area and its expected rectangles. Preview and splitter stay empty in the
// cases that show no preview and are not compared there.
struct ItemAreaCase {
    const char *name;
    newscore::ItemAreaInput in;
    TwipRect grid, preview, splitter;
};

class uStoryListItemAreaTest : public testing::TestWithParam<ItemAreaCase> {};

// The panels are worked out from the grid. For GridAboveTheFrame that gives a top of 300 + 45 =
// 345, a width of 2000 - 90 = 1910 and a height of 4800 - 300 - 45 + 15 = 4470. A grid of 300
// would give -30, which becomes 0.
TEST_P(uStoryListItemAreaTest, GridPreviewAndPanels)
{
    const ItemAreaCase &c = GetParam();
    const newscore::ItemAreaLayout l = newscore::LayOutItemArea(c.in);
    EXPECT_EQ(show(l.frame), show({0, c.in.height - 375, c.in.width, 375})) << "placed even when hidden";
    EXPECT_EQ(show(l.grid), show(c.grid));
    EXPECT_EQ(l.previewPlaced, c.in.displayPreview);
    if (c.in.displayPreview) {
        EXPECT_EQ(show(l.preview), show(c.preview));
        EXPECT_EQ(show(l.splitter), show(c.splitter));
    }
    // 45 inside the grid below its header row and 15 below its bottom.
    EXPECT_EQ(show(l.panels), show({45, c.in.headerHeight + 45, c.grid.width - 90,
                                    std::max(0, c.grid.height - c.in.headerHeight - 45 + 15)}));
}

// Placed from the bottom up. In Preview the frame leaves 5175 - 375 = 4800, the preview starts at
// 4800 - 1950 = 2850 and the splitter 45 above it, at 2805, where the grid ends. In the last case
// the same steps give -325 and -370; these tops are kept as they are, while the grid is held at
// 300.
INSTANTIATE_TEST_SUITE_P(
    Areas, uStoryListItemAreaTest,
    testing::Values(
        ItemAreaCase{"GridAboveTheFrame", {2000, 5175, true, false, 1950, 300, false}, {0, 0, 2000, 4800}, {}, {}},
        ItemAreaCase{"NoFrameGridToTheBottom", {2000, 5175, false, false, 1950, 300, false}, {0, 0, 2000, 5175}, {}, {}},
        ItemAreaCase{"Preview",
                     {2000, 5175, true, true, 1950, 300, false},
                     {0, 0, 2000, 2805},
                     {0, 2850, 2000, 1950},
                     {0, 2805, 2000, 45}},
        ItemAreaCase{"PreviewNoFrame",
                     {2000, 5175, false, true, 1500, 240, false},
                     {0, 0, 2000, 3630},
                     {0, 3675, 2000, 1500},
                     {0, 3630, 2000, 45}},
        // Too short: the grid keeps 300 and reaches under the splitter and preview.
        ItemAreaCase{"MinimumGridUnderPreview",
                     {2000, 2000, true, true, 1950, 300, false},
                     {0, 0, 2000, 300},
                     {0, -325, 2000, 1950},
                     {0, -370, 2000, 45}}),
    [](const auto &info) { return std::string(info.param.name); });

// Audio has three buttons, placed from the right: importNew is a square of 375 at 2625,
// addExisting ends 30 before it at 2595, and newItem ends 30 before that at 1290. A story has one
// button over the whole width.
TEST(uStoryListLayoutTest, OneButtonOrThreeByTheChosenKind)
{
    const newscore::NewItemButtons story = newscore::PlaceNewItemButtons(3000, false);
    EXPECT_EQ(show(story.newItem), show({0, 0, 3000, 375}));
    const newscore::NewItemButtons audio = newscore::PlaceNewItemButtons(3000, true);
    EXPECT_EQ(show(audio.importNew), show({2625, 0, 375, 375}));
    EXPECT_EQ(show(audio.addExisting), show({1320, 0, 1275, 375}));
    EXPECT_EQ(show(audio.newItem), show({0, 0, 1290, 375}));
}

// The property lets on a control shown at 600 x 400 pixels.
class uStoryListLayoutLetsTest : public StoryListFixture {
protected:
    // Expected pixels are worked out at the list's own resolution, as a fixed number would suit
    // one screen setting alone.
    int px(int twips) const { return ql::twipsToPixels(twips, list->logicalDpiX()); }
    // The tests read this bag before they bind, so the control starts out stacked and the switch
    // to wide is a real change.
    static newscore::PropertyBag stackedBag()
    {
        newscore::PropertyBag bag;
        bag.WriteProperty("WideMode", false, true);
        return bag;
    }
    // At 15 twips to a pixel, 600 x 400 pixels are 9000 x 6000 twips, which gives the thirds and
    // sixths expected in the tests below.
    void bindShown()
    {
        list->setNewsDatabase(&newsDB());
        list->resize(600, 400);
        list->show();
    }
    // Searches the tree at all depths for a key such as "s200" and answers null when there is
    // none. A rebuild may replace the items, so look a node up again and do not keep the pointer.
    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(list->treeCategories); *it; ++it)
            if ((*it)->data(0, newscore::uStoryList::kNodeKeyRole).toString() == key)
                return *it;
        return nullptr;
    }
};

TEST_P(uStoryListLayoutLetsTest, WideModeLaysOutAgainAndExpandsNothingAlreadyInTheTree)
{
    list->ReadProperties(stackedBag());
    bindShown();
    const int stackedTreeHeight = list->treeCategories->height();
    EXPECT_EQ(list->treeCategories->width(), 600);
    ASSERT_TRUE(node("s200"));
    EXPECT_FALSE(node("s200")->isExpanded());

    list->setWideMode(true);
    // A third of 9000 twips is 3000, less the 30 between tree and items; the tree now reaches from
    // the search panel down to the bottom.
    EXPECT_EQ(list->treeCategories->geometry(), QRect(0, px(825), px(3000 - 30), 400 - px(825)));
    EXPECT_EQ(list->picItems->geometry().left(), px(3000));
    EXPECT_NE(list->treeCategories->height(), stackedTreeHeight);
    EXPECT_FALSE(node("s200")->isExpanded()) << "the next rebuild expands";
    list->UpdateCategories();
    EXPECT_TRUE(node("s200")->isExpanded());
}

TEST_P(uStoryListLayoutLetsTest, LargeCategoriesAndTheNewItemFrame)
{
    list->ReadProperties(stackedBag());
    bindShown();
    EXPECT_EQ(list->treeCategories->height(), px(6000 / 6));
    list->setDisplayLargeCategories(true);
    // A quarter of the 6000 twips is 1500, which is 100 pixels at 15 twips each.
    EXPECT_EQ(list->treeCategories->height(), 100);
    EXPECT_EQ(list->picItems->geometry().top(), px(825) + 100 + px(30));

    // Taken after the tree has grown, because the larger tree has already made the item area
    // shorter.
    const int area = list->picItems->height();
    EXPECT_EQ(list->grdItems->height(), area - px(375));
    list->setDisplayNewItemButton(false);
    // Without the frame the grid gains its 375 twips; the item area itself keeps its height.
    EXPECT_EQ(list->grdItems->height(), area);
    EXPECT_EQ(list->fraNewItems->geometry().top(), area - px(375)) << "the hidden frame is still placed";
}

NEWSROOM_ON_BOTH_ENGINES(uStoryListLayoutLetsTest);
