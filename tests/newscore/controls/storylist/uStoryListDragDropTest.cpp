// The story list's drag and drop: rows dragged out of the grid, carts
// dropped on story rows, news items dropped on category nodes, and a story
// dragged from the list into a bulletin control.

#include "StoryListTestSupport.h"

#include "AudioFixtures.h"

#include "newscore/categories/DefaultCategories.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/database/NewsSchema.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItemList.h"
#include "database/Connection.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace newscore;

// Drives the list's drag handlers directly with prepared mime data, then checks the returned
// effect, the signals and the database. SetUp opens a store with two carts and binds the list; the
// helpers play one drag-over and one drop. Effects are compared as numbers: deNone, deCopy, deMove
// or both.
class uStoryListDragDropTest : public StoryListFixture {
protected:
    void SetUp() override
    {
        StoryListFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A second bulletin category, so that bulletins have somewhere to move to. The tree is
        // updated before the list is bound, which gives the list its node "b2".
        ASSERT_TRUE(AddDefaultCategory(newsDB().ADOConnection().get(), schema::CategoryTables::BulletinCategories, 2,
                                       0, "Network Bulletins", 0, 0, 0, csmTitle, ""));
        newsDB().UpdateCategoryTree();
        openStore();
        // Keeps the reference of each story saved, in order. Tests that save stories of their own
        // clear the list or leave it alone.
        QObject::connect(&newsDB(), &cNewsDB::StorySaved,
                         [this](int32_t reference, std::shared_ptr<cNewsStory>, bool) { saved << reference; });
        // Records the question and answers it with alterAllowed, so a test can count the questions
        // and can refuse.
        QObject::connect(list.get(), &uStoryList::CanAlterStory, [this](int32_t reference, bool &allowed) {
            asked << reference;
            allowed = alterAllowed;
        });
        QObject::connect(list.get(), &uStoryList::NewItem, [this](std::shared_ptr<iNewsItem> &item) {
            newItems << item;
        });
        QObject::connect(list.get(), &uStoryList::OpenItem, [this](std::shared_ptr<iNewsItem> &item) {
            openedItems << item;
        });
        list->setNewsDatabase(&newsDB());
        list->show();
    }
    void TearDown() override
    {
        // m_store is null when SetUp stopped early. The database lets go of the store before it is
        // closed, and both happen before the base class takes the database down.
        if (m_store) {
            newsDB().setPlayoutSysAudio(nullptr);
            m_store->Close();
        }
        StoryListFixture::TearDown();
    }

    // Carts 9001 (a tone, notes with markup characters) and 9002 (a tone).
    void openStore()
    {
        ASSERT_TRUE(m_storeFolder.isValid());
        m_store = std::make_shared<audiostore::DuzoRazAudio>();
        ASSERT_TRUE(m_store->Open(m_storeFolder.filePath("store"))) << m_store->LastError().toStdString();
        const QString wav = m_storeFolder.filePath("tone.wav");
        ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
        for (const QString cart : {"9001", "9002"}) {
            ASSERT_TRUE(m_store->ImportAudioFile(cart, wav, audiostore::kImportNewAudio))
                << m_store->LastError().toStdString();
            // The imported cart is read back, given its title and notes, and saved whole. The
            // markup characters in the notes of 9001 come back escaped in the story made from that
            // cart.
            auto item = m_store->GetHDItem(cart);
            ASSERT_TRUE(item);
            item->setTitle("Tone " + cart);
            item->setNotes(cart == "9001" ? "<b> & co" : "");
            ASSERT_EQ(m_store->SaveHDItem(cart, *item, audiostore::kSaveEverything), audiostore::srOK);
        }
        // 0 is the success value here. From now on the database can look up carts 9001 and 9002,
        // but not 9500.
        ASSERT_EQ(newsDB().setPlayoutSysAudio(m_store), 0);
    }

