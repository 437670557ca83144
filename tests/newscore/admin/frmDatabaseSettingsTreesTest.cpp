// The four trees of the database settings dialog over working copies of the
// fixture's categories: fill, button states, adding with its numbering and
// inheritance, details, and deleting with its refusals and in-use counts on
// both engines.

#include "DatabaseSettingsFixture.h"

#include "newscore/settings/cNewsDBSettings.h"

#include "database/Connection.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

namespace {

// The literal 0x80000005 is too large for a signed 32-bit int, so it has an unsigned type; the
// cast keeps the bits and gives -2147483643, the signed form in which BackColour() and
// ForeColour() are compared below.
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008);

} // namespace

// Helpers work on two sides that must not be mixed up. addDeeperEntries goes through the working
// copies behind the dialog, while insert, storiesIn and feedsIn write rows through db(), which is
// where the in-use counts of a delete come from.
class frmDatabaseSettingsTreesTest : public DatabaseSettingsFixture {
protected:
    // A bulletin sub-category and two destinations, one beneath the other.
    void addDeeperEntries()
    {
        // The arguments after the tree are the parent's number and then the new entry's own, so
        // Morning becomes bulletin category 2 beneath 1.
        addToCopy(Kind::BulletinCategories, 1, 2, QStringLiteral("Morning"));
        addToCopy(Kind::Destinations, 0, 1, QStringLiteral("Web"));
        // Front page is added after Web because it hangs beneath it: parent 1, own number 2.
        addToCopy(Kind::Destinations, 1, 2, QStringLiteral("Front page"));
    }
    // An ASSERT inside a helper returns from the helper only, so after a failed statement the
    // calling test carries on and its later checks may fail as well. The first failure, with the
    // engine's error text, is the one to read.
    void insert(const QString &sql, const QVariantList &values)
    {
        ASSERT_TRUE(db().exec(sql, values)) << db().lastError().toStdString();
    }
    // The GUIDs are built from the category and a counter: storiesIn(300, 3) writes g-300-0 to
    // g-300-2. A second call for the same category on the same database would start at 0 again and
    // repeat them.
    void storiesIn(int16_t category, int count)
    {
        for (int i = 0; i < count; ++i)
            insert(R"(INSERT INTO "Stories" ("GUID", "Title", "Category") VALUES (?, ?, ?))",
                   {QStringLiteral("g-%1-%2").arg(category).arg(i), QStringLiteral("Story"), int(category)});
    }
    // Feed type 2 is counted as RSS and 1 as Twitter, as the messages expected by the delete test
    // show. The type is part of the source text, so feeds of both types in one category stay
    // distinct: source-102-2-0 beside source-102-1-0 and source-102-1-1.
    void feedsIn(int16_t category, int feedType, int count)
    {
        for (int i = 0; i < count; ++i)
            insert(R"(INSERT INTO "TwitterRSSFeeds" ("FeedType", "Source", "Category") VALUES (?, ?, ?))",
                   {feedType, QStringLiteral("source-%1-%2-%3").arg(category).arg(feedType).arg(i), int(category)});
    }
};

TEST_P(frmDatabaseSettingsTreesTest, FillShowsEveryEntryUnderItsKeyWithItsIconOrSwatch)
{
    const auto texts = [this](Kind kind, int16_t number) {
        QTreeWidgetItem *node = dialog->NodeOf(kind, number);
        return node ? node->text(0) : QStringLiteral("<none>");
    };
    EXPECT_EQ(nodeCount(Kind::StoryCategories), 20); // the root and the 19 default categories
    EXPECT_EQ(texts(Kind::StoryCategories, 201), "Bulletin");
    EXPECT_EQ(texts(Kind::AudioCategories, 106), "Weekend");
    EXPECT_EQ(texts(Kind::BulletinCategories, 1), "Local Bulletins");
    // The count includes the root, so 1 means that the fixture starts without any destination.
    EXPECT_EQ(nodeCount(Kind::Destinations), 1);
    EXPECT_EQ(dialog->NodeOf(Kind::StoryCategories, 101)->parent(), dialog->NodeOf(Kind::StoryCategories, 100));
    // Only a node with children has to be expanded; a childless 210 passes through the second half
    // of the condition.
    EXPECT_TRUE(dialog->NodeOf(Kind::StoryCategories, 210)->isExpanded() ||
                dialog->NodeOf(Kind::StoryCategories, 210)->childCount() == 0);
    // An entry with an icon shows it; one without shows its swatch.
    EXPECT_TRUE(dialog->imgSmall.Contains(QStringLiteral("scat101")));
    // Icon keys join a prefix for the tree to the entry's number. The root takes part as number 0,
    // hence acat0.
    EXPECT_TRUE(dialog->imgSmall.Contains(QStringLiteral("acat0")));
    EXPECT_FALSE(dialog->NodeOf(Kind::StoryCategories, 500)->icon(0).isNull());
    // The working copies are copies: the engine's trees stay as they were.
    EXPECT_NE(copy(Kind::StoryCategories), newsDB().StoryCategories());
    // Two different root pointers could still share the entries below them. Changing 101 in the
    // copy and reading it from the engine's tree shows that the entries are separate too.
    copy(Kind::StoryCategories)->FindItem(101)->setDescription(QStringLiteral("Changed"));
    EXPECT_EQ(newsDB().StoryCategories()->FindItem(101)->Description(), "Local Stories 1");
}

