// The story list's item commands on both engines with a recording host:
// open on a row deleted elsewhere, the story lock (vetoed, twice), the
// priority (the story's own, a write refused), the find and cart commands,
// mark all as read, the bulletin lock question and a send-to location
// deleted meanwhile.

#include "StoryListTestSupport.h"

#include "newscore/controls/storylist/StoryListMenus.h"
#include "newscore/items/cSendTo.h"

#include "directory/UserRights.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

// What the host was told, and its answer to CanAlterStory.
struct RecordingHost {
    // The answer given to each CanAlterStory signal; a test sets it to false to play a host that
    // vetoes the change.
    bool allowAlter = true;
    QStringList events;
    std::shared_ptr<newscore::cSendTo> sentTo;
    // Tells a SendItem that carried no location from one that never came, since sentTo is null in
    // both cases.
    bool sendToSeen = false;
    std::shared_ptr<newscore::cNewsStory> readStory;
    bool readAll = false;

    // Connects every recorder to one list. The lambdas keep the host's address and the connections
    // have no context object, so the host must stay in place for as long as the list can emit.
    void attach(newscore::uStoryList &list)
    {
        // Builds a slot for the signals that carry just an item. The name is kept as a bare
        // pointer, so pass a string literal. A null item is recorded as reference 0.
        const auto item = [this](const char *name) {
            return [this, name](std::shared_ptr<newscore::iNewsItem> &news) {
                events << QString("%1 %2").arg(name).arg(news ? news->Reference() : 0);
            };
        };
        QObject::connect(&list, &newscore::uStoryList::OpenItem, item("OpenItem"));
        QObject::connect(&list, &newscore::uStoryList::CopyItem, item("CopyItem"));
        // The brackets make blanks around a cart number visible in the recorded text, which the
        // play and jump test relies on.
        QObject::connect(&list, &newscore::uStoryList::PlayHDRef, [this](QString cart) { events << "Play [" + cart + "]"; });
        QObject::connect(&list, &newscore::uStoryList::JumpToHDRef, [this](QString cart) { events << "Jump [" + cart + "]"; });
        QObject::connect(&list, &newscore::uStoryList::CanAlterStory, [this](int32_t reference, bool &allowed) {
            events << QString("CanAlterStory %1").arg(reference);
            allowed = allowAlter;
        });
        QObject::connect(&list, &newscore::uStoryList::SendItem,
                         [this](std::shared_ptr<newscore::iNewsItem> &news, std::shared_ptr<newscore::cSendTo> &to) {
                             events << QString("SendItem %1").arg(news ? news->Reference() : 0);
                             sentTo = to;
                             sendToSeen = true;
                         });
        QObject::connect(&list, &newscore::uStoryList::StoryReadStatusChanged,
                         [this](std::shared_ptr<newscore::cNewsStory> &story, bool read) {
                             // The flag is written as a number and a missing story as 0, so
                             // "everything was read" reads "StoryReadStatusChanged 0 1".
                             events << QString("StoryReadStatusChanged %1 %2").arg(story ? story->Reference() : 0).arg(read);
                         });
    }
};

// Gives each test a list with a recording host attached but no database bound. A test logs on
// first, saves its items and then calls bind(), so that the list loads what the test has written.
class uStoryListCommandTest : public StoryListFixture {
protected:
    void SetUp() override
    {
        StoryListFixture::SetUp();
        // Returning from the base SetUp doesn't end this one, so a skip or a fatal failure there
        // has to be checked before the list is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        list->openRuns = true;
        host.attach(*list);
    }
    newscore::StoryListMenus &menus() const { return list->menus(); }
    // Logs on a person who may edit both stories and bulletins. The person is returned for tests
    // that change read marks through the preferences.
    std::shared_ptr<directory::DirectoryUser> logOn()
    {
        auto person = user.logOn(newsDB());
        person->Rights().setEditStories(true);
        person->Rights().setEditBulletins(true);
        return person;
    }
    // Binds the database, picks the date range and only then loads the category. A failed ASSERT
    // leaves this helper only, not the calling test.
    void bind(newscore::enNewsItemType kind = nitStory, int16_t category = 0)
    {
        list->setNewsDatabase(&newsDB());
        list->comboDateRange->setCurrentIndex(2);
        ASSERT_TRUE(list->SetCategory(kind, category, true));
    }
    // Asks the model for the mark that shows an unread title, so no painting is needed.
    bool bold(int row) const { return list->model()->row(row).boldTitle; }

    RecordingHost host;
};

