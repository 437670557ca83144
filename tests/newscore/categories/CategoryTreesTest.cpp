// Category tables read into trees, written back, copied and numbered: rows in
// sort-key order, bad rows and looping parents skipped, a save that fails
// leaving every row as it was, and seeding that never touches what lies
// below a seeded item.

#include "NewsDBFixture.h"

#include "newscore/EngineError.h"
#include "newscore/categories/DefaultCategories.h"
#include "newscore/categories/DirectoryFNShared.h"

#include "TestEnvironment.h"
#include "services/Interaction.h"

using directory::DirectoryTree;
using namespace newscore::DirectoryFNShared;
namespace C = newscore::schema::CategoryTables;

namespace {

// "number:description[children]" of a tree, children in their order.
QString shape(const DirectoryTree::Ptr &item)
{
    // Recurses through the children, whose positions count from 1, not 0. An item 10 with one
    // child 13 gives "10:Ten[13:Under ten]", and an item without children gets no brackets. One
    // string comparison thus checks numbers, captions, nesting and order, but not colours, sort
    // keys or icons.
    QString text = QString::number(item->ItemNumber()) + ':' + item->Description();
    QStringList children;
    for (int16_t i = 1; i <= item->ChildCount(); ++i)
        children << shape(item->Child(i));
    return children.isEmpty() ? text : text + '[' + children.join(',') + ']';
}

// Records, for each message box, whether the connection was in a transaction.
class TransactionWatch : public services::ScriptedInteraction {
public:
    explicit TransactionWatch(database::Connection &db) : m_db(db) {}
    int messageBox(const QString &prompt, int style, const QString &title) override
    {
        prompts << prompt;
        // Once true it stays true, so a single box shown inside a transaction is still seen after
        // later boxes shown outside one.
        insideTransaction = insideTransaction || m_db.inTransaction();
        return services::ScriptedInteraction::messageBox(prompt, style, title);
    }
    QStringList prompts;
    bool insideTransaction = false;

private:
    database::Connection &m_db;
};

} // namespace

// Each test runs against both database engines. Rows can be put in with plain SQL, which lets a
// test hold rows no tree could produce, such as loops and numbers beyond 16 bits.
class CategoryTreesTest : public NewsDBFixture {
protected:
    // The number is 64 bits wide and the parent a QVariant so that oversized numbers and NULL
    // parents can be written. The default back colour is a null of type int, and columns not named
    // in the statement are left to the table.
    void insert(const C::Names &table, qint64 number, const QVariant &parent, int sortKey, const QString &description,
                const QVariant &backColour = QVariant(QMetaType::fromType<int>()))
    {
        // A failed ASSERT in a helper leaves only the helper; the test that called it runs on,
        // already marked as failed.
        ASSERT_TRUE(db().exec(QStringLiteral(R"(INSERT INTO %1 ("ItemNumber", "ParentItemNumber", "SortKey", "Description", "BackColour") VALUES (?, ?, ?, ?, ?))")
                                  .arg(database::Connection::quote(table.Table)),
                              {number, parent, sortKey, description, backColour}))
            << db().lastError().toStdString();
    }

    DirectoryTree::Ptr load(const C::Names &table, const QString &name)
    {
        // The result is expected to be true even for an empty or a dropped table: in both cases
        // the caller gets a tree with just its named root.
        DirectoryTree::Ptr tree = DirectoryTree::create();
        EXPECT_TRUE(LoadDirectory(tree, &db(), name, table));
        return tree;
    }

