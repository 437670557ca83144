// The story list's context menus on both engines, prepared and inspected
// without opening them: cart entries, locks and rights, the archive, no
// current user, priorities (an empty description, a removed one), the
// bulletin menu, and the send-to entries rebuilt with the categories.

#include "StoryListTestSupport.h"

#include "newscore/categories/DefaultCategories.h"
#include "newscore/controls/storylist/StoryListMenus.h"
#include "newscore/items/cSendTo.h"

#include "database/Connection.h"
#include "directory/UserRights.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTest>

using newscore::nitAudio;
using newscore::nitBulletin;
using newscore::nitStory;

// The tests follow one order: log on, save items, bind, select, then call a Prepare function. That
// call sets the state of the entries and returns the menu, or null when there is none to offer, so
// the entries can be read without a popup.
class uStoryListMenuTest : public StoryListFixture {
protected:
    newscore::StoryListMenus &menus() const { return list->menus(); }
    // The items have to be saved before this, since the fill made here is what puts them in the
    // list. It returns void because ASSERT_TRUE needs that; storyWith returns a value and uses
    // EXPECT_TRUE.
    void bind(newscore::enNewsItemType kind = nitStory, int16_t category = 0)
    {
        list->setNewsDatabase(&newsDB());
        list->comboDateRange->setCurrentIndex(2);
        ASSERT_TRUE(list->SetCategory(kind, category, true));
    }
    // Returns the live user, so a test can take a right away later and prepare the menu again
    // without a new logon.
    std::shared_ptr<directory::DirectoryUser> logOn(bool editStories, bool editBulletins)
    {
        auto person = user.logOn(newsDB());
        person->Rights().setEditStories(editStories);
        person->Rights().setEditBulletins(editBulletins);
        return person;
    }
    // Writes the rows straight into the table. The carts are numbered from 4001 in order of
    // position, so three carts are 4001, 4002 and 4003.
    void addCarts(int32_t story, int count)
    {
        for (int i = 1; i <= count; ++i)
            ASSERT_TRUE(db().exec(R"(INSERT INTO "StoriesAudio" ("StoryReference", "Position", "HDReference")
                                     VALUES (?, ?, ?))",
                                  {story, i, QString::number(4000 + i)}))
                << db().lastError().toStdString();
    }
    void setPriorities(const QList<QPair<int, QString>> &priorities)
    {
        ASSERT_TRUE(db().exec(R"(DELETE FROM "StoryPriorities" WHERE "ItemNumber" > 0)"));
        for (const auto &[number, description] : priorities)
            ASSERT_TRUE(newscore::AddDefaultPriority(newsDB().ADOConnection().get(), number, description, 0));
        // The table was changed directly, so the priorities held in memory have to be read again
        // before a menu can show the new ones.
        newsDB().UpdatePriorityTree();
    }
    int32_t storyWith(int16_t priority, int32_t flags = 0, int16_t category = 100)
    {
        auto story = newsDB().GetNewStory();
        story->setTitle("Menu story");
        story->setCategory(category);
        story->setPriority(priority);
        story->setflags(flags);
        EXPECT_TRUE(newsDB().SaveStory(story));
        return story->Reference();
    }
    // Gives the visible entries as text=data, with a star when ticked: "Urgent=3*" is a ticked
    // entry that carries 3. Hidden entries are left out, so these positions can differ from those
    // in the array.
    QStringList shownTexts(const QList<QAction *> &entries) const
    {
        QStringList out;
        for (const QAction *entry : entries)
            if (entry->isVisible())
                out << entry->text() + "=" + entry->data().toString() + (entry->isChecked() ? "*" : "");
        return out;
    }
    // A submenu is shown or hidden in its parent through its menuAction. The menu's own isVisible
    // would tell whether it is open on the screen.
    static bool shown(const QMenu *submenu) { return submenu->menuAction()->isVisible(); }
};