// Details needs a node, and Delete needs one that is not fixed. Add depends on the tree: story and
// audio categories refuse new entries directly beneath the root, while bulletin categories and
// destinations accept them there.
TEST_P(frmDatabaseSettingsTreesTest, ButtonStatesFollowTheSelectedNode)
{
    addDeeperEntries();
    struct Row {
        Kind kind;
        int16_t node; // -1: no node, after the root was selected
        bool details, remove, add;
    };
    // In the story and audio trees, entries such as 100 and 200 are a fixed top level: they can be
    // added to but not removed, and the root offers neither. Bulletin categories and destinations
    // have no such level, so their entry 1 can be removed. Details and Delete go off without a
    // node, but Add does not follow them: it is off in the first two trees and on in the other
    // two.
    const std::vector<Row> table{
        {Kind::StoryCategories, 0, true, false, false},   {Kind::StoryCategories, 100, true, false, true},
        {Kind::StoryCategories, 101, true, true, true},   {Kind::StoryCategories, -1, false, false, false},
        {Kind::AudioCategories, 0, true, false, false},   {Kind::AudioCategories, 200, true, false, true},
        {Kind::AudioCategories, 101, true, true, true},   {Kind::AudioCategories, -1, false, false, false},
        {Kind::BulletinCategories, 0, true, false, true}, {Kind::BulletinCategories, 1, true, true, true},
        {Kind::BulletinCategories, 2, true, true, true},  {Kind::BulletinCategories, -1, false, false, true},
        {Kind::Destinations, 0, true, false, true},       {Kind::Destinations, 1, true, true, true},
        {Kind::Destinations, 2, true, true, true},        {Kind::Destinations, -1, false, false, true},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(testing::Message() << "tree " << int(row.kind) << " node " << row.node);
        // Without this step the result would hang on the row before. Story node 101 leaves Add
        // enabled, and the -1 row after it expects Add to be disabled, which is the root's state
        // in that tree.
        if (row.node < 0)
            select(row.kind, 0); // Add keeps the state the root gave it
        select(row.kind, row.node);
        EXPECT_EQ(dialog->DetailsButton(row.kind)->isEnabled(), row.details);
        EXPECT_EQ(dialog->DeleteButton(row.kind)->isEnabled(), row.remove);
        EXPECT_EQ(dialog->AddButton(row.kind)->isEnabled(), row.add);
    }
    // After a fill the root is selected.
    refill(Kind::AudioCategories);
    EXPECT_EQ(selectedNumber(Kind::AudioCategories), 0);
}

