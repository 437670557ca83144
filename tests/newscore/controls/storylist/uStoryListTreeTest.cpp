// The story list's category tree over the fixture's default categories with
// a few of the test's own: branches, child order, expansion, colours, the
// selection kept over a rebuild, the choice of a category and node clicks.

#include "StoryListTestSupport.h"

#include "newscore/categories/DefaultCategories.h"
#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"

#include <QTest>
#include <QTreeWidget>

namespace C = newscore::schema::CategoryTables;
using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;
using newscore::nitUnknown;

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008);

} // namespace

class uStoryListTreeTest : public StoryListFixture {
protected:
    void SetUp() override
    {
        StoryListFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // "Tests" with children in the directory's order gamma, alpha, Beta;
        // a coloured one and one that shows all its items.
        auto *db = newsDB().ADOConnection().get();
        ASSERT_TRUE(newscore::AddDefaultCategory(db, C::StoryCategories, 700, 0, "Tests", 0, 0, kWindowText, 0, ""));
        ASSERT_TRUE(newscore::AddDefaultCategory(db, C::StoryCategories, 701, 700, "gamma", 0, 0, kRed, 0, ""));
        ASSERT_TRUE(newscore::AddDefaultCategory(db, C::StoryCategories, 702, 700, "alpha", 0, 0, kWindowText, 0, ""));
        ASSERT_TRUE(newscore::AddDefaultCategory(db, C::StoryCategories, 703, 700, "Beta", 0, 0, kWindowText, 0, ""));
        ASSERT_TRUE(newscore::AddDefaultCategory(db, C::StoryCategories, 704, 702, "Show all", 0, 0, kWindowText,
                                                 newscore::csmTitle, ""));
        newsDB().UpdateCategoryTree();
    }

    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(list->treeCategories); *it; ++it)
            if ((*it)->data(0, newscore::uStoryList::kNodeKeyRole).toString() == key)
                return *it;
        return nullptr;
    }
    QString currentKey() const
    {
        QTreeWidgetItem *current = list->treeCategories->currentItem();
        return current ? current->data(0, newscore::uStoryList::kNodeKeyRole).toString() : QString();
    }
    QStringList childTexts(const QString &key) const
    {
        QStringList out;
        if (QTreeWidgetItem *parent = node(key))
            for (int i = 0; i < parent->childCount(); ++i)
                out << parent->child(i)->text(0);
        return out;
    }
    QStringList rootKeys() const
    {
        QStringList out;
        for (int i = 0; i < list->treeCategories->topLevelItemCount(); ++i)
            out << list->treeCategories->topLevelItem(i)->data(0, newscore::uStoryList::kNodeKeyRole).toString();
        return out;
    }
    void click(const QString &key)
    {
        QTreeWidgetItem *target = node(key);
        ASSERT_TRUE(target) << key.toStdString();
        list->treeCategories->scrollToItem(target);
        const QPoint at = list->treeCategories->visualItemRect(target).center();
        QTest::mouseClick(list->treeCategories->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_P(uStoryListTreeTest, BranchesFollowTheDisplayProperties)
{
    list->setNewsDatabase(&newsDB());
    EXPECT_EQ(rootKeys(), QStringList({"s0", "a0", "b0"}));
    EXPECT_EQ(currentKey(), "s0") << "the story root is selected";
    EXPECT_FALSE(node("s0")->icon(0).isNull()) << "the root's own picture";

    list->setDisplayStories(false);
    EXPECT_EQ(rootKeys(), QStringList({"s0", "a0", "b0"})) << "only the next rebuild shows it";
    list->UpdateCategories();
    EXPECT_EQ(rootKeys(), QStringList({"a0", "b0"}));

    // With the connection closed a rebuild leaves the tree as it was.
    list->setDisplayStories(true);
    const auto connection = newsDB().ADOConnection();
    newsDB().setADOConnection(nullptr);
    list->UpdateCategories();
    newsDB().setADOConnection(connection);
    EXPECT_EQ(rootKeys(), QStringList({"a0", "b0"}));
}

TEST_P(uStoryListTreeTest, ChildrenInTheDirectorysOrderOrByCaptionIgnoringCase)
{
    list->setNewsDatabase(&newsDB());
    EXPECT_EQ(childTexts("s700"), QStringList({"alpha", "Beta", "gamma"}));
    list->setSortCategories(false);
    EXPECT_EQ(childTexts("s700"), QStringList({"gamma", "alpha", "Beta"}));
}

TEST_P(uStoryListTreeTest, WideModeExpandsEveryNodeAndStackedOnlyTheSelectedOne)
{
    list->setNewsDatabase(&newsDB());
    for (const char *key : {"s0", "s100", "s200", "s700", "s702", "a0", "b0"})
        EXPECT_TRUE(node(key)->isExpanded()) << key;

    list->setWideMode(false);
    ASSERT_TRUE(list->SetCategory(nitStory, 704, false));
    list->UpdateCategories();
    EXPECT_EQ(currentKey(), "s704");
    // Scrolled into view: its ancestors open with it.
    for (const char *key : {"s0", "s700", "s702"})
        EXPECT_TRUE(node(key)->isExpanded()) << key;
    for (const char *key : {"s100", "s200", "a0", "b0"})
        EXPECT_FALSE(node(key)->isExpanded()) << key;
}

TEST_P(uStoryListTreeTest, CategoryColoursOnlyWithTheUsersPreference)
{
    const QColor plain = QTreeWidgetItem().foreground(0).color();
    list->setNewsDatabase(&newsDB());
    EXPECT_EQ(node("s701")->foreground(0).color(), plain) << "no user, no colours";

    user.logOn(newsDB())->Preferences().setStoriesListCategoryColours(true);
    list->setNewsDatabase(&newsDB());
    EXPECT_EQ(node("s701")->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(node("s702")->foreground(0).color(), plain) << "the window-text colour is no colour of its own";
}

TEST_P(uStoryListTreeTest, ARebuildKeepsTheChosenCategoryOrLeavesTheRootWhenItWasDeleted)
{
    list->setNewsDatabase(&newsDB());
    ASSERT_TRUE(list->SetCategory(nitStory, 703, false));
    list->UpdateCategories();
    EXPECT_EQ(currentKey(), "s703");

    newsDB().ADOConnection()->exec(R"(DELETE FROM "StoryCategories" WHERE "ItemNumber" = ?)", {703});
    newsDB().UpdateCategoryTree();
    list->UpdateCategories();
    EXPECT_EQ(currentKey(), "s0");
    EXPECT_EQ(list->SelectedCategoryType(), nitStory);
    EXPECT_EQ(list->SelectedCategory(), 703);
    EXPECT_FALSE(list->SetCategory(nitStory, 703, true));
}

struct ChoiceCase {
    const char *name;
    newscore::enNewsItemType type;
    int16_t number;
    bool chosen;
    bool threeButtons;
    bool dateRangeEnabled;
};

TEST_P(uStoryListTreeTest, SetCategoryAsATable)
{
    const ChoiceCase cases[] = {
        {"audio category without refresh", nitAudio, 101, true, true, false},
        {"unknown story category", nitStory, 4321, false, true, false},
        {"show-all story category", nitStory, 704, true, false, false},
        {"another story category", nitStory, 702, true, false, true},
        {"type 0", nitUnknown, 0, false, false, true},
        {"bulletin root", nitBulletin, 0, true, false, true},
    };
    saveStory("One story", 100, 1);
    list->setNewsDatabase(&newsDB());
    list->show();
    ASSERT_TRUE(list->SetCategory(nitStory, 100, true));
    ASSERT_EQ(list->NumberItems(), 1);
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto typeBefore = list->SelectedCategoryType();
        const int16_t numberBefore = list->SelectedCategory();
        EXPECT_EQ(list->SetCategory(c.type, c.number, false), c.chosen);
        EXPECT_EQ(list->SelectedCategoryType(), c.chosen ? c.type : typeBefore);
        EXPECT_EQ(list->SelectedCategory(), c.chosen ? c.number : numberBefore);
        EXPECT_EQ(list->hovAddExisting->isVisible(), c.threeButtons);
        EXPECT_EQ(list->hovImportNew->isVisible(), c.threeButtons);
        EXPECT_EQ(list->comboDateRange->isEnabled(), c.dateRangeEnabled);
        EXPECT_EQ(list->lblWhenDesc->isEnabled(), c.dateRangeEnabled);
        if (c.threeButtons) {
            EXPECT_EQ(list->hovImportNew->geometry().right() + 1, list->fraNewItems->width());
            EXPECT_LT(list->hovNewItem->geometry().right(), list->hovAddExisting->geometry().left());
        } else {
            EXPECT_EQ(list->hovNewItem->width(), list->fraNewItems->width());
        }
        EXPECT_EQ(list->NumberItems(), 1) << "no refill";
    }
}

TEST_P(uStoryListTreeTest, ClickingANodeChoosesItsCategoryAndRefills)
{
    saveStory("A story", 100, 1);
    saveBulletin("Morning News");
    saveAudio("4001", "Interview Clip", 103);
    saveAudio("4002", "Sport Clip", 104);
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    list->show();

    click("b0");
    EXPECT_EQ(list->SelectedCategoryType(), nitBulletin);
    EXPECT_EQ(list->SelectedCategory(), 0);
    EXPECT_EQ(titles(), QStringList({"Morning News"}));

    click("a103");
    EXPECT_EQ(list->SelectedCategoryType(), nitAudio);
    EXPECT_EQ(list->SelectedCategory(), 103);
    EXPECT_EQ(titles(), QStringList({"Interview Clip"}));
    EXPECT_TRUE(list->hovAddExisting->isVisible());
}

NEWSROOM_ON_BOTH_ENGINES(uStoryListTreeTest);
