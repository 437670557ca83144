// The story list's fill on both engines: what searches and categories list,
// the news of the first fill, the selection kept over a refill, the empty
// list, the first yield, a stop or an unbind during a yield, a search typed
// during a fill, and a failing or cut-short query leaving an idle list.

#include "StoryListTestSupport.h"

#include "database/Connection.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QThread>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

namespace {
// The fixed start of the warning for a query that fails. The database's own error text follows it,
// so the tests compare with startsWith and leave that part open.
const QString kStoryFailure = QStringLiteral("There was a problem reading the Stories for Display from the database "
                                             "and the error's description was reported as : ");
} // namespace

// Seeds one set of items that the tests share. The tests bind a database to the control
// themselves, because several first need a pause, a signal handler or a logged-on user in place
// before a fill runs.
class uStoryListFillTest : public StoryListFixture {
protected:
    void SetUp() override
    {
        StoryListFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here; otherwise the saves below would run without the base's setup being
        // complete.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Newest first: Budget (1 h, 102), Fire at the docks (3 h, 100),
        // Fire in the hills (20 h, 101), Floods (30 h, 200), Old fire (2 h,
        // archive), Wire copy (5 h, 201).
        m_budget = saveStory("Budget", 102, 1, "Ann Reporter");
        m_docks = saveStory("Fire at the docks", 100, 3);
        saveStory("Fire in the hills", 101, 20);
        saveStory("Floods", 200, 30, "Ann Reporter");
        // At 2 hours this one would stand second in the list, between Budget and the docks story.
        // Its absence from the plain listings therefore comes from category 900 and not from its
        // age.
        saveStory("Old fire", 900, 2);
        saveStory("Wire copy", 201, 5);
        saveAudio("12", "Twelve", 101);
        saveBulletin("Morning news");
    }
    // The ranges and the text go into the widgets before SetCategory, so the fill it starts reads
    // them all. The numbers are combo box indexes, not hours or category numbers.
    void fill(const QString &text, int dateRange, int scope, newscore::enNewsItemType kind, int16_t category)
    {
        list->comboDateRange->setCurrentIndex(dateRange);
        list->comboIn->setCurrentIndex(scope);
        list->txtBasicSearch->setText(text);
        list->SetCategory(kind, category, true);
    }
    // References of the two newest listed stories, kept to check which item is selected after the
    // rows have moved. They are 0 until SetUp has saved the stories.
    int32_t m_budget = 0, m_docks = 0;
};

TEST_P(uStoryListFillTest, RowCountsForSearchesAndCategories)
{
    list->setNewsDatabase(&newsDB());
    // One listing and the titles it must show, in row order. Empty titles also mean that the panel
    // for no items must be up.
    struct Case {
        const char *what;
        QString text;
        int dateRange, scope; // indexes: 0 = 12 hours, 2 = all; 0 = Title, 1 = Title+Body, 3 = Author
        newscore::enNewsItemType kind;
        int16_t category;
        QStringList titles;
    };
    // Titles are listed with capitals on their words, so "Fire at the docks" is expected as "Fire
    // At The Docks". With the 12 hour range the stories of 1, 3 and 5 hours stay, while those of
    // 20 and 30 hours drop out. The last case searches for a word that the bulletin's title does
    // hold, so its empty result comes from the Author scope.
    const Case cases[] = {
        {"all stories, newest first, no archive", "<All Items>", 2, 1, nitStory, 0,
         {"Budget", "Fire At The Docks", "Wire Copy", "Fire In The Hills", "Floods"}},
        {"the last 12 hours", "<All Items>", 0, 1, nitStory, 0, {"Budget", "Fire At The Docks", "Wire Copy"}},
        {"fire in titles", "fire", 2, 0, nitStory, 0, {"Fire At The Docks", "Fire In The Hills"}},
        {"category 100 with its children", "<All Items>", 2, 1, nitStory, 100, {"Budget", "Fire At The Docks", "Fire In The Hills"}},
        {"the archive", "", 2, 1, nitStory, 900, {"Old Fire"}},
        {"Author: reaches into the archive rule's place", "Author:Ann", 2, 1, nitStory, 0, {"Budget", "Floods"}},
        {"audio", "", 2, 1, nitAudio, 0, {"Twelve"}},
        {"bulletins", "", 2, 1, nitBulletin, 0, {"Morning News"}},
        {"Author scope on bulletins lists nothing", "news", 2, 3, nitBulletin, 0, {}},
    };
    // The cases run on one list in turn, so a setting or row left over from one case would show up
    // in the next.
    for (const Case &c : cases) {
        fill(c.text, c.dateRange, c.scope, c.kind, c.category);
        EXPECT_EQ(titles(), c.titles) << c.what;
        EXPECT_EQ(list->NumberItems(), c.titles.size()) << c.what;
        // isVisibleTo asks whether the panel would show if the list were shown, which is why this
        // works without opening a window.
        EXPECT_EQ(list->picNoItems->isVisibleTo(list.get()), c.titles.isEmpty()) << c.what;
        EXPECT_EQ(idleState(), "") << c.what;
    }
}