// The mouse steps build on each other: a right press selects, a press on blank space clears, and
// only then is the double click tried, so it cannot profit from an earlier selection.
TEST_P(frmDatabaseSettingsTreesTest, AMousePressSelectsTheNodeUnderThePointerOrNone)
{
    QTreeWidget *tree = dialog->Tree(Kind::StoryCategories);
    // The size is there for the press near the bottom edge further down, which needs blank space
    // beneath the last row.
    dialog->resize(900, 700);
    dialog->show();
    // Row positions are meaningful only once the window is laid out, so the rectangle of node 101
    // is read after the window is exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QRect row = tree->visualItemRect(dialog->NodeOf(Kind::StoryCategories, 101));
    // The rectangle is in viewport coordinates, so the events go to the viewport and not to the
    // tree widget itself. The right button is used here to show that selecting is not tied to the
    // left one.
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, row.center());
    EXPECT_EQ(selectedNumber(Kind::StoryCategories), 101);
    EXPECT_TRUE(dialog->DeleteButton(Kind::StoryCategories)->isEnabled());
    // This point lies 5 pixels in and 3 above the lower edge, below the rows, so no node is under
    // the pointer.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, QPoint(5, tree->viewport()->height() - 3));
    EXPECT_EQ(selectedNumber(Kind::StoryCategories), -1);
    EXPECT_FALSE(dialog->DetailsButton(Kind::StoryCategories)->isEnabled());

    bool shown = false;
    // The callback has to be in place before the double click, because the details dialog opens
    // while that event is being handled. Cancel closes it again, so sendEvent can return and shown
    // can be read straight after.
    testwindows::whenShown<Details>([&shown](Details *d) {
        shown = true;
        EXPECT_EQ(d->txtName->text(), "Local Stories 1");
        d->cmdCancel->click();
    });
    // A double click comes after the press that selected the node.
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, row.center());
    // The event is built by hand with its position in the viewport and on the screen. sendEvent
    // delivers it directly, without the event queue, so it has been handled in full when the call
    // returns.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(row.center()),
                            tree->viewport()->mapToGlobal(QPointF(row.center())), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &doubleClick);
    EXPECT_TRUE(shown);
    dialog->hide();
}

// The number tried first is one above the highest number anywhere beneath the parent, or one above
// the parent's own when nothing is there. From that point, numbers already taken elsewhere in the
// same tree are skipped. The steps share one working copy, so each expected number depends on the
// additions before it.
TEST_P(frmDatabaseSettingsTreesTest, AddNumbersANewEntryAfterWhatLiesBeneathItsParent)
{
    // Story category 100 emptied: its first sub-category gets 101.
    for (int16_t n : {101, 102, 103})
        removeFromCopy(Kind::StoryCategories, 100, n);
    // addUnder hands back the new entry's number here; when the details are cancelled it gives the
    // parent's number, as the cancel test shows. With nothing left beneath 100 the result is 100 +
    // 1.
    EXPECT_EQ(addUnder(Kind::StoryCategories, 100), 101);
    Tree::Ptr added = copy(Kind::StoryCategories)->FindItem(101);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ParentItemNumber(), 100);
    EXPECT_EQ(added->Description(), "New Category");
    EXPECT_EQ(dialog->NodeOf(Kind::StoryCategories, 101)->parent(), dialog->NodeOf(Kind::StoryCategories, 100));

    // With 101 and 105 beneath 100, the next one gets 106.
    addToCopy(Kind::StoryCategories, 101, 105, QStringLiteral("Deeper"));
    // Entry 105 sits beneath 101, not directly beneath 100, yet it still raises the result to 106.
    // The whole branch is searched, not only the direct children.
    EXPECT_EQ(addUnder(Kind::StoryCategories, 100), 106);

    // A candidate used elsewhere in the directory is passed over.
    addToCopy(Kind::StoryCategories, 200, 107, QStringLiteral("Elsewhere"));
    // The step before added 106, so 107 is tried first. It now belongs to category 200, and a
    // number may occur only once in a tree, so the new entry becomes 108.
    EXPECT_EQ(addUnder(Kind::StoryCategories, 100), 108);

    // The root of an empty bulletin directory gives 1.
    removeFromCopy(Kind::BulletinCategories, 0, 1);
    // The same rule applied to the root: nothing lies beneath it, so the number is 0 + 1.
    EXPECT_EQ(addUnder(Kind::BulletinCategories, 0), 1);
    EXPECT_EQ(copy(Kind::BulletinCategories)->ChildCount(), 1);

    // Nothing reached the database or the engine's trees.
    EXPECT_EQ(newsDB().StoryCategories()->FindItem(106), nullptr);
    // The entries added above kept the name they were given, so this one text, searched for in all
    // rows joined together, would reveal any of them in the table.
    EXPECT_FALSE(treeRows(newscore::schema::CategoryTables::StoryCategories).join(' ').contains("New Category"));
}