    // A trigger refusing to write one item number.
    void refuseItem(int number)
    {
        const QString n = QString::number(number);
        // The server engine needs a function for the trigger to call, and one trigger can cover
        // both events. RETURN NEW lets every other row through unchanged.
        if (isServer()) {
            ASSERT_TRUE(db().exec("CREATE FUNCTION refuse_item() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                  "IF NEW.\"ItemNumber\" = " + n + " THEN RAISE EXCEPTION 'refused'; END IF; "
                                  "RETURN NEW; END $$"))
                << db().lastError().toStdString();
            ASSERT_TRUE(db().exec("CREATE TRIGGER \"Refuse\" BEFORE INSERT OR UPDATE ON \"StoryCategories\" "
                                  "FOR EACH ROW EXECUTE FUNCTION refuse_item()"))
                << db().lastError().toStdString();
            return;
        }
        // Here a trigger serves one event, so two are made, and the event is part of the name to
        // keep the names apart: RefuseINSERT and RefuseUPDATE.
        for (const char *event : {"INSERT", "UPDATE"})
            ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER \"Refuse%1\" BEFORE %1 ON \"StoryCategories\" "
                                                 "WHEN NEW.\"ItemNumber\" = %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                      .arg(event, n)))
                << db().lastError().toStdString();
    }
};

TEST_P(CategoryTreesTest, LoadsInSortOrderAndSkipsRowsThatCannotStandInTheTree)
{
    insert(C::StoryCategories, 0, 0, 0, "Everything", 255);
    insert(C::StoryCategories, 10, 0, 5, "Ten");
    // Twelve goes in before Eleven with the same sort key 2, yet Eleven is expected first, so
    // order of insertion must not decide a tie. Ten has sort key 5 and comes last.
    insert(C::StoryCategories, 12, 0, 2, "Twelve");
    insert(C::StoryCategories, 11, QVariant(QMetaType::fromType<int>()), 2, "Eleven"); // a NULL parent is the root
    insert(C::StoryCategories, 13, 10, 0, "Under ten");
    insert(C::StoryCategories, 20, 21, 0, "Loop A"); // a chain that loops, reachable from nowhere
    insert(C::StoryCategories, 21, 20, 0, "Loop B");
    insert(C::StoryCategories, 65536, 0, 0, "Too big"); // would read as 0 and re-read the root
    // Parent numbers need the same range check as item numbers. Cut to 16 bits, 70000 would become
    // 4464, and the 65536 in the next row would become 0 and hang that item under the root.
    insert(C::StoryCategories, 14, 70000, 0, "Bad parent");
    insert(C::StoryCategories, 15, 65536, 0, "Under too big");

    const DirectoryTree::Ptr tree = load(C::StoryCategories, "Story Categories");
    EXPECT_EQ(shape(tree), "0:Everything[11:Eleven,12:Twelve,10:Ten[13:Under ten]]");
    EXPECT_EQ(tree->BackColour(), 255);
    EXPECT_EQ(tree->FindItem(11)->BackColour(), int32_t(0x80000005)); // NULL: the window background
    EXPECT_EQ(tree->FindItem(11)->ForeColour(), int32_t(0x80000008));
    EXPECT_EQ(tree->FindItem(11)->ParentItemNumber(), 0);

    // Loading below one item reads its own row first.
    DirectoryTree::Ptr ten = DirectoryTree::create(10);
    EXPECT_TRUE(LoadDirectoryItems(ten, &db(), "Story Categories", C::StoryCategories));
    EXPECT_EQ(shape(ten), "10:Ten[13:Under ten]");
    // An item without a row of its own is a failure, unlike the root, which may be missing from
    // the table.
    EXPECT_FALSE(LoadDirectoryItems(DirectoryTree::create(99), &db(), "Story Categories", C::StoryCategories));
}

TEST_P(CategoryTreesTest, EmptyTableMissingConnectionAndMissingTable)
{
    // With no row for the root, its caption is made from the name passed in: "Destinations"
    // becomes "All Destinations".
    EXPECT_EQ(shape(load(C::Destinations, "Destinations")), "0:All Destinations");

    EXPECT_FALSE(LoadDirectory(DirectoryTree::create(), nullptr, "Destinations", C::Destinations));
    EXPECT_FALSE(LoadDirectory(nullptr, &db(), "Destinations", C::Destinations));

    // A table that cannot be read leaves the named root.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "Destinations")"));
    EXPECT_EQ(shape(load(C::Destinations, "Destinations")), "0:All Destinations");
}