    // Wraps a text as drag data. The caller owns it and must keep it alive across both the
    // drag-over and the drop.
    static std::unique_ptr<QMimeData> textData(const QString &text)
    {
        auto data = std::make_unique<QMimeData>();
        setDragText(*data, text);
        return data;
    }
    // Writes the text that a dragged news item carries. The tests pass 41 for stories, 42 for
    // audio items and 43 for bulletins. The locked flag is only what the text claims and may
    // differ from the database.
    static QString newsItem(int32_t reference, int32_t type, bool locked = false)
    {
        NewsItemDragText text;
        text.Reference = reference;
        text.ItemType = type;
        text.Locked = locked;
        return text.text();
    }
    // Loads a category and makes sure that the refresh has ended before a test uses the rows.
    void show(enNewsItemType type, int16_t category)
    {
        ASSERT_TRUE(list->SetCategory(type, category, true));
        ASSERT_FALSE(list->IsUpdating());
    }
    // The middle of the row's first cell, in the coordinates of the grid's viewport.
    QPoint rowPoint(int row) const
    {
        return list->grdItems->visualRect(list->model()->index(row, 0)).center();
    }
    void selectRow(int row)
    {
        list->grdItems->setCurrentIndex(list->model()->index(row, 0));
    }
    // Finds a tree node by its key, which is a letter for the kind and the category number, such
    // as "s100", "a100" or "b2". Returns null when no node has the key.
    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(list->treeCategories); *it; ++it)
            if ((*it)->data(0, uStoryList::kNodeKeyRole).toString() == key)
                return *it;
        return nullptr;
    }
    QPoint nodePoint(const QString &key) const
    {
        QTreeWidgetItem *target = node(key);
        EXPECT_TRUE(target) << key.toStdString();
        // The item's rectangle depends on the scroll position, so the node is scrolled into view
        // before it is measured.
        list->treeCategories->scrollToItem(target);
        return list->treeCategories->visualItemRect(target).center();
    }
    QString currentKey() const
    {
        QTreeWidgetItem *current = list->treeCategories->currentItem();
        return current ? current->data(0, uStoryList::kNodeKeyRole).toString() : QString();
    }
    // Read in running order, so a test sees duplicates and the place of each cart.
    QStringList cartsOf(int32_t story)
    {
        return column(R"(SELECT "HDReference" FROM "StoriesAudio" WHERE "StoryReference" = ? ORDER BY "Position")",
                      {story});
    }
    // A cart dragged over row `row` and dropped there.
    int32_t dropCart(const QString &text, int row, Qt::KeyboardModifiers keys, int32_t *over = nullptr)
    {
        const auto data = textData(text);
        // The same data goes through drag-over and drop, as in a real drag. The drop's effect is
        // returned; the drag-over's goes to `over` when the caller wants it.
        const int32_t effect = list->grdItems_OLEDragOver(data.get(), keys, rowPoint(row), 2);
        if (over)
            *over = effect;
        return list->grdItems_OLEDragDrop(data.get(), keys, rowPoint(row));
    }
    // The tree's counterpart of dropCart. The two effects can differ: a story over an audio
    // category is offered a move, but its drop returns deNone.
    int32_t dropOnNode(const QString &text, const QString &key, int32_t *over = nullptr)
    {
        const auto data = textData(text);
        const int32_t effect = list->treeCategories_OLEDragOver(data.get(), Qt::NoModifier, nodePoint(key), 2);
        if (over)
            *over = effect;
        return list->treeCategories_OLEDragDrop(data.get(), Qt::NoModifier, nodePoint(key));
    }
    // Reads the category from the table itself. A missing row gives 0, which none of the tests
    // expects.
    int16_t categoryOf(const char *table, int32_t reference)
    {
        return static_cast<int16_t>(
            column(QStringLiteral(R"(SELECT "Category" FROM "%1" WHERE "Reference" = ?)").arg(table), {reference})
                .value(0)
                .toInt());
    }

    QList<int32_t> saved, asked;
    QList<std::shared_ptr<iNewsItem>> newItems, openedItems;
    bool alterAllowed = true;
    // Null until openStore has run, which TearDown uses to tell whether there is a store to close.
    std::shared_ptr<audiostore::DuzoRazAudio> m_store;