TEST_P(uStoryListMenuTest, CartEntriesByTheNumberOfCarts)
{
    logOn(true, true);
    // For a number of carts: whether the single entries show, whether the submenus show, and how
    // many entries each submenu then has.
    struct Case {
        int carts;
        bool single, submenus;
        int entries;
    };
    QList<int32_t> stories;
    // The stories are saved before the bind so that they are listed. The loop further down must
    // name the same cases in the same order, because it pairs them with these references by
    // position.
    for (const Case &c : {Case{0, false, false, 0}, Case{1, true, false, 0}, Case{3, false, true, 3},
                          Case{25, false, true, 20}}) {
        stories << storyWith(1);
        addCarts(stories.back(), c.carts);
    }
    bind();
    int i = 0;
    // No cart hides both forms, one cart shows the single entries and more than one shows the
    // submenus. With 25 carts a submenu stops at 20 entries.
    for (const Case &c : {Case{0, false, false, 0}, Case{1, true, false, 0}, Case{3, false, true, 3},
                          Case{25, false, true, 20}}) {
        selectItem(stories[i++]);
        ASSERT_EQ(list->PrepareStoryMenu(), menus().mnuPopupStory) << c.carts;
        EXPECT_EQ(menus().mnuAudioSep->isVisible(), c.carts > 0) << c.carts;
        for (QAction *single : {menus().mnuPlaySingleCart, menus().mnuJumpToSingleCart, menus().mnuFindSingleCart})
            EXPECT_EQ(single->isVisible(), c.single) << c.carts;
        for (QMenu *submenu : {menus().mnuPlayCartMenu, menus().mnuJumpToCartMenu, menus().mnuFindCartMenu})
            EXPECT_EQ(shown(submenu), c.submenus) << c.carts;
        if (c.single) {
            EXPECT_EQ(menus().mnuPlaySingleCart->text(), "Play Cart 4001");
            EXPECT_EQ(menus().mnuJumpToSingleCart->text(), "Jump to Cart 4001");
            EXPECT_EQ(menus().mnuFindSingleCart->text(), "Find Cart 4001");
            EXPECT_EQ(menus().mnuFindSingleCart->data().toString(), "4001");
        }
        if (c.submenus) {
            for (const auto *entries : {&menus().mnuPlayCart, &menus().mnuJumpToCart, &menus().mnuFindCart})
                EXPECT_EQ(shownTexts(*entries).size(), c.entries) << c.carts;
            // The first three entries are the same for 3 and for 25 carts, so one expectation
            // serves both.
            EXPECT_EQ(shownTexts(menus().mnuPlayCart).mid(0, 3),
                      QStringList({"Cart: 4001=4001", "Cart: 4002=4002", "Cart: 4003=4003"}));
        }
    }
}

TEST_P(uStoryListMenuTest, ALockedStoryWithAndWithoutTheRightToEditStories)
{
    auto person = logOn(true, true);
    // The second argument is the flags value; 1 makes the story a locked one.
    const int32_t locked = storyWith(1, 1);
    bind();
    selectItem(locked);
    ASSERT_TRUE(list->PrepareStoryMenu());
    EXPECT_TRUE(menus().mnuLocked->isChecked());
    EXPECT_TRUE(menus().mnuLocked->isEnabled());
    // The lock refuses a change of priority and deletion. Copying, archiving and taking the lock
    // off stay possible for a user who may edit stories.
    EXPECT_FALSE(menus().mnuChangePriority->menuAction()->isEnabled());
    EXPECT_FALSE(menus().mnuDelete->isEnabled());
    EXPECT_TRUE(menus().mnuCopy->isEnabled());
    EXPECT_TRUE(menus().mnuArchiveStory->isEnabled());
    EXPECT_EQ(menus().mnuPopupStory->defaultAction(), menus().mnuOpen);

    person->Rights().setEditStories(false);
    ASSERT_TRUE(list->PrepareStoryMenu());
    for (QAction *entry : {menus().mnuCopy, menus().mnuLocked, menus().mnuChangePriority->menuAction(), menus().mnuDelete})
        EXPECT_FALSE(entry->isEnabled()) << entry->objectName().toStdString();
    // The tick shows the story's state and stays, although the entry can no longer be used. The
    // bulletin menu differs in this.
    EXPECT_TRUE(menus().mnuLocked->isChecked());
}

TEST_P(uStoryListMenuTest, NothingToArchiveInTheArchive)
{
    logOn(true, true);
    const int32_t archived = storyWith(1, 0, 900);
    saveAudio("12", "Archived cart", 900);
    // Bound to category 900 itself, since the archived story does not appear in the listing of
    // category 0.
    bind(nitStory, 900);
    selectItem(archived);
    ASSERT_TRUE(list->PrepareStoryMenu());
    EXPECT_FALSE(menus().mnuArchiveStory->isEnabled());
    bind(nitAudio, 900);
    ASSERT_EQ(list->NumberItems(), 1);
    EXPECT_EQ(list->PrepareAudioMenu(), menus().mnuPopupAudio);
    EXPECT_FALSE(menus().mnuArchiveAudio->isEnabled());
    EXPECT_EQ(menus().mnuPopupAudio->defaultAction(), menus().mnuOpenAudio);
    bind(nitAudio, 0);
    list->PrepareAudioMenu();
    // The same entry was disabled a moment ago, so its state must be set again at each preparation
    // and not stay as the archive left it.
    EXPECT_TRUE(menus().mnuArchiveAudio->isEnabled());
}