TEST_P(CategoryTreesTest, NextFreeItemNumber)
{
    loadTrees();
    const DirectoryTree::Ptr stories = newsDB().StoryCategories();
    // Under 100 the children 101 to 103 exist, so 104 is next. 101 has no children, but 102 and
    // 103 are taken elsewhere in the tree, which leads to 104 again. Under the root the highest
    // child is 900, giving 901. 5000 isn't in the tree at all and gets 901 too.
    const struct {
        int16_t parent, expected;
    } cases[] = {{100, 104}, {200, 211}, {101, 104}, {0, 901}, {400, 402}, {5000, 901}};
    for (const auto &c : cases)
        EXPECT_EQ(NextFreeItemNumber(stories, c.parent), c.expected) << "under " << c.parent;

    // In an empty tree numbering starts at 1, even for a parent that doesn't exist.
    EXPECT_EQ(NextFreeItemNumber(DirectoryTree::create(), 7), 1);
    const DirectoryTree::Ptr full = DirectoryTree::create();
    // 32767 is the largest 16-bit item number, so one more would wrap to a negative number. The
    // call has to throw instead, for the root and for the unknown parent 5 alike, although lower
    // numbers are free.
    full->AddChild(DirectoryTree::create(32767, "Last"));
    EXPECT_THROW(NextFreeItemNumber(full, 0), newscore::EngineError);
    EXPECT_THROW(NextFreeItemNumber(full, 5), newscore::EngineError);

    // The list has to be in ascending order. The cases are a hit, a gap between two entries, a
    // number past the end and an empty list.
    EXPECT_TRUE(NumberInSortedList({1, 3, 5}, 3));
    EXPECT_FALSE(NumberInSortedList({1, 3, 5}, 4));
    EXPECT_FALSE(NumberInSortedList({1, 3, 5}, 6));
    EXPECT_FALSE(NumberInSortedList({}, 0));
}

TEST_P(CategoryTreesTest, CopySavedBackKeepsRowsAddsTheRootAndRemovesTheUnreachable)
{
    loadTrees();
    // 30 and 31 name each other as parent, so loading never reaches them. They exist as rows but
    // are in no tree, and therefore not in the copy either.
    insert(C::StoryCategories, 30, 31, 0, "Lost A");
    insert(C::StoryCategories, 31, 30, 0, "Lost B");
    QStringList before = treeRows(C::StoryCategories);

    const DirectoryTree::Ptr copy = CopyDirectory(newsDB().StoryCategories());
    EXPECT_EQ(shape(copy), shape(newsDB().StoryCategories()));
    // Equal shape but different objects: the copy is deep, so editing it can't change the tree
    // that newsDB holds.
    EXPECT_NE(copy->FindItem(201), newsDB().StoryCategories()->FindItem(201));
    EXPECT_EQ(CopyDirectory(nullptr), nullptr);

    ASSERT_TRUE(SaveDirectory(&db(), C::StoryCategories, 0, copy, false, true));
    QStringList after = treeRows(C::StoryCategories);
    ASSERT_FALSE(after.isEmpty());
    // Seeding writes no row for the root, so this save adds it. Taking it off the list leaves rows
    // that can be compared directly with those from before.
    EXPECT_EQ(after.takeFirst(), "0|0|0|All Story Categories|0|-2147483640|0|0|Page");
    // The bar after the number keeps the prefix from also matching longer numbers, such as 300.
    before.removeIf([](const QString &row) { return row.startsWith("30|") || row.startsWith("31|"); });
    EXPECT_EQ(after, before);

    // A tree without the wire feeds: their rows go, and everything below them.
    const DirectoryTree::Ptr local = DirectoryTree::create(0, "All Story Categories");
    local->AddChild(CopyDirectory(copy->FindItem(100)));
    ASSERT_TRUE(SaveDirectory(&db(), C::StoryCategories, 0, local, false, true));
    // Just the root, 100 and its three children are left. 200, 400, 500 and 900 were not in the
    // saved tree, so their rows are gone along with all rows below them.
    EXPECT_EQ(column(R"(SELECT "ItemNumber" FROM "StoryCategories" ORDER BY "ItemNumber")"),
              QStringList({"0", "100", "101", "102", "103"}));
}