// The values are set on the parent in the working copy before Add is used. A story category takes
// over both colours, the icon and the kill hours. An audio category takes the hours, but has the
// window colours and no icon.
TEST_P(frmDatabaseSettingsTreesTest, ANewEntryTakesWhatItsTreeTakesFromItsParent)
{
    Tree::Ptr local = copy(Kind::StoryCategories)->FindItem(100);
    local->setIconReference(QStringLiteral("Page"));
    local->setForeColour(0x0000FF);
    local->setKillHours(36);
    const int32_t localColour = local->BackColour();
    // The callback looks at the dialog before it is confirmed, so the inherited values must
    // already be in place when the details open, not filled in on OK.
    const int16_t story = addUnder(Kind::StoryCategories, 100, [localColour](Details *d) {
        EXPECT_EQ(d->txtName->text(), "New Category");
        EXPECT_EQ(d->SwatchColour(), localColour);
        EXPECT_TRUE(d->chkKill->isChecked());
    });
    Tree::Ptr s = copy(Kind::StoryCategories)->FindItem(story);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->BackColour(), local->BackColour());
    EXPECT_EQ(s->ForeColour(), 0x0000FF);
    EXPECT_EQ(s->IconReference(), "Page");
    EXPECT_EQ(s->KillHours(), 36);
    // Stored colours keep red in the lowest byte, so 0x0000FF is red and must reach the tree as
    // QColor(255, 0, 0), not as blue.
    EXPECT_EQ(dialog->NodeOf(Kind::StoryCategories, story)->foreground(0).color(), QColor(255, 0, 0));

    Tree::Ptr audioParent = copy(Kind::AudioCategories)->FindItem(100);
    audioParent->setKillHours(72);
    const int16_t audio = addUnder(Kind::AudioCategories, 100);
    Tree::Ptr a = copy(Kind::AudioCategories)->FindItem(audio);
    ASSERT_TRUE(a);
    // The default audio categories go up to 106 in this branch, which makes 107 the next number.
    EXPECT_EQ(audio, 107);
    EXPECT_EQ(a->BackColour(), kWindowBackground);
    EXPECT_EQ(a->ForeColour(), kWindowText);
    EXPECT_EQ(a->IconReference(), "");
    EXPECT_EQ(a->KillHours(), 72);
    EXPECT_EQ(a->UserLong(), 1);

    const int16_t destination = addUnder(Kind::Destinations, 0, [](Details *d) {
        EXPECT_EQ(d->txtName->text(), "New Destination");
        // isVisibleTo asks whether the panel would show along with its dialog, so the answer does
        // not depend on the state of the window on screen.
        EXPECT_TRUE(d->picDestinationOptions->isVisibleTo(d));
        // The click is made while the dialog is open, and it reaches the new entry as UserLong 1.
        d->chkDestinationDefault->click();
    });
    ASSERT_TRUE(copy(Kind::Destinations)->FindItem(destination));
    EXPECT_EQ(copy(Kind::Destinations)->FindItem(destination)->UserLong(), 1);
}

TEST_P(frmDatabaseSettingsTreesTest, WithNoFreeNumberLeftAddSaysSoAndAddsNothing)
{
    // 32767 is the largest value of int16_t, the type of an entry number. The next candidate,
    // 32768, does not fit, so Add must stop there and not wrap round to a negative number.
    addToCopy(Kind::StoryCategories, 100, 32767, QStringLiteral("Last"));
    const int before = nodeCount(Kind::StoryCategories);
    bool shown = false;
    // The callback is not expected to run. If the details did open, it would record that and close
    // them, so the test would fail instead of hanging.
    testwindows::whenShown<Details>([&shown](Details *d) {
        shown = true;
        d->cmdCancel->click();
    });
    select(Kind::StoryCategories, 100);
    dialog->AddClick(Kind::StoryCategories);
    // Events are processed for a moment before shown is read, so a dialog that opens late is
    // noticed too.
    QTest::qWait(50);
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith("There was a problem finding a free number for the new entry"))
        << messages().first().toStdString();
    EXPECT_EQ(nodeCount(Kind::StoryCategories), before);
}

TEST_P(frmDatabaseSettingsTreesTest, CancellingTheDetailsAfterAddLeavesTreeAndNumbersAsTheyWere)
{
    const int before = nodeCount(Kind::StoryCategories);
    // The empty braces mean no callback and false means Cancel. The result is the parent's number,
    // 100, and not that of a new entry.
    EXPECT_EQ(addUnder(Kind::StoryCategories, 100, {}, false), 100);
    EXPECT_EQ(nodeCount(Kind::StoryCategories), before);
    EXPECT_EQ(copy(Kind::StoryCategories)->FindItem(104), nullptr);
    // 101 to 103 are the defaults beneath 100, so the cancelled attempt was for 104. Getting 104
    // again shows that a cancelled Add uses up no number.
    EXPECT_EQ(addUnder(Kind::StoryCategories, 100), 104);
    EXPECT_EQ(nodeCount(Kind::StoryCategories), before + 1);
}

