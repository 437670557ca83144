/*
 * Tests a category chooser that blocks its caller until it is answered, and the function that
 * turns a category tree into an indented list. Because SelectCategory returns only after the
 * window closes, each test first registers a whenShown callback that inspects and answers the
 * window, then makes the call and checks the returned arguments. The fixture installs a host that
 * supplies category icons from the test database and puts the earlier host back afterwards.
 */
#include "widgets/windows/frmSelectCategory.h"

#include "NewsDBFixture.h"
#include "TestEnvironment.h"
#include "WindowDriver.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/CategoryTreeList.h"
#include "widgets/windows/MainWindowServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using directory::DirectoryTree;
using ql::frmSelectCategory;
using testwindows::whenShown;

// The main window's part for these windows: its category icons are those
// of the run's news database.
class TestHost : public ql::MainWindowServices {
public:
    explicit TestHost(newscore::cNewsDB &newsDB) : m_newsDB(newsDB) {}
    // The method is const but must hand out a modifiable widget, hence the cast. The host keeps
    // ownership of the widget.
    QWidget *MainForm() const override { return const_cast<QWidget *>(&m_main); }
    void WindowOpened(const QString &, QWidget *) override {}
    void WindowClosed(QWidget *) override {}
    void UpdateWindowCaption(const QString &, QWidget *) override {}
    int16_t ProcessGlobalKey(int16_t key, int16_t, const QString &, bool, bool) override { return key; }
    void AddToMRUWebsites(int32_t &) override {}
    bool CopyCategoryIcons(ql::ImageList &target) const override
    {
        // Icon numbers start at 1 and include the count itself. A failed Add ends the copy at
        // once, leaving the icons already added in the target.
        for (int16_t index = 1; index <= m_newsDB.NumberCategoryIcons(); ++index) {
            const auto entry = m_newsDB.CategoryIcon(index);
            if (!target.Add(entry.Key, entry.Picture))
                return false;
        }
        return true;
    }

private:
    // Held by reference, so the database must outlive this host.
    newscore::cNewsDB &m_newsDB;
    QWidget m_main;
};

class frmSelectCategoryTest : public NewsDBFixture {
protected:
    void SetUp() override
    {
        NewsDBFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be tested again
        // here before the trees are loaded.
        if (IsSkipped())
            return;
        loadTrees();
        // The install call hands back the host that was in place, which TearDown needs in order to
        // restore it.
        m_previous = ql::installMainWindowServices(std::make_shared<TestHost>(newsDB()));
        testsupport::freshAnswerer();
    }
    void TearDown() override
    {
        // Done before the base class tears down, because the test host refers to the fixture's
        // database.
        ql::installMainWindowServices(m_previous);
        NewsDBFixture::TearDown();
    }

    frmSelectCategory m_chooser;

private:
    std::shared_ptr<ql::MainWindowServices> m_previous;
};