TEST_P(uStoryListMenuTest, NoCurrentUser)
{
    const int32_t story = storyWith(1);
    bind();
    selectItem(story);
    // The sort order that this menu ticks is one of the user's preferences, so without a user
    // there is no menu.
    EXPECT_EQ(list->PrepareListTitleMenu(), nullptr);
    ASSERT_TRUE(list->PrepareStoryMenu());
    for (QAction *entry : {menus().mnuReadSep, menus().mnuMarkAsRead, menus().mnuMarkasUnread, menus().mnuMarkAllRead})
        EXPECT_FALSE(entry->isVisible()) << entry->objectName().toStdString();
    for (QAction *entry : {menus().mnuCopy, menus().mnuLocked, menus().mnuChangePriority->menuAction(), menus().mnuDelete})
        EXPECT_FALSE(entry->isEnabled()) << entry->objectName().toStdString() << ": refused with nobody known";

    auto person = logOn(true, true);
    // The bind settles whether the entries for read and unread show: the separator is checked
    // before a menu is prepared again.
    list->setNewsDatabase(&newsDB());
    EXPECT_TRUE(menus().mnuReadSep->isVisible());
    ASSERT_TRUE(person->Preferences().setStoryListSortOrder(1));
    ASSERT_EQ(list->PrepareListTitleMenu(), menus().mnuPopupListTitle);
    EXPECT_TRUE(menus().mnuSortCreated->isChecked());
    EXPECT_FALSE(menus().mnuSortLastModified->isChecked());
    selectItem(story);
    ASSERT_TRUE(list->PrepareStoryMenu());
    // The user has not read the story yet, so marking it as read is offered and marking it as
    // unread is hidden.
    EXPECT_TRUE(menus().mnuMarkAsRead->isVisible());
    EXPECT_FALSE(menus().mnuMarkasUnread->isVisible());
    EXPECT_TRUE(menus().mnuMarkAllRead->isVisible());
    EXPECT_TRUE(menus().mnuCopy->isEnabled());
}

TEST_P(uStoryListMenuTest, PriorityEntriesCarryTheirPrioritysNumber)
{
    logOn(true, true);
    // The empty description in the middle leaves a gap: array positions 0, 1 and 2 stand for
    // priorities 1, 2 and 3, but position 1 is hidden.
    setPriorities({{1, "Normal"}, {2, ""}, {3, "Urgent"}});
    const int32_t second = storyWith(2);
    const int32_t third = storyWith(3);
    bind();
    selectItem(second);
    ASSERT_TRUE(list->PrepareStoryMenu());
    EXPECT_EQ(shownTexts(menus().mnuPriority), QStringList({"Normal=1", "Urgent=3"}))
        << "the empty description hidden";
    EXPECT_TRUE(menus().mnuPriority[1]->isChecked()) << "the story's own, though hidden";

    // Priority 2 removed: the second entry stands for priority 3.
    setPriorities({{1, "Normal"}, {3, "Urgent"}});
    selectItem(third);
    ASSERT_TRUE(list->PrepareStoryMenu());
    EXPECT_EQ(shownTexts(menus().mnuPriority), QStringList({"Normal=1", "Urgent=3*"}));
    // Two priorities now fill three entries; the one left over stays in the array, hidden.
    EXPECT_FALSE(menus().mnuPriority[2]->isVisible());

    // Position 1 carries priority 3 now. Working the number out from the position would give 2 and
    // change this story, which has to keep its 3.
    menus().mnuPriority[1]->trigger();
    EXPECT_EQ(newsDB().GetStory(third)->Priority(), 3);
    // This story still holds the removed priority 2, so here the entry's 3 makes a change that can
    // be seen in the database.
    selectItem(second);
    ASSERT_TRUE(list->PrepareStoryMenu());
    menus().mnuPriority[1]->trigger();
    EXPECT_EQ(newsDB().GetStory(second)->Priority(), 3);
}

TEST_P(uStoryListMenuTest, TheBulletinMenuForALockedBulletin)
{
    auto person = logOn(true, true);
    saveBulletin("Locked one");
    bind(nitBulletin, 0);
    ASSERT_EQ(list->NumberItems(), 1);
    // Locked after the fill and with no refill asked for, so the menu has to show the lock as it
    // is when it is prepared.
    ASSERT_TRUE(newsDB().SetBulletinLock(list->SelectedReference(), true));
    ASSERT_EQ(list->PrepareBulletinMenu(), menus().mnuPopupBulletin);
    EXPECT_TRUE(menus().mnuBulletinLocked->isChecked());
    EXPECT_TRUE(menus().mnuBulletinLocked->isEnabled());
    EXPECT_FALSE(menus().mnuDeleteBulletin->isEnabled());
    EXPECT_EQ(menus().mnuPopupBulletin->defaultAction(), menus().mnuOpenBulletin);

    person->Rights().setEditBulletins(false);
    list->PrepareBulletinMenu();
    // For a bulletin the tick goes away with the right, although the bulletin is still locked; a
    // locked story keeps its tick in the same situation.
    EXPECT_FALSE(menus().mnuBulletinLocked->isChecked());
    EXPECT_FALSE(menus().mnuBulletinLocked->isEnabled()) << "no lock without the right";
    EXPECT_FALSE(menus().mnuDeleteBulletin->isEnabled());
}