TEST_P(uStoryListCommandTest, OpenOnARowDeletedElsewhereRaisesNothingAndRedrawsTheReadMarks)
{
    auto person = logOn();
    const int32_t gone = saveStory("Gone", 100, 0.05);
    const int32_t kept = saveStory("Kept", 100, 0.1);
    // Saving marked them read for their writer.
    person->Preferences().MarkStoryUnread(gone);
    person->Preferences().MarkStoryUnread(kept);
    bind();
    // Row 1 is "Kept": the story saved with 0.05 stands above the one saved with 0.1.
    ASSERT_TRUE(bold(1)) << "fresh and unread";
    person->Preferences().MarkStoryRead(kept); // as a host marks it
    // The delete goes through another workstation's database object, so the row is still in this
    // list and can be selected.
    ASSERT_TRUE(otherWorkstation()->DeleteStory(gone, false, false));
    selectItem(gone);
    menus().mnuOpen->trigger();
    EXPECT_TRUE(host.events.isEmpty()) << host.events.join("; ").toStdString();
    // Marking "Kept" as read changed the preferences only. Its row losing the bold title shows
    // that the failed open refreshed the marks of other rows too.
    EXPECT_FALSE(bold(1)) << "the read marks redrawn";

    selectItem(kept);
    // The same command by keyboard on a story that still exists. The event list was empty until
    // here, so the comparison also proves that it was raised once.
    QTest::keyClick(list->grdItems, Qt::Key_Return);
    EXPECT_EQ(host.events, QStringList({QString("OpenItem %1").arg(kept)}));
}

TEST_P(uStoryListCommandTest, TheStoryLockVetoedOrToggledTwice)
{
    logOn();
    auto story = newsDB().GetNewStory();
    story->setTitle("Flags");
    story->setCategory(100);
    // 6 is binary 110, so the lowest bit, the lock, is clear. Locking gives 111, which is 7, and
    // unlocking gives 6 again, so the test also sees that the other two bits survive.
    story->setflags(6);
    ASSERT_TRUE(newsDB().SaveStory(story));
    bind();
    selectItem(story->Reference());

    host.allowAlter = false;
    menus().mnuLocked->trigger();
    // The flags are read back from the database, not from the story object held here, which the
    // command doesn't have to update.
    EXPECT_EQ(newsDB().GetStory(story->Reference())->flags(), 6) << "vetoed";
    EXPECT_TRUE(messages().isEmpty());

    host.allowAlter = true;
    menus().mnuLocked->trigger();
    EXPECT_EQ(newsDB().GetStory(story->Reference())->flags(), 7);
    selectItem(story->Reference());
    menus().mnuLocked->trigger();
    EXPECT_EQ(newsDB().GetStory(story->Reference())->flags(), 6);
    // One question for the vetoed try and one for each of the two toggles: unlocking asks the host
    // as well.
    EXPECT_EQ(host.events.count(QString("CanAlterStory %1").arg(story->Reference())), 3);
}

TEST_P(uStoryListCommandTest, TheRowMenuAndDeleteByKeyboard)
{
    logOn();
    auto open = newsDB().GetNewStory();
    open->setTitle("Keyboard");
    open->setCategory(100);
    ASSERT_TRUE(newsDB().SaveStory(open));
    auto locked = newsDB().GetNewStory();
    locked->setTitle("Kept");
    locked->setCategory(100);
    // Sets the lock bit alone, so this story differs from the first one in its title and its lock.
    locked->setflags(1);
    ASSERT_TRUE(newsDB().SaveStory(locked));
    bind();
    QStringList deleted;
    QObject::connect(list.get(), &newscore::uStoryList::DeleteItem, [&](std::shared_ptr<newscore::iNewsItem> &news) {
        deleted << QString::number(news ? news->Reference() : 0);
    });
    // The menu's position is compared with the row's place on the screen, so the list has to be
    // shown first.
    list->show();

    // Shift+F10 and the Menu key open the row's menu under the current row.
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}, std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        selectItem(open->Reference());
        QTest::keyClick(list->grdItems, key, modifiers);
        EXPECT_TRUE(menus().mnuPopupStory->isVisible()) << key;
        const QRect row = list->grdItems->visualRect(list->grdItems->currentIndex());
        // The menu's top edge must lie within two pixels of the row's bottom edge, both in screen
        // coordinates.
        EXPECT_LE(std::abs(menus().mnuPopupStory->pos().y() -
                           list->grdItems->viewport()->mapToGlobal(row.bottomLeft()).y()),
                  2);
        // Closed before the next key is tried; a menu left open from Shift+F10 would satisfy the
        // visibility check for the Menu key.
        menus().mnuPopupStory->close();
    }

    // Delete: the menu's entry with its rules: a locked story stays.
    selectItem(locked->Reference());
    QTest::keyClick(list->grdItems, Qt::Key_Delete);
    EXPECT_TRUE(deleted.isEmpty());
    selectItem(open->Reference());
    QTest::keyClick(list->grdItems, Qt::Key_Delete);
    EXPECT_EQ(deleted, QStringList{QString::number(open->Reference())});
    // The Delete key runs the menu's command without opening the menu.
    EXPECT_FALSE(menus().mnuPopupStory->isVisible());
}