TEST_P(uStoryListFillTest, FirstFillAnnouncesTheKindsThatHoldItemsAndKeepsTheSelection)
{
    // One entry per signal, with the flags in the order stories, audio, bulletins, so its size
    // counts the announcements.
    QList<QList<bool>> news;
    QObject::connect(list.get(), &newscore::uStoryList::NewContentAvailable,
                     [&](bool &stories, bool &audio, bool &bulletins) { news << QList<bool>{stories, audio, bulletins}; });
    // User and date range come before the bind because the bind itself does the first fill here;
    // this test makes no call to SetCategory.
    user.logOn(newsDB());
    list->comboDateRange->setCurrentIndex(2);
    list->setNewsDatabase(&newsDB()); // binding with a user fills the story tree's top
    // The list shows stories, yet the saved audio and the saved bulletin are announced as well, in
    // the same single signal.
    ASSERT_EQ(news, QList<QList<bool>>({{true, true, true}}));
    EXPECT_EQ(list->SelectedCategoryType(), nitStory);
    EXPECT_EQ(list->SelectedReference(), m_budget) << "row 1 selected";

    // The docks story chosen; a newer story pushes it down a row.
    list->grdItems->setCurrentIndex(list->model()->index(1, 0));
    ASSERT_EQ(list->SelectedReference(), m_docks);
    saveStory("Breaking", 100, 0);
    list->UpdateDisplay();
    // Breaking now has row 0, Budget row 1 and the docks story row 2. The selection has to follow
    // the item's reference; keeping the row number would leave it on Budget.
    EXPECT_EQ(list->grdItems->currentIndex().row(), 2);
    EXPECT_EQ(list->SelectedReference(), m_docks);
    EXPECT_EQ(news.size(), 2) << "the new story announced";
    EXPECT_EQ(news.last(), QList<bool>({true, false, false}));
    list->UpdateDisplay();
    // With nothing new the signal stays away altogether; it is not sent with three false flags.
    EXPECT_EQ(news.size(), 2) << "nothing new";
}

TEST_P(uStoryListFillTest, EmptyResultShowsTheNoItemsPanelWithTheHeaderSelected)
{
    list->setNewsDatabase(&newsDB());
    fill("nothing like this", 2, 1, nitStory, 0);
    EXPECT_EQ(list->NumberItems(), 0);
    EXPECT_TRUE(list->picNoItems->isVisibleTo(list.get()));
    EXPECT_EQ(list->lblNoItemsDesc->text(), "There are no matching items to display.");
    // The view has no current index when the header counts as selected, and SelectedReference then
    // answers 0, which no saved item is expected to have.
    EXPECT_FALSE(list->grdItems->currentIndex().isValid());
    EXPECT_EQ(list->SelectedReference(), 0);
}