TEST_P(frmSelectCategoryTest, AsksATitleAndACategoryWithTheDatabasesIcons)
{
    // Kept outside the callback so that the second window, which has no title field, can be
    // compared with this one.
    int withTitleHeight = 0;
    whenShown<frmSelectCategory>([&](frmSelectCategory *w) {
        withTitleHeight = w->height();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Title and Category"));
        EXPECT_EQ(w->lblItemTitleDesc->text(), QStringLiteral("Cart Title:"));
        EXPECT_EQ(w->txtItemTitle->text(), QStringLiteral("Interview"));
        EXPECT_EQ(w->parentWidget(), ql::mainForm());
        EXPECT_EQ(w->comboCategory->count(), 20);
        EXPECT_EQ(w->comboCategory->itemText(0), QStringLiteral("All Story Categories"));
        // Category 100 was passed in, so its entry is already chosen. Two dashes stand for each
        // level below the root, which makes this a first-level category and the Headlines entry a
        // second-level one.
        EXPECT_EQ(w->comboCategory->currentText(), QStringLiteral("--Local Stories"));
        EXPECT_GE(w->comboCategory->findText(QStringLiteral("----Headlines")), 0);
        for (int i = 0; i < w->comboCategory->count(); ++i)
            EXPECT_FALSE(w->comboCategory->itemIcon(i).isNull()) << i;
        EXPECT_TRUE(w->imgCats.Contains(QStringLiteral("smallopenfolder")));
        // The key is the prefix scat followed by the category number, here 100.
        EXPECT_TRUE(w->imgCats.Contains(QStringLiteral("scat100")));
        EXPECT_TRUE(w->cmdOK->isEnabled());

        // A blank title is refused and the window stays.
        auto &answerer = testsupport::freshAnswerer();
        // Empty text and text of spaces alone are both refused, with one message each, which gives
        // the two messages counted below.
        for (const char *blank : {"", "   "}) {
            w->txtItemTitle->setText(QLatin1String(blank));
            QTest::mouseClick(w->cmdOK, Qt::LeftButton);
            EXPECT_TRUE(w->isVisible()) << blank;
        }
        // The count is asserted before first() is called, since that must not be used on an empty
        // list.
        ASSERT_EQ(answerer.shown(QStringLiteral("msgbox")).size(), 2);
        EXPECT_EQ(answerer.shown(QStringLiteral("msgbox")).first().prompt, QStringLiteral("You must enter a Cart Title:!"));
        // The leading spaces are deliberate: they must come back in the title, so blankness is
        // judged without trimming the text that is returned.
        w->txtItemTitle->setText(QStringLiteral("  Mayor on the bypass"));
        w->comboCategory->setCurrentIndex(w->comboCategory->findText(QStringLiteral("----Headlines")));
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    // Both variables carry values in and out: 100 and Interview fill the window, and after OK they
    // hold 210 and the new title.
    int16_t category = 100;
    QString title = QStringLiteral("Interview");
    EXPECT_TRUE(m_chooser.SelectCategory(newsDB().StoryCategories(), 41, category, QStringLiteral("Cart Title"), title));
    EXPECT_EQ(category, 210);
    EXPECT_EQ(title, QStringLiteral("  Mayor on the bypass"));

    // With an empty caption no title is asked for: the title frame is hidden, the window is lower,
    // and Return accepts the choice as it stands.
    whenShown<frmSelectCategory>([&](frmSelectCategory *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Select Category"));
        EXPECT_FALSE(w->fraItemTitle->isVisible());
        EXPECT_LT(w->height(), withTitleHeight);
        EXPECT_EQ(w->comboCategory->currentText(), QStringLiteral("--Local Audio"));
        QTest::keyClick(w, Qt::Key_Return);
    });
    // The first call changed both variables, so they are set again. The title must return as kept
    // because the window never asked for one.
    category = 100;
    title = QStringLiteral("kept");
    EXPECT_TRUE(m_chooser.SelectCategory(newsDB().AudioCategories(), 42, category, QString(), title));
    EXPECT_EQ(category, 100);
    EXPECT_EQ(title, QStringLiteral("kept"));
}

TEST_P(frmSelectCategoryTest, CancelEscapeAndTheCloseBoxLeaveTheArgumentsAlone)
{
    // The three ways to leave without accepting. Title and category are edited before each one, so
    // unchanged arguments show that the edits were dropped.
    const std::function<void(frmSelectCategory *)> ways[] = {
        [](frmSelectCategory *w) { QTest::mouseClick(w->cmdCancel, Qt::LeftButton); },
        [](frmSelectCategory *w) { QTest::keyClick(w, Qt::Key_Escape); },
        [](frmSelectCategory *w) { w->close(); },
    };
    for (const auto &way : ways) {
        whenShown<frmSelectCategory>([&](frmSelectCategory *w) {
            w->txtItemTitle->setText(QStringLiteral("changed"));
            w->comboCategory->setCurrentIndex(3);
            way(w);
        });
        int16_t category = 100;
        QString title = QStringLiteral("Sport");
        EXPECT_FALSE(m_chooser.SelectCategory(newsDB().StoryCategories(), 41, category, QStringLiteral("Cart Title"), title));
        EXPECT_EQ(category, 100);
        EXPECT_EQ(title, QStringLiteral("Sport"));
    }
    int16_t category = 100;
    QString title;
    // No callback is registered here, so nothing would answer a window; a null tree has to make
    // the call return false by itself.
    EXPECT_FALSE(m_chooser.SelectCategory(nullptr, 41, category, QString(), title));
}

TEST_P(frmSelectCategoryTest, OKWaitsForACategory)
{
    whenShown<frmSelectCategory>([](frmSelectCategory *w) {
        // The call below passes 4321, which matches no entry, so nothing is chosen at first. OK
        // stays disabled, and Return must not get round that.
        EXPECT_EQ(w->comboCategory->currentIndex(), -1);
        EXPECT_FALSE(w->cmdOK->isEnabled());
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        // Entry 1 is the one after the root, and its category number, 1, is what the call returns.
        w->comboCategory->setCurrentIndex(1);
        EXPECT_TRUE(w->cmdOK->isEnabled());
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    });
    int16_t category = 4321;
    QString title;
    EXPECT_TRUE(m_chooser.SelectCategory(newsDB().BulletinCategories(), 43, category, QString(), title));
    EXPECT_EQ(category, 1);
}

// TEST_P cases run only when instantiated. The tree test below is a plain TEST and needs neither
// the fixture nor a database.
NEWSROOM_ON_BOTH_ENGINES(frmSelectCategoryTest);

TEST(AddCategoryTreeToListTest, EveryItemBeforeItsChildrenIndentedByDepth)
{
    auto root = DirectoryTree::create(0, QStringLiteral("All"));
    auto child = DirectoryTree::create(5, QStringLiteral("News"));
    auto grandchild = DirectoryTree::create(7, QStringLiteral("Local"));
    auto second = DirectoryTree::create(9, QStringLiteral("Sport"));
    child->AddChild(grandchild);
    root->AddChild(child);
    root->AddChild(second);
    // An item's own icon reference replaces the key made from prefix and number. No scat9 image
    // exists, so Sport can only get its icon through this reference.
    second->setIconReference(QStringLiteral("stop"));
    ql::ImageList images;
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.Add(QStringLiteral("scat5"), red);
    images.Add(QStringLiteral("stop"), red);

    ql::uComboImageBox list;
    list.setImageList(&images);
    // The last argument is the depth of the starting item. The root at 0 gets no dashes, News at 1
    // gets two and Local at 2 gets four.
    ql::AddCategoryTreeToList(&list, QStringLiteral("scat"), root, 0);
    ASSERT_EQ(list.count(), 4);
    const struct {
        const char *text;
        int data;
        bool icon;
    } expected[] = {{"All", 0, false}, {"--News", 5, true}, {"----Local", 7, false}, {"--Sport", 9, true}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.itemText(i), QLatin1String(expected[i].text));
        EXPECT_EQ(list.itemData(i).toInt(), expected[i].data);
        EXPECT_EQ(!list.itemIcon(i).isNull(), expected[i].icon) << i;
    }
    // A null list or a null tree must be ignored, so the count stays at 4.
    ql::AddCategoryTreeToList(nullptr, QStringLiteral("scat"), root, 0);
    ql::AddCategoryTreeToList(&list, QStringLiteral("scat"), nullptr, 0);
    EXPECT_EQ(list.count(), 4);
}

} // namespace