TEST_P(uStoryListCommandTest, PriorityWritesTheStorysOwnAndAWriteRefusedIsReportedOnce)
{
    logOn();
    auto story = newsDB().GetNewStory();
    story->setTitle("Priority");
    story->setCategory(100);
    story->setPriority(1);
    ASSERT_TRUE(newsDB().SaveStory(story));
    bind();
    selectItem(story->Reference());
    ASSERT_TRUE(list->PrepareStoryMenu());
    // Connected after the story was first saved, so the counter sees only the saves made by the
    // menu commands.
    int saved = 0;
    QObject::connect(&newsDB(), &newscore::cNewsDB::StorySaved, [&] { ++saved; });
    // Entry 0 stands for priority 1, which the story already has. The command doesn't skip the
    // write for an unchanged value.
    menus().mnuPriority[0]->trigger();
    EXPECT_EQ(saved, 1) << "the story's own priority is still written";

    // From here on the database itself refuses a change of priority. PostgreSQL needs a function
    // for the trigger to call, while SQLite can raise the error in the trigger body. The trigger
    // comes after the first write, which had to succeed.
    if (isServer()) {
        ASSERT_TRUE(db().exec("CREATE FUNCTION refuse_priority() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "RAISE EXCEPTION 'refused'; END $$"))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().exec(R"(CREATE TRIGGER "Refuse" BEFORE UPDATE OF "Priority" ON "Stories" )"
                              "FOR EACH ROW EXECUTE FUNCTION refuse_priority()"))
            << db().lastError().toStdString();
    } else {
        ASSERT_TRUE(db().exec(R"(CREATE TRIGGER "Refuse" BEFORE UPDATE OF "Priority" ON "Stories" )"
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
            << db().lastError().toStdString();
    }
    ASSERT_GE(menus().mnuPriority.size(), 2);
    menus().mnuPriority[1]->trigger();
    ASSERT_EQ(messages().size(), 1) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages()[0].contains(QString("changing the Priority of Story Reference %1").arg(story->Reference())));
    // The refused write leaves the old value in the database, and the counter still at 1 shows
    // that StorySaved was not emitted for it.
    EXPECT_EQ(newsDB().GetStory(story->Reference())->Priority(), 1);
    EXPECT_EQ(saved, 1) << "nothing announced, so the row stays as it was";
}

TEST_P(uStoryListCommandTest, FindCommands)
{
    logOn();
    // An author made of three blanks counts as no author: the command gives a message and leaves
    // the search text alone.
    const int32_t spaces = saveStory("Spaces", 100, 1, "   ");
    const int32_t carts = saveStory("Carts", 100, 2, "Ann");
    // The cart is written straight into the table, so no audio store is needed for the story to
    // have one.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference") VALUES (?, 1, '4001'))",
                          {carts}));
    bind(nitStory, 100);
    selectItem(spaces);
    const QString before = list->txtBasicSearch->text();
    menus().mnuFindAuthor->trigger();
    EXPECT_EQ(messages(), QStringList({"This story does not have an 'Author'"}));
    EXPECT_EQ(list->txtBasicSearch->text(), before);

    selectItem(carts);
    menus().mnuFindAuthor->trigger();
    EXPECT_EQ(list->txtBasicSearch->text(), "Author:Ann");
    EXPECT_EQ(list->SelectedCategory(), 100) << "the category stays";

    // The author search has reloaded the list, so the story is selected again and the menu
    // prepared for it before its cart entry is used.
    selectItem(carts);
    ASSERT_TRUE(list->PrepareStoryMenu());
    menus().mnuFindSingleCart->trigger();
    // Unlike the author search, the cart search leaves the stories: it switches to audio items and
    // to category 0 before it searches.
    EXPECT_EQ(list->SelectedCategoryType(), nitAudio);
    EXPECT_EQ(list->SelectedCategory(), 0);
    EXPECT_EQ(list->txtBasicSearch->text(), "Cart:4001");
}

TEST_P(uStoryListCommandTest, PlayTakesTheCartAsItStandsAndJumpTrimmed)
{
    // The play and jump entries work from the cart number in their own data, so this test neither
    // logs on nor binds a database.
    menus().mnuPlaySingleCart->setData(" 4001 ");
    menus().mnuPlaySingleCart->trigger();
    menus().mnuJumpToCart[2]->setData(" 4001 ");
    menus().mnuJumpToCart[2]->trigger();
    // An entry with no cart number raises nothing, which is why only two events are expected.
    menus().mnuPlayCart[3]->setData(QString());
    menus().mnuPlayCart[3]->trigger();
    EXPECT_EQ(host.events, QStringList({"Play [ 4001 ]", "Jump [4001]"}));
}