TEST_P(uStoryListFillTest, RowsReachTheViewAtTheFirstYieldAfterAWhileAndAStopKeepsTheRowsRead)
{
    setPause(2);
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    // The starting values are the opposite of what is expected below, so a yield that does not
    // come makes the test fail.
    int rowsAtFirst = -1, rowsAtSecond = -1;
    bool paintingAtFirst = true, paintingAtSecond = false;
    atFirstYield([&] {
        // Early in a fill nothing is painted: a short list is painted once,
        // whole.
        rowsAtFirst = list->model()->rowCount();
        paintingAtFirst = list->grdItems->updatesEnabled();
        EXPECT_EQ(list->hovFind->text(), "Stop");
        // Moves the test's clock and not real time, so the fill appears to have run for 20 ms
        // without the test waiting.
        m_clock->advanceMs(20);
        // The next yield, once the fill has run a while, shows what it read.
        QTimer::singleShot(0, list.get(), [&] {
            rowsAtSecond = list->model()->rowCount();
            paintingAtSecond = list->grdItems->updatesEnabled();
            // The same button reads "Stop" during a fill and "Find" otherwise, so this click ends
            // the fill and starts no search.
            QTest::mouseClick(list->hovFind, Qt::LeftButton); // Stop
        });
    });
    list->SetCategory(nitStory, 0, true);
    // A row has already been read at this point but is held back from the model. The next test
    // stops here and finds that 1 row.
    EXPECT_EQ(rowsAtFirst, 0);
    EXPECT_FALSE(paintingAtFirst);
    EXPECT_EQ(rowsAtSecond, 3);
    EXPECT_TRUE(paintingAtSecond);
    // Three of the five stories that a whole fill would list.
    EXPECT_EQ(list->NumberItems(), 3) << "the rows read before the stop stay";
    EXPECT_EQ(idleState(), "");
    EXPECT_EQ(list->hovFind->text(), "Find");
}

TEST_P(uStoryListFillTest, AStopAtTheFirstYieldKeepsTheRowReadThoughNotYetShown)
{
    setPause(2);
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    // The stop comes before a row has reached the model, so the fill must still hand over what it
    // holds on its way out and select the first row, as a whole fill does.
    atFirstYield([&] { QTest::mouseClick(list->hovFind, Qt::LeftButton); });
    list->SetCategory(nitStory, 0, true);
    EXPECT_EQ(list->NumberItems(), 1);
    EXPECT_EQ(list->SelectedReference(), m_budget);
    EXPECT_EQ(idleState(), "");
}

TEST_P(uStoryListFillTest, AnUnbindDuringAYieldEndsTheFill)
{
    setPause(2);
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    // The database goes away while SetCategory is still on the stack. Once the yield returns, the
    // fill must notice this and read no further; unlike after a stop, the list ends empty.
    atFirstYield([&] { list->setNewsDatabase(nullptr); });
    list->SetCategory(nitStory, 0, true);
    EXPECT_EQ(list->NumberItems(), 0);
    EXPECT_EQ(idleState(), "");
    EXPECT_EQ(list->NewsDatabase(), nullptr);
}