// The root is edited like any other entry, although it is the working copy's own top object with
// number 0. After OK the new name must be in the copy and on the node, with the same node still
// selected.
TEST_P(frmDatabaseSettingsTreesTest, DetailsEditTheEntryInPlaceAndTheRootIsEntryZero)
{
    select(Kind::StoryCategories, 0);
    testwindows::whenShown<Details>([](Details *d) {
        EXPECT_EQ(d->txtName->text(), "All Story Categories");
        d->txtName->setText(QStringLiteral("Everything"));
        d->cmdOK->click();
    });
    dialog->DetailsClick(Kind::StoryCategories);
    EXPECT_EQ(copy(Kind::StoryCategories)->ItemNumber(), 0);
    EXPECT_EQ(copy(Kind::StoryCategories)->Description(), "Everything");
    EXPECT_EQ(dialog->NodeOf(Kind::StoryCategories, 0)->text(0), "Everything");
    EXPECT_EQ(selectedNumber(Kind::StoryCategories), 0);

    select(Kind::AudioCategories, 102);
    testwindows::whenShown<Details>([](Details *d) {
        d->txtName->setText(QStringLiteral("Preparation Desk"));
        d->cmdOK->click();
    });
    dialog->DetailsClick(Kind::AudioCategories);
    EXPECT_EQ(dialog->NodeOf(Kind::AudioCategories, 102)->text(0), "Preparation Desk");
    EXPECT_EQ(selectedNumber(Kind::AudioCategories), 102);
    // The edit stays in the working copy: the engine's entry 102 keeps its old name.
    EXPECT_EQ(newsDB().AudioCategories()->FindItem(102)->Description(), "Preparation");
}

// The rows run in order on one dialog and one database, and nothing is undone between them. Rows
// inserted for one case, and entries deleted by it, are still in effect for those that follow, so
// the order of the table matters.
TEST_P(frmDatabaseSettingsTreesTest, DeleteRefusesWhatIsFixedOrInUseAndRemovesTheRest)
{
    addDeeperEntries();
    const QString cannot = QStringLiteral(" in that Category, so it cannot be deleted.");
    struct Row {
        const char *name;
        Kind kind;
        int16_t number;
        // An empty function means that the case needs no rows of its own.
        std::function<void()> prepare;
        QVariantList answers;
        QStringList messages;
        bool deleted;
    };
    // Two groups depend on their order. Bulletin category 1 is tried while 2 is still beneath it.
    // Destination 2 goes before destination 1, so deleting 1 takes away exactly one node. The Yes
    // case inserts nothing, because it finds the three stories left by the No case.
    const std::vector<Row> table{
        {"the root", Kind::BulletinCategories, 0, {}, {}, {"You cannot remove the top Category"}, false},
        {"a top story category", Kind::StoryCategories, 100, {}, {}, {"You cannot remove the top Categories"}, false},
        {"a top audio category", Kind::AudioCategories, 900, {}, {}, {"You cannot remove the top Categories"}, false},
        {"a bulletin category with a sub-category",
         Kind::BulletinCategories,
         1,
         {},
         {},
         {"You cannot remove a Category that has Sub Categories"},
         false},
        {"a story category used by one story",
         Kind::StoryCategories,
         101,
         [this] { storiesIn(101, 1); },
         {},
         {"There are 1 stories" + cannot},
         false},
        {"an audio category in use",
         Kind::AudioCategories,
         103,
         [this] {
             insert(R"(INSERT INTO "Audio" ("HDReference", "Category") VALUES ('8001', 103), ('8002', 103))", {});
         },
         {},
         {"There are 2 audio items" + cannot},
         false},
        {"a bulletin category in use",
         Kind::BulletinCategories,
         2,
         [this] { insert(R"(INSERT INTO "Bulletins" ("Title", "Category") VALUES ('Morning', 2))", {}); },
         {},
         {"There are 1 Bulletin items" + cannot},
         false},
        {"a story category with RSS and Twitter feeds",
         Kind::StoryCategories,
         102,
         [this] {
             // One RSS feed and two Twitter feeds: with both kinds present a single message names
             // the two counts, RSS first. The two cases after this one cover each kind alone,
             // where the other is left out of the text.
             feedsIn(102, 2, 1);
             feedsIn(102, 1, 2);
         },
         {},
         {"There are 1 RSS feeds, and 2 Twitter feeds" + cannot},
         false},
        {"a story category with RSS feeds only",
         Kind::StoryCategories,
         202,
         [this] { feedsIn(202, 2, 3); },
         {},
         {"There are 3 RSS feeds" + cannot},
         false},
        {"a story category with Twitter feeds only",
         Kind::StoryCategories,
         203,
         [this] { feedsIn(203, 1, 1); },
         {},
         {"There are 1 Twitter feeds" + cannot},
         false},
        {"a story category used by nothing", Kind::StoryCategories, 204, {}, {}, {}, true},
        {"an audio category used by nothing", Kind::AudioCategories, 104, {}, {}, {}, true},
        {"a destination no story names", Kind::Destinations, 2, {}, {}, {}, true},
        {"a destination named by three stories, kept on No",
         Kind::Destinations,
         1,
         [this] {
             // The references of the new stories are not known here, so the second statement picks
             // them up through category 300, which gives three marks for destination 1.
             storiesIn(300, 3);
             insert(R"(INSERT INTO "StoryDestinations" ("StoryReference", "DestinationItemNumber", "Status")
                       SELECT "Reference", 1, 0 FROM "Stories" WHERE "Category" = 300)",
                    {});
         },
         {int(services::vbNo)},
         {"Warning: There are 3 stories marked for that Destination!\n\nAre you sure you want to delete this "
          "Destinatino?"},
         false},
        {"the same destination, deleted on Yes",
         Kind::Destinations,
         1,
         {},
         {int(services::vbYes)},
         {"Warning: There are 3 stories marked for that Destination!\n\nAre you sure you want to delete this "
          "Destinatino?"},
         true},
    };
    for (const Row &row : table) {
        SCOPED_TRACE(row.name);
        // Calling an empty std::function would throw, hence the check.
        if (row.prepare)
            row.prepare();
        // Messages and answers of the row before must be gone, since the messages are compared as
        // a whole list further down.
        answerer->clear();
        for (const QVariant &answer : row.answers)
            answerer->answer(answer);
        select(row.kind, row.number);
        const int before = nodeCount(row.kind);
        dialog->DeleteClick(row.kind);
        EXPECT_EQ(messages(), row.messages);
        // The working copy and the tree widget are checked separately, so an entry removed from
        // only one of them is caught.
        EXPECT_EQ(copy(row.kind)->FindItem(row.number) == nullptr, row.deleted);
        EXPECT_EQ(dialog->NodeOf(row.kind, row.number) == nullptr, row.deleted);
        EXPECT_EQ(nodeCount(row.kind), row.deleted ? before - 1 : before);
    }
    // The engine's trees and the tables keep everything.
    EXPECT_TRUE(newsDB().StoryCategories()->FindItem(204));
    EXPECT_TRUE(treeRows(newscore::schema::CategoryTables::StoryCategories).join(' ').contains("|Sport|"));
}