TEST_P(uStoryListCommandTest, MarkAllAsReadWithNoBoldRowStillTellsTheHost)
{
    auto person = logOn();
    const int32_t fresh = saveStory("Fresh", 100, 0.1);
    saveStory("Old", 100, 20);
    bind();
    // Marks the story behind the list's back; the list shows it only once UpdateStoriesReadDisplay
    // has run.
    person->Preferences().MarkStoryRead(fresh);
    list->UpdateStoriesReadDisplay();
    ASSERT_FALSE(bold(0));
    ASSERT_FALSE(bold(1));
    menus().mnuMarkAllRead->trigger();
    // No single story is named, hence reference 0, and the read flag is 1. The host is told even
    // though no row changed.
    EXPECT_EQ(host.events, QStringList({"StoryReadStatusChanged 0 1"}));

    person->Preferences().MarkStoryUnread(fresh);
    list->UpdateStoriesReadDisplay();
    ASSERT_TRUE(bold(0));
    host.events.clear();
    menus().mnuMarkAllRead->trigger();
    EXPECT_FALSE(bold(0));
    // The command has to change the stored preference as well as the row, or the title would turn
    // bold again at the next redraw.
    EXPECT_TRUE(person->Preferences().StoryIsRead(fresh));
    EXPECT_EQ(list->grdItems->currentIndex().row(), 0);
    // The update begun for the marking must have ended, with the current row kept at 0.
    EXPECT_FALSE(list->IsUpdating());
}

TEST_P(uStoryListCommandTest, TheBulletinLockQuestion)
{
    logOn();
    saveBulletin("Lock me");
    bind(nitBulletin, 0);
    // Nothing is selected by hand: binding has already made the only bulletin the current one.
    const int32_t bulletin = list->SelectedReference();
    ASSERT_GT(bulletin, 0);
    ASSERT_TRUE(list->PrepareBulletinMenu());
    // The answer is set before the trigger because the question is asked while the trigger runs.
    m_answerer->answer(services::vbNo);
    menus().mnuBulletinLocked->trigger();
    EXPECT_EQ(messages(), QStringList({"Are you sure you want lock this Bulletin?"}));
    EXPECT_FALSE(newsDB().IsNewsItemLocked(nitBulletin, bulletin));

    m_answerer->answer(services::vbYes);
    menus().mnuBulletinLocked->trigger();
    EXPECT_TRUE(newsDB().IsNewsItemLocked(nitBulletin, bulletin));
    // The bulletin is locked now, so the menu is prepared again; the next question is then worded
    // for un-locking.
    ASSERT_TRUE(list->PrepareBulletinMenu());
    m_answerer->answer(services::vbYes);
    menus().mnuBulletinLocked->trigger();
    EXPECT_EQ(messages().last(), "Are you sure you want un-lock this Bulletin?");
    EXPECT_FALSE(newsDB().IsNewsItemLocked(nitBulletin, bulletin));
}

TEST_P(uStoryListCommandTest, ASendToLocationDeletedMeanwhileReachesTheHostAsNone)
{
    const int32_t audio = saveAudio("12", "Twelve", 101);
    auto location = std::make_shared<newscore::cSendTo>();
    location->setDescription("Web");
    location->setItemType(nitAudio);
    // Saved before bind(), after which the location's description stands as the first entry of the
    // audio send menu.
    ASSERT_TRUE(newsDB().SaveSendToLocations({location}));
    bind(nitAudio, 0);
    ASSERT_EQ(menus().mnuSendAudio[0]->text(), "Web");

    menus().mnuSendAudio[0]->trigger();
    ASSERT_TRUE(host.sendToSeen);
    ASSERT_TRUE(host.sentTo);
    EXPECT_EQ(host.sentTo->Description(), "Web");

    // Saving an empty list removes the location, while the menu still has the entry made for it.
    ASSERT_TRUE(newsDB().SaveSendToLocations({}));
    host.events.clear();
    // Dropped so that the pointer from the first send can't be taken for an answer to the second.
    host.sentTo.reset();
    menus().mnuSendAudio[0]->trigger();
    // The item is still sent with its own reference; only the location is null, which a host has
    // to expect.
    EXPECT_EQ(host.events, QStringList({QString("SendItem %1").arg(audio)}));
    EXPECT_FALSE(host.sentTo);
}

// A TEST_P body runs only when its suite is instantiated with parameters; this supplies the
// engines.
NEWSROOM_ON_BOTH_ENGINES(uStoryListCommandTest);