TEST_P(CategoryTreesTest, MovedItemsAndASaveThatSkipsTheItemRow)
{
    loadTrees();
    // 203 moves under 100 with a new sort key; the priorities are saved without a root row.
    const DirectoryTree::Ptr copy = CopyDirectory(newsDB().StoryCategories());
    DirectoryTree::Ptr city = CopyDirectory(copy->FindItem(203));
    // The move is described in the item itself, by parent number and sort key. -1 sorts ahead of
    // the 0 its new siblings have, which is why City is expected first under 100.
    city->setParentItemNumber(100);
    city->setSortKey(-1);
    copy->FindItem(100)->AddChild(city);
    const DirectoryTree::Ptr wires = DirectoryTree::create(200, "WireFeeds");
    // Rebuilds the branch of 200 without 203, so that the moved item is in one of the two saved
    // trees only.
    for (int16_t i = 1; i <= copy->FindItem(200)->ChildCount(); ++i)
        if (copy->FindItem(200)->Child(i)->ItemNumber() != 203)
            wires->AddChild(copy->FindItem(200)->Child(i));
    ASSERT_TRUE(SaveDirectory(&db(), C::StoryCategories, 200, wires, false, false));
    ASSERT_TRUE(SaveDirectory(&db(), C::StoryCategories, 100, copy->FindItem(100), false, false));
    const DirectoryTree::Ptr reloaded = load(C::StoryCategories, "Story Categories");
    EXPECT_EQ(shape(reloaded->FindItem(100)), "100:Local Stories[203:City,101:Local Stories 1,102:Local Stories 2,103:Local Stories 3]");
    // The wire feeds run from 201 to 210; without 203 nine of the ten remain.
    EXPECT_EQ(reloaded->FindItem(200)->ChildCount(), 9);

    const DirectoryTree::Ptr priorities = CopyDirectory(newsDB().StoryPriorities());
    // Item takes a position, here the second, which is "Important" in the default priorities.
    priorities->Item(2)->setDescription("Urgent");
    ASSERT_TRUE(SaveDirectory(&db(), C::StoryPriorities, 0, priorities, true, false));
    // Three descriptions and no root caption show that passing true for the fifth argument kept
    // the root row from being written.
    EXPECT_EQ(column(R"(SELECT "Description" FROM "StoryPriorities" ORDER BY "ItemNumber")"),
              QStringList({"Normal", "Urgent", "Flash"}));
}

TEST_P(CategoryTreesTest, SaveFailingHalfWayLeavesEveryRowAndReportsAfterTheRollback)
{
    loadTrees();
    const QStringList before = treeRows(C::StoryCategories);
    // Has to follow loadTrees, because seeding writes item 205 itself and would be refused.
    refuseItem(205);
    auto watch = std::make_shared<TransactionWatch>(db());
    auto previous = services::installInteraction(watch);

    const DirectoryTree::Ptr copy = CopyDirectory(newsDB().StoryCategories());
    // Every item is altered so that any row written before 205 is refused would show up in the
    // comparison with the rows from before. 205 then gets a caption of its own, which the message
    // is expected to name.
    for (int16_t n : copy->ItemNumbers())
        copy->FindItem(n)->setDescription("Changed");
    copy->FindItem(205)->setDescription("Entertainment");
    EXPECT_FALSE(SaveDirectory(&db(), C::StoryCategories, 0, copy, false, true));
    // The earlier interaction is put back before the checks, so an ASSERT that leaves the test
    // early can't leave the watch installed for later tests.
    services::installInteraction(previous);

    EXPECT_EQ(treeRows(C::StoryCategories), before);
    EXPECT_FALSE(db().inTransaction());
    ASSERT_EQ(watch->prompts.size(), 1);
    // The odd capitals are part of the text the program shows and have to match exactly.
    EXPECT_TRUE(watch->prompts[0].startsWith("There was a problem saving CAtegory Entertainment to the database"))
        << watch->prompts[0].toStdString();
    // A message box waits for a person. Shown before the rollback, it would hold the transaction
    // and its locks open until somebody answered.
    EXPECT_FALSE(watch->insideTransaction);

    // Seeding into the refusing row fails the same way, with nothing written.
    testsupport::freshAnswerer();
    EXPECT_FALSE(newscore::WriteDefaults(&db(), C::StoryCategories, newscore::DefaultStoryCategories()));
    EXPECT_EQ(treeRows(C::StoryCategories), before);
}