TEST_P(uStoryListFillTest, ControlDeletedDuringAYieldEndsTheFillQuietly)
{
    setPause(2);
    // A control of its own, without a parent, since it deletes itself below; the fixture's list is
    // held by its owner and would be deleted a second time.
    auto *placed = new newscore::uStoryList;
    placed->InitProperties();
    placed->setNewsDatabase(&newsDB());
    placed->comboDateRange->setCurrentIndex(2);
    QTimer::singleShot(0, placed, [&] {
        placed->deleteLater();
        // Asking for deferred deletes by type carries the deletion out at once, inside the yield.
        // With deleteLater alone it would wait for the event loop, and SetCategory might have
        // returned by then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    // A QPointer turns null when its object is destroyed, so it can be asked after SetCategory,
    // when the raw pointer may no longer be used.
    QPointer<newscore::uStoryList> watch(placed);
    placed->SetCategory(nitStory, 0, true);
    EXPECT_TRUE(watch.isNull());
}

TEST_P(uStoryListFillTest, SearchTextDuringAFillGivesExactlyOneMoreFill)
{
    setPause(2);
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    list->comboIn->setCurrentIndex(0);
    // Set up after the bind, so rows that the bind brings in are not counted.
    QSignalSpy inserted(list->model(), &QAbstractItemModel::rowsInserted);
    atFirstYield([&] {
        list->setSearchText("fire");
        list->setSearchText("fire");
        list->UpdateDisplay(); // refused: a fill runs
    });
    list->SetCategory(nitStory, 0, true);
    int fillsStarted = 0;
    // The second argument of rowsInserted is the first new row. A fill's first batch starts at row
    // 0 and later batches start further down, so counting the zeros counts the fills: one from
    // SetCategory and one for both search texts together.
    for (const QList<QVariant> &args : inserted)
        fillsStarted += args.at(1).toInt() == 0 ? 1 : 0;
    EXPECT_EQ(fillsStarted, 2);
    EXPECT_EQ(titles(), QStringList({"Fire At The Docks", "Fire In The Hills"}));
    EXPECT_EQ(idleState(), "");
}

TEST_P(uStoryListFillTest, AFailingQueryWarnsAndLeavesAnIdleList)
{
    list->setNewsDatabase(&newsDB());
    fill("", 2, 1, nitStory, 0);
    // Rows must be there first, or the empty list after the failure would prove nothing.
    ASSERT_EQ(list->NumberItems(), 5);
    // With the table renamed the query itself fails, before a row is read. That is why this list
    // ends empty, while a connection lost halfway keeps its rows.
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Stories" RENAME TO "StoriesGone")")) << db().lastError().toStdString();
    list->UpdateDisplay();
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(kStoryFailure)) << messages().last().toStdString();
    EXPECT_EQ(list->NumberItems(), 0);
    EXPECT_TRUE(list->picNoItems->isVisibleTo(list.get()));
    EXPECT_EQ(idleState(), "");
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "StoriesGone" RENAME TO "Stories")"));
}

TEST_P(uStoryListFillTest, ServerProcessEndedDuringAYieldWarnsAndKeepsTheRowsRead)
{
    if (!isServer())
        GTEST_SKIP() << "a server process belongs to PostgreSQL";
    // Enough rows that the server is still sending when its process ends.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Stories" ("GUID", "Title", "Category", "Priority", "Flags", "Created",
                                "LastModified", "Type", "Body")
                             SELECT 'g' || n, 'Filler ' || n || repeat(' padding', 40), 100, 1, 0, ?, ?, 1,
                                    repeat('body text ', 200)
                             FROM generate_series(1, 60000) AS n)",
                          {m_clock->nowUtc(), m_clock->nowUtc()}))
        << db().lastError().toStdString();
    setPause(2);
    list->setNewsDatabase(&newsDB());
    list->comboDateRange->setCurrentIndex(2);
    atFirstYield([&] {
        // Sent over the test's own connection, it ends the other sessions on this database, the
        // list's among them. The pg_backend_pid condition spares the session that runs it.
        database::Query q = db().query(R"(SELECT pg_terminate_backend(pid) FROM pg_stat_activity
                                          WHERE datname = current_database() AND pid <> pg_backend_pid())");
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        // Reads the result to its end, so that the function has run for each matching session.
        while (q.next()) {
        }
        // Gives the server process time to go before the fill asks for more rows.
        QThread::msleep(200);
    });
    list->SetCategory(nitStory, 0, true);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(kStoryFailure)) << messages().last().toStdString();
    EXPECT_GE(list->NumberItems(), 1);
    // 60000 fillers and the 5 seeded stories outside the archive make 60005, so a smaller count
    // shows that the fill was cut short.
    EXPECT_LT(list->NumberItems(), 60005);
    EXPECT_EQ(idleState(), "");
}