TEST_P(uStoryListMenuTest, SendToEntriesFollowTheLocationsAtEachRebuild)
{
    // Builds one audio location per name in the order given, so the tests can save them unsorted.
    const auto locations = [](const QStringList &names) {
        newscore::cNewsDB::SendToLocations out;
        for (const QString &name : names) {
            auto location = std::make_shared<newscore::cSendTo>();
            location->setDescription(name);
            location->setItemType(nitAudio);
            out << location;
        }
        return out;
    };
    bind(nitAudio, 0);
    EXPECT_FALSE(shown(menus().mnuSendAudioSubMenu)) << "no locations";
    EXPECT_FALSE(menus().mnuSendAudioSubSep->isVisible());

    ASSERT_TRUE(newsDB().SaveSendToLocations(locations({"Web", "Archive", "Podcast"})));
    // The entries are rebuilt together with the categories, so saving the locations has to be
    // followed by this call.
    list->UpdateCategories();
    EXPECT_TRUE(shown(menus().mnuSendAudioSubMenu));
    QStringList texts;
    for (const QAction *entry : menus().mnuSendAudio)
        if (entry->isVisible())
            texts << entry->text();
    // Saved as Web, Archive, Podcast and shown in alphabetical order.
    EXPECT_EQ(texts, QStringList({"Archive", "Podcast", "Web"}));

    ASSERT_TRUE(newsDB().SaveSendToLocations(locations({"Web"})));
    list->UpdateCategories();
    // A shorter list does not shrink the array: the two spare entries stay, hidden, and the last
    // one has its data set back to 0.
    EXPECT_EQ(menus().mnuSendAudio.size(), 3);
    EXPECT_TRUE(menus().mnuSendAudio[0]->isVisible());
    EXPECT_EQ(menus().mnuSendAudio[0]->text(), "Web");
    EXPECT_FALSE(menus().mnuSendAudio[1]->isVisible());
    EXPECT_EQ(menus().mnuSendAudio[2]->data().toString(), "0");

    // Growing again must bring the hidden entries back with fresh texts; a visibility left over
    // from the shorter list would show up here.
    ASSERT_TRUE(newsDB().SaveSendToLocations(locations({"Web", "Archive", "Podcast"})));
    list->UpdateCategories();
    texts.clear();
    for (const QAction *entry : menus().mnuSendAudio)
        if (entry->isVisible())
            texts << entry->text();
    EXPECT_EQ(texts, QStringList({"Archive", "Podcast", "Web"}));
}

TEST_P(uStoryListMenuTest, TheRightButtonOpensTheMenuOfWhereItIsReleased)
{
    logOn(true, true);
    const int32_t story = storyWith(1);
    // The clicks below need real positions, so the list is shown and its header and rows have a
    // place.
    list->show();
    bind();
    ASSERT_EQ(list->NumberItems(), 1);
    // Starts with no row chosen, so the selection checked after the click must come from the click
    // itself.
    list->grdItems->setCurrentIndex({});

    QHeaderView *header = list->grdItems->horizontalHeader();
    // Five pixels inside the title column, clear of the border where a press would start resizing
    // it.
    QTest::mouseClick(header->viewport(), Qt::RightButton, {},
                      QPoint(header->sectionPosition(newscore::colTitle) + 5, header->height() / 2));
    EXPECT_TRUE(menus().mnuPopupListTitle->isVisible());
    // An open popup takes the mouse, so it is closed before the next click goes to the grid.
    menus().mnuPopupListTitle->hide();

    const QRect row = list->grdItems->visualRect(list->model()->index(0, newscore::colTitle));
    // A click is a press and a release: the press has to select the row first, because the menu
    // that opens on release is prepared for the selected item.
    QTest::mouseClick(list->grdItems->viewport(), Qt::RightButton, {}, row.center());
    EXPECT_EQ(list->SelectedReference(), story) << "the press chose the row";
    EXPECT_TRUE(menus().mnuPopupStory->isVisible());
    menus().mnuPopupStory->hide();
}

NEWSROOM_ON_BOTH_ENGINES(uStoryListMenuTest);