TEST_P(CategoryTreesTest, OpeningFailuresAreRaisedAfterTheRollback)
{
    ASSERT_TRUE(db().exec(R"(DROP TABLE "AudioCategories")"));
    const DirectoryTree::Ptr item = DirectoryTree::create(5, "Five");
    // With the item's own row included, a missing table raises an error instead of returning
    // false. The next line checks that no transaction is left open by it.
    EXPECT_THROW(SaveDirectory(&db(), C::AudioCategories, 5, item, false, false), newscore::EngineError);
    EXPECT_FALSE(db().inTransaction());
    // Leaving the item's row alone, the same save only fails.
    EXPECT_FALSE(SaveDirectory(&db(), C::AudioCategories, 5, item, true, false));

    // The category trees raise it when the defaults cannot be written; the
    // story categories, done before, are complete.
    EXPECT_THROW(newsDB().UpdateCategoryTree(), newscore::EngineError);
    // 19 is the full set of default story categories, so their seeding was committed on its own
    // and isn't undone by the failure in the audio table.
    EXPECT_EQ(treeRows(C::StoryCategories).size(), 19);

    std::shared_ptr<database::Connection> closed = openAnother();
    ASSERT_TRUE(closed);
    closed->close();
    // A closed connection and a null tree are plain failures: the call returns false and doesn't
    // throw.
    EXPECT_FALSE(SaveDirectory(closed.get(), C::StoryCategories, 0, item, false, false));
    EXPECT_FALSE(SaveDirectory(&db(), C::StoryCategories, 0, nullptr, false, false));
}

TEST_P(CategoryTreesTest, SeedingKeepsWhatLiesBelowASeededItem)
{
    // An older database's own archive, with a category below it.
    insert(C::StoryCategories, 900, 0, 0, "My Archive");
    insert(C::StoryCategories, 901, 900, 0, "Old Scripts");
    // dscArchive is number 900, so the existing row is overwritten with the default caption,
    // colours and icon. Row 901 keeps its parent and its NULL columns.
    ASSERT_TRUE(newscore::AddDefaultCategory(&db(), C::StoryCategories, newscore::dscArchive, 0, "Story Archive", 0,
                                             0xFFFFFF, int32_t(0x80000008), 0, "Filing"));
    EXPECT_EQ(treeRows(C::StoryCategories),
              QStringList({"900|0|0|Story Archive|16777215|-2147483640|0|0|Filing", "901|900|0|Old Scripts|<null>|<null>|<null>|<null>|<null>"}));

    // A table with a reachable category gets no defaults; an empty one does.
    loadTrees();
    EXPECT_EQ(shape(newsDB().StoryCategories()), "0:All Story Categories[900:Story Archive[901:Old Scripts]]");
    // Whether to seed is decided table by table: the audio table was empty and gets its nine
    // defaults although the story table got none.
    EXPECT_EQ(newsDB().AudioCategories()->ItemNumbers().size(), 9);
}

// The TEST_P cases above are only patterns; this is what makes them run, once for each engine.
NEWSROOM_ON_BOTH_ENGINES(CategoryTreesTest);