TEST_P(uStoryListFillTest, RefreshItemRowLeavesAKindWhoseHighestReferenceMoved)
{
    QList<QList<bool>> news;
    QObject::connect(list.get(), &newscore::uStoryList::NewContentAvailable,
                     [&](bool &stories, bool &audio, bool &bulletins) { news << QList<bool>{stories, audio, bulletins}; });
    list->setNewsDatabase(&newsDB());
    fill("", 2, 1, nitStory, 0);
    ASSERT_EQ(news.size(), 1);
    // Audio filed elsewhere, then the docks story saved here and its row refreshed.
    saveAudio("13", "Thirteen", 101);
    auto docks = newsDB().GetStory(m_docks);
    docks->setTitle("Fire at the docks spreads");
    ASSERT_TRUE(newsDB().SaveStory(docks));
    // This may update the row and what is remembered about stories, but not what is remembered
    // about audio; otherwise the next fill would take item 13 as known and not announce it.
    list->RefreshItemRow(m_docks, 2);
    EXPECT_EQ(list->model()->index(1, newscore::colTitle).data().toString(), "Fire At The Docks Spreads");
    // The next fill still announces the audio item.
    list->UpdateDisplay();
    ASSERT_EQ(news.size(), 2);
    // The stories flag is false because the docks story was saved again under its old reference.
    EXPECT_EQ(news.last(), QList<bool>({false, true, false}));
}

// Titles are cut to the title column as the list reads them; a column that
// widens or narrows afterwards (the window laid out again, a person dragging
// its border) shows them cut again from the whole title, without a refill.
TEST_P(uStoryListFillTest, TitlesFollowTheTitleColumnsWidth)
{
    const int32_t flood = saveStory("Flood warning for the river valley towns tonight", 100, 1);
    const QString whole = "Flood Warning For The River Valley Towns Tonight";
    // Shown, sized and laid out before the bind, so the title column has its narrow width when the
    // titles are first read.
    list->show();
    list->resize(300, 500);
    QCoreApplication::processEvents();
    list->setNewsDatabase(&newsDB());
    fill("", 2, 1, nitStory, 0);
    // Finds the row by reference because the title is the very text that changes, and Budget is
    // just as old, which leaves the order of the two open. The marker text tells a missing row
    // from an empty title.
    const auto cell = [&] {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex title = list->model()->index(row, newscore::colTitle);
            if (list->model()->index(row, 0).data(newscore::StoryListModel::ReferenceRole).toInt() == flood)
                return title.data().toString();
        }
        return QString("(no row)");
    };
    const QString narrow = cell();
    ASSERT_NE(narrow, "(no row)");
    EXPECT_LT(narrow.size(), whole.size()) << narrow.toStdString();
    // A cut title is a plain beginning of the whole one, with no dots added at its end.
    EXPECT_TRUE(whole.startsWith(narrow)) << narrow.toStdString();

    list->resize(1200, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(), whole);

    QHeaderView *header = list->grdItems->horizontalHeader();
    header->resizeSection(newscore::colTitle, header->sectionSize(newscore::colTitle) / 4);
    // Read without processing events: resizeSection reports the new width while it runs, so the
    // titles must already be cut again.
    const QString dragged = cell();
    EXPECT_LT(dragged.size(), whole.size()) << dragged.toStdString();
    EXPECT_TRUE(whole.startsWith(dragged)) << dragged.toStdString();
}

// Gives the TEST_P bodies above their engines; without an instantiation they would not run.
NEWSROOM_ON_BOTH_ENGINES(uStoryListFillTest);
