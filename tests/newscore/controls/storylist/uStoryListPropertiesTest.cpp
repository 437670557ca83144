// The story list's property bag, new-item buttons and grid input: defaults of
// an empty bag, a let to the same value, the items the buttons hand over,
// and the press, drag distance, double-click and Enter on the grid.

#include "StoryListTestSupport.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using newscore::PropertyBag;

TEST(PropertyBagTest, ReadsDefaultsAndStoresOnlyWhatDiffers)
{
    PropertyBag bag;
    EXPECT_EQ(bag.ReadProperty("WideMode", true), QVariant(true));
    bag.WriteProperty("WideMode", true, true);
    EXPECT_FALSE(bag.Contains("WideMode"));
    bag.WriteProperty("WideMode", false, true);
    EXPECT_EQ(bag.ReadProperty("WideMode", true), QVariant(false));
    bag.WriteProperty("AutoUpdateInterval", 60.0f, 10000);
    EXPECT_EQ(bag.ReadProperty("AutoUpdateInterval", 10000).toFloat(), 60.0f);
    bag.WriteProperty("Plain", 1); // no default: always stored
    EXPECT_TRUE(bag.Contains("Plain"));
}

TEST(uStoryListPropertiesTest, AnEmptyBagGivesTheDefaultsAndWritesBackOnlyTheLimitedInterval)
{
    newscore::uStoryList list;
    list.ReadProperties(PropertyBag());
    EXPECT_TRUE(list.DisplayStories());
    EXPECT_TRUE(list.DisplayAudio());
    EXPECT_TRUE(list.DisplayBulletins());
    EXPECT_TRUE(list.SortCategories());
    EXPECT_TRUE(list.WideMode());
    EXPECT_TRUE(list.DisplayNewItemButton());
    EXPECT_FALSE(list.DisplayPreview());
    EXPECT_FALSE(list.DoubleHeightRows());
    EXPECT_TRUE(list.AutoUpdate());
    EXPECT_TRUE(list.UpdateOnItemChange());
    EXPECT_EQ(list.AutoUpdateInterval(), 60.0f) << "10000 limited to 60 seconds";
    PropertyBag written;
    list.WriteProperties(written);
    EXPECT_EQ(written.Names(), QStringList({"AutoUpdateInterval"}));

    QSignalSpy changed(&list, &newscore::uStoryList::PropertyChanged);
    list.setWideMode(true);
    EXPECT_EQ(changed.count(), 0);
    list.setWideMode(false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "WideMode");
}

TEST(uStoryListPropertiesTest, NewItemBeforeAnyCategoryHandsOverNoItem)
{
    newscore::uStoryList list;
    list.InitProperties();
    int raised = 0;
    QObject::connect(&list, &newscore::uStoryList::NewItem, [&](std::shared_ptr<newscore::iNewsItem> &item) {
        ++raised;
        EXPECT_FALSE(item);
    });
    QTest::mouseClick(list.hovNewItem, Qt::LeftButton);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(list.SelectedCategory(), 0);
    EXPECT_EQ(list.SelectedCategoryType(), newscore::nitUnknown);
}

class uStoryListInputTest : public StoryListFixture {};

TEST_P(uStoryListInputTest, NewItemMakesAnItemOfTheCategoryOrTheDatabasesDefault)
{
    list->setNewsDatabase(&newsDB());
    list->show(); // laid out, so the buttons have their places
    std::shared_ptr<newscore::iNewsItem> handed;
    QObject::connect(list.get(), &newscore::uStoryList::NewItem,
                     [&](std::shared_ptr<newscore::iNewsItem> &item) { handed = item; });
    ASSERT_TRUE(list->SetCategory(newscore::nitAudio, 101, false));
    EXPECT_TRUE(list->hovAddExisting->isVisibleTo(list.get()));
    QTest::mouseClick(list->hovNewItem, Qt::LeftButton);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->ItemType(), newscore::nitAudio);
    EXPECT_EQ(handed->Category(), 101);

    ASSERT_TRUE(list->SetCategory(newscore::nitStory, 0, false));
    EXPECT_FALSE(list->hovAddExisting->isVisibleTo(list.get()));
    QTest::mouseClick(list->hovNewItem, Qt::LeftButton);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->ItemType(), newscore::nitStory);
    EXPECT_EQ(handed->Category(), newsDB().GetNewStory()->Category()) << "the database's default";
    EXPECT_FALSE(list->SetCategory(newscore::nitStory, 4321, false)) << "no such category";
}

TEST_P(uStoryListInputTest, DragStartsPastFivePixelsAndDoubleClickAndEnterOpen)
{
    for (const char *title : {"One", "Two", "Three"}) {
        auto story = newsDB().GetNewStory();
        story->setTitle(title);
        ASSERT_TRUE(newsDB().SaveStory(story));
    }
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    list->SetCategory(newscore::nitStory, 0, true);
    list->show();
    ASSERT_EQ(list->NumberItems(), 3);
    QWidget *viewport = list->grdItems->viewport();
    const QPoint press = list->grdItems->visualRect(list->model()->index(1, newscore::colTitle)).center();
    auto move = [&](int dx) {
        QMouseEvent event(QEvent::MouseMove, QPointF(press + QPoint(dx, 0)), viewport->mapToGlobal(QPointF(press + QPoint(dx, 0))),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };

    QTest::mousePress(viewport, Qt::LeftButton, {}, press);
    EXPECT_EQ(list->grdItems->currentIndex().row(), 1) << "the press makes its row current";
    move(3);
    EXPECT_EQ(list->dragged, 0);
    move(6);
    EXPECT_EQ(list->dragged, 1);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, press);

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, press);
    EXPECT_EQ(list->opened, 1);
    QTest::keyClick(list->grdItems, Qt::Key_Return);
    EXPECT_EQ(list->opened, 2);
}

NEWSROOM_ON_BOTH_ENGINES(uStoryListInputTest);