private:
    // Members are destroyed in reverse order, so this folder goes before m_store does; TearDown
    // must have closed the store by then.
    QTemporaryDir m_storeFolder;
};

TEST_P(uStoryListDragDropTest, RowsLeaveAsNewsItemTextsWithTheirLockAndOfferedEffects)
{
    const int32_t story = saveStory("Story", 100, 1);
    saveBulletin("Bulletin");
    const int32_t bulletin = column(R"(SELECT "Reference" FROM "Bulletins")").value(0).toInt();
    struct Case {
        const char *name;
        enNewsItemType type;
        int16_t category;
        bool lock;
        QString text;
        int32_t allowed;
    };
    // A locked bulletin may only be copied, so its row doesn't offer the move and its text says
    // Locked=1.
    const Case cases[] = {
        {"story", nitStory, 100, false, newsItem(story, 41), deCopyOrMove},
        {"unlocked bulletin", nitBulletin, 1, false, newsItem(bulletin, 43), deCopyOrMove},
        {"locked bulletin", nitBulletin, 1, true, newsItem(bulletin, 43, true), deCopy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the category is loaded, so that the row is read with the lock the case is
        // about.
        ASSERT_TRUE(newsDB().SetBulletinLock(bulletin, c.lock));
        show(c.type, c.category);
        selectRow(0);
        QMimeData data;
        // Old content put in first: the start of a drag must clear it and leave the plain text as
        // the only format.
        data.setHtml("<p>old</p>");
        EXPECT_EQ(list->grdItems_OLEStartDrag(data), c.allowed);
        EXPECT_EQ(data.formats(), QStringList({"text/plain"}));
        EXPECT_EQ(data.text(), c.text);
    }
    // Pins the exact text once, since the cases above build what they expect with the same helper.
    EXPECT_EQ(newsItem(1234, 41), "!QLNewsItem Reference=1234 ItemType=41 Locked=0");
}

TEST_P(uStoryListDragDropTest, CartsDroppedOnAStoryRowJoinItsCarts)
{
    const int32_t story = saveStory("Target", 100, 1);
    show(nitStory, 100);
    // Drops the reference recorded while the story was being set up, so that the loop sees only
    // the saves made by drops.
    saved.clear();
    struct Case {
        const char *name;
        QString text;
        Qt::KeyboardModifiers keys;
        int32_t effect;
        QStringList carts;
    };
    // The cases build on each other. 9001 gives 09001, 9002 is added after it, and 9001 again
    // makes a second 09001, as duplicates are allowed. Cart 9500 isn't in the store, so the list
    // stays at three. Without Ctrl a cart from a story's carts is moved; with Ctrl it is copied.
    const Case cases[] = {
        // The story keeps its carts in the store's form of their numbers.
        {"from a story's carts", CartDragText{"9001", 2}.text(), Qt::NoModifier, deMove, {"09001"}},
        {"from a story's carts with Ctrl", CartDragText{"9002", 2}.text(), Qt::ControlModifier, deCopy,
         {"09001", "09002"}},
        {"from the cart browser", "!QLHardDiskItem Reference=9001 StationDatabase=1", Qt::ControlModifier, deCopy,
         {"09001", "09002", "09001"}},
        {"a free cart number", CartDragText{"9500", 0}.text(), Qt::NoModifier, deCopy,
         {"09001", "09002", "09001"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t over = -1;
        EXPECT_EQ(dropCart(c.text, 0, c.keys, &over), c.effect);
        EXPECT_EQ(over, c.effect);
        EXPECT_EQ(cartsOf(story), c.carts);
        // Takes the reference out again; the later check that `saved` is empty thus proves one
        // save for each drop.
        EXPECT_EQ(saved.takeLast(), story) << "saved, also when the cart adds nothing";
    }
    // Four drops gave four questions: drag-over and drop together ask the host once, not twice.
    EXPECT_EQ(asked, QList<int32_t>(4, story));

    // Refused: a cart number of 0, and a story the host will not have changed.
    EXPECT_EQ(dropCart(CartDragText{"0", 0}.text(), 0, Qt::NoModifier), deNone);
    // With the host refusing, the cart itself is a good one, so the deNone comes from the veto
    // alone.
    alterAllowed = false;
    EXPECT_EQ(dropCart(CartDragText{"9002", 0}.text(), 0, Qt::NoModifier), deNone);
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(cartsOf(story), QStringList({"09001", "09002", "09001"}));
}

TEST_P(uStoryListDragDropTest, ACartOverAnotherKindsRowNeverReachesAStoryOfTheSameReference)
{
    const int32_t story = saveStory("Story", 100, 1);
    const int32_t audio = saveAudio("9002", "Clip", 100);
    saveBulletin("Bulletin");
    // The three tables number their rows separately, so the first story, audio item and bulletin
    // share a reference. The test depends on this: a drop that went by the number alone would
    // change the story.
    ASSERT_EQ(story, audio);
    ASSERT_EQ(column(R"(SELECT "Reference" FROM "Bulletins")").value(0).toInt(), story);
    const std::pair<enNewsItemType, int16_t> lists[] = {{nitAudio, 100}, {nitBulletin, 1}};
    for (const auto &[type, category] : lists) {
        show(type, category);
        selectRow(0);
        ASSERT_EQ(list->SelectedReference(), story);
        int32_t over = -1;
        EXPECT_EQ(dropCart(CartDragText{"9001", 0}.text(), 0, Qt::NoModifier, &over), deNone);
        EXPECT_EQ(over, deNone);
    }
    EXPECT_TRUE(cartsOf(story).isEmpty());
    // The drop is turned down by the kind of the row, before the host is asked about any story.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_P(uStoryListDragDropTest, NewsItemsDroppedOnCategories)
{
    const int32_t story = saveStory("Story", 100, 1);
    const int32_t audio = saveAudio("9001", "Clip", 100);
    // Its cart isn't in the store. Dropping this item on a story category still returns deCopy,
    // but no new story is raised.
    const int32_t lostCart = saveAudio("9500", "Lost clip", 100);
    auto locked = newsDB().GetNewBulletin();
    locked->setTitle("Locked");
    locked->setCategory(1);
    ASSERT_TRUE(newsDB().SaveBulletin(locked));
    // The lock is set by reference, which the bulletin has only after it was saved.
    ASSERT_TRUE(newsDB().SetBulletinLock(locked->Reference(), true));
    auto unlocked = newsDB().GetNewBulletin();
    unlocked->setTitle("Unlocked");
    unlocked->setCategory(1);
    ASSERT_TRUE(newsDB().SaveBulletin(unlocked));

    // Checks the one bulletin raised through OpenItem and takes it off the list. Reference 0 means
    // that it is new and not yet saved. Its items count from 1.
    const auto bulletinHolding = [this](int16_t category, enNewsItemType type, int32_t reference) {
        ASSERT_EQ(openedItems.size(), 1);
        const auto bulletin = std::dynamic_pointer_cast<cNewsBulletin>(openedItems.takeFirst());
        ASSERT_TRUE(bulletin);
        EXPECT_EQ(bulletin->Reference(), 0);
        EXPECT_EQ(bulletin->Category(), category);
        ASSERT_EQ(bulletin->NumberItems(), 1);
        EXPECT_EQ(bulletin->NewsItem(1)->ItemType(), type);
        EXPECT_EQ(bulletin->NewsItem(1)->Reference(), reference);
    };
    // `over` and `effect` are kept apart because drag-over goes by the dragged text, while the
    // drop looks at the target and the database. A locked bulletin whose text says Locked=0 is
    // offered a move but is copied.
    struct Case {
        const char *name;
        QString text;
        const char *node;
        int32_t over, effect;
        const char *selectedAfter;
        std::function<void()> check;
    };
    // The order matters, as each case starts from the state left by the one before. The story is
    // in 900 after the second case, so the third expects 900 again. The selected node carries over
    // too: moving a story leaves it at "s100", bulletin drops select their target, and new stories
    // leave it at "b2".
    const Case cases[] = {
        {"a story onto its own category", newsItem(story, 41), "s100", deMove, deMove, "s100",
         [&] { EXPECT_EQ(categoryOf("Stories", story), 100); }},
        {"a story onto the archive", newsItem(story, 41), "s900", deMove, deMove, "s100",
         [&] { EXPECT_EQ(categoryOf("Stories", story), 900); }},
        {"a story onto an audio category", newsItem(story, 41), "a100", deMove, deNone, "s100",
         [&] { EXPECT_EQ(categoryOf("Stories", story), 900); }},
        {"a story onto a bulletin category", newsItem(story, 41), "b2", deMove, deCopy, "b2",
         [&] { bulletinHolding(2, nitStory, story); }},
        {"an audio item onto a bulletin category", newsItem(audio, 42), "b1", deMove, deCopy, "b1",
         [&] { bulletinHolding(1, nitAudio, audio); }},
        {"a locked bulletin onto another bulletin category", newsItem(locked->Reference(), 43, true), "b2", deCopy,
         deCopy, "b2",
         [&] {
             // Copied, not moved: the original stays in category 1, and category 2 holds a
             // bulletin with the same title.
             EXPECT_EQ(categoryOf("Bulletins", locked->Reference()), 1);
             EXPECT_EQ(column(R"(SELECT "Title" FROM "Bulletins" WHERE "Category" = 2)"), QStringList({"Locked"}));
         }},
        {"a locked bulletin whose text claims otherwise", newsItem(locked->Reference(), 43), "b2", deMove, deCopy,
         "b2", [&] { EXPECT_EQ(categoryOf("Bulletins", locked->Reference()), 1); }},
        {"an unlocked bulletin", newsItem(unlocked->Reference(), 43), "b2", deMove, deMove, "b2",
         [&] { EXPECT_EQ(categoryOf("Bulletins", unlocked->Reference()), 2); }},
        {"an audio item onto a story category", newsItem(audio, 42), "s200", deMove, deCopy, "b2",
         [&] {
             // The new story is offered to the host unsaved, with reference 0. Its title comes
             // from the audio item, its category from the node and its body from the cart's notes,
             // escaped and set in a paragraph: "<b> & co" becomes "&lt;b&gt; &amp; co".
             ASSERT_EQ(newItems.size(), 1);
             const auto made = std::dynamic_pointer_cast<cNewsStory>(newItems.takeFirst());
             ASSERT_TRUE(made);
             EXPECT_EQ(made->Reference(), 0);
             EXPECT_EQ(made->Title(), "Clip");
             EXPECT_EQ(made->Category(), 200);
             EXPECT_EQ(made->Body(), "<p>&lt;b&gt; &amp; co</p>");
             ASSERT_EQ(made->HDItems()->Count(), 1);
             EXPECT_EQ(made->HDItems()->Item(1)->Title(), "Tone 9001");
         }},
        {"an audio item whose cart has gone", newsItem(lostCart, 42), "s200", deMove, deCopy, "b2",
         [&] { EXPECT_TRUE(newItems.isEmpty()); }},
    };
    // Makes "s100" the selected node that the first cases expect to find unchanged.
    show(nitStory, 100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int32_t over = -1;
        EXPECT_EQ(dropOnNode(c.text, c.node, &over), c.effect);
        EXPECT_EQ(over, c.over);
        EXPECT_EQ(list->TreeDropHighlight(), nullptr);
        EXPECT_EQ(currentKey(), c.selectedAfter);
        c.check();
        // The check has already taken the bulletin it expected, so anything left here was raised
        // without cause.
        EXPECT_TRUE(openedItems.isEmpty());
    }
    // The locked and the unlocked bulletin plus two copies of the locked one. The bulletins opened
    // for dropped items were never saved and don't count.
    EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Bulletins")").value(0).toInt(), 4);

    // A node numbered 0 is never offered; the highlight stays as it was.
    const auto data = textData(newsItem(story, 41));
    EXPECT_EQ(list->treeCategories_OLEDragOver(data.get(), Qt::NoModifier, nodePoint("s100"), 2), deMove);
    EXPECT_EQ(list->treeCategories_OLEDragOver(data.get(), Qt::NoModifier, nodePoint("s0"), 2), deNone);
    EXPECT_EQ(list->TreeDropHighlight(), node("s100"));
    // A last call with state 1 and no data ends the drag and must clear the highlight without
    // touching the null data.
    list->treeCategories_OLEDragOver(nullptr, Qt::NoModifier, QPoint(), 1);
    EXPECT_EQ(list->TreeDropHighlight(), nullptr);
}

TEST_P(uStoryListDragDropTest, AStoryDraggedIntoABulletinControlLandsInTheRunningOrder)
{
    saveStory("Older", 100, 2);
    const int32_t story = saveStory("Newest", 100, 1);
    show(nitStory, 100);
    // Looks for the row by its reference, so the test doesn't depend on how the list is sorted.
    // The assertion after the loop catches the case where no row matched.
    for (int row = 0; row < list->NumberItems(); ++row) {
        selectRow(row);
        if (list->SelectedReference() == story)
            break;
    }
    ASSERT_EQ(list->SelectedReference(), story);
    QMimeData data;
    // The data filled here goes to the bulletin control as it is, so the test fails if the two
    // controls stop agreeing on the text.
    ASSERT_EQ(list->grdItems_OLEStartDrag(data), deCopyOrMove);

    uBulletin bulletin;
    bulletin.resize(400, 300);
    bulletin.setNewsDatabase(&newsDB());
    bulletin.show();
    // Three pixels above the bottom edge, in the empty part of the list. The control has to be
    // sized and shown before this height means anything.
    const QPoint below(10, bulletin.lvwItems->viewport()->height() - 3);
    // The list offers copy or move, but the bulletin control answers with a copy, as it only
    // refers to the story.
    EXPECT_EQ(bulletin.lvwItems_OLEDragOver(&data, Qt::NoModifier, below, 2), deCopy);
    EXPECT_EQ(bulletin.lvwItems_OLEDragDrop(&data, Qt::NoModifier, below), deCopy);
    // The bulletin counts its items from 1, the tree widget counts its rows from 0.
    ASSERT_EQ(bulletin.Bulletin()->NumberItems(), 1);
    EXPECT_EQ(bulletin.Bulletin()->NewsItem(1)->Reference(), story);
    EXPECT_EQ(bulletin.lvwItems->topLevelItem(0)->text(0), "Newest");
}

TEST_P(uStoryListDragDropTest, QtsDragEventsOnTheTreeReachItsHandlers)
{
    const int32_t story = saveStory("Story", 100, 1);
    show(nitStory, 100);
    const auto data = textData(newsItem(story, 41));
    // Qt delivers drag events of a scrolling view to its viewport, so the events are sent there
    // and their points are in its coordinates.
    QWidget *viewport = list->treeCategories->viewport();
    const QPoint archive = nodePoint("s900");
    // Offers copy and move; the handler has to accept the event and choose the move itself. The
    // events don't own the data, which must outlive both.
    QDragEnterEvent enter(archive, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    EXPECT_EQ(list->TreeDropHighlight(), node("s900"));
    // Sent after the enter event, as Qt does. The checks show that it does the same work as a
    // direct call: the story is in 900 and the highlight is gone.
    QDropEvent drop(archive, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    EXPECT_EQ(categoryOf("Stories", story), 900);
    EXPECT_EQ(list->TreeDropHighlight(), nullptr);
}

// Runs all of these cases once for each engine, as the tables are also read with plain SQL.
NEWSROOM_ON_BOTH_ENGINES(uStoryListDragDropTest);