// Category 204 is used by nothing and the test above deletes it without a message, so the refusal
// here can come only from the failed count. A count that fails must not pass for a count of zero.
TEST_P(frmDatabaseSettingsTreesTest, ACountThatFailsIsReportedAndRefusesTheDelete)
{
    ASSERT_TRUE(db().exec(R"(DROP TABLE "TwitterRSSFeeds")")) << db().lastError().toStdString();
    select(Kind::StoryCategories, 204);
    dialog->DeleteClick(Kind::StoryCategories);
    ASSERT_EQ(messages().size(), 1);
    // Only the start of the text is compared, because the error's description that follows depends
    // on the database engine.
    EXPECT_TRUE(messages().first().startsWith(
        "There was a problem checking whether the entry is in use and the error's description was reported as"))
        << messages().first().toStdString();
    EXPECT_TRUE(copy(Kind::StoryCategories)->FindItem(204));
    EXPECT_TRUE(dialog->NodeOf(Kind::StoryCategories, 204));
}

// A TEST_P body runs only for the parameters its suite is instantiated with, so a new suite of
// this kind needs such a line as well.
NEWSROOM_ON_BOTH_ENGINES(frmDatabaseSettingsTreesTest);

// This is a plain TEST under its own suite name, since GoogleTest does not allow one suite to mix
// fixture classes, and these checks need no database.
TEST(frmDatabaseSettingsWithoutDatabase, NoSettingsObjectOrNewsDatabaseShowsNothing)
{
    newscore::admin::frmDatabaseSettings dialog;
    EXPECT_FALSE(dialog.DisplaySettings(nullptr));
    newscore::cNewsDBSettings detached; // belongs to no news database
    EXPECT_FALSE(dialog.DisplaySettings(&detached));
    EXPECT_FALSE(dialog.isVisible());
}
