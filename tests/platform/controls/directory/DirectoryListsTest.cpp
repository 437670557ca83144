// The directory lists over a directory on both engines: the category tree and
// the entries of the selected category, the selection kept by a refresh, the
// automatic update that shows what another workstation added, and the
// requests each list reports, in the order of its events.
#include "DirectoryFixture.h"

#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"

#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"

#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using directory::DirectoryTree;
using directory::DirectoryUser;

// Gives one text for each top-level row, in display order, so a comparison checks the content, the
// order and the number of rows together. Empty cells stay in as empty strings.
QStringList column(const QTreeWidget *list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Chooses the entry of the next pop-up menu whose text (without "&") is given.
void chooseFromNextMenu(const QString &entry)
{
    // Must be queued before the menu opens. The menu runs its own event loop and the call that
    // opens it does not return until it closes, so the zero timer fires inside that loop. The text
    // is captured by value because this function has returned by then.
    QTimer::singleShot(0, [entry] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions())
            if (action->text().remove(QLatin1Char('&')) == entry) {
                // close() hides the menu without choosing anything, so trigger() is what raises
                // the entry's action.
                menu->close();
                action->trigger();
                return;
            }
        // Without this the menu's loop would go on waiting and the test would hang instead of
        // failing.
        menu->close();
        ADD_FAILURE() << "no menu entry " << entry.toStdString();
    });
}

// Sends the entry list's own context menu signal with the middle of the row instead of faking a
// right click. The row counts from 0 in display order and must exist. Call chooseFromNextMenu() or
// queue another timer first, since this returns when the menu has closed.
void openMenuOver(controls::DirectoryList &list, int row)
{
    QTreeWidget *entries = list.entryList();
    const QRect rect = entries->visualItemRect(entries->topLevelItem(row));
    // Nothing may be used after this line: one test deletes the list, and the entry widget with
    // it, while the menu is open.
    emit entries->customContextMenuRequested(rect.center());
}

// Gives each test the same start: three categories with one contact in each. The tests rely on the
// ids 1 to 3 and on the names, so a change here shifts their expected rows.
class DirectoryListsTest : public DirectoryFixture {
protected:
    void SetUp() override
    {
        DirectoryFixture::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone, so it
        // has to be checked here before dir() is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // News (1) with Politics (3) below it, and Sport (2).
        auto root = DirectoryTree::create();
        auto news = DirectoryTree::create(1, QStringLiteral("News"));
        // Sport is added to the root before News, but the keys 1 and 2 put News first. The order
        // in the tree therefore shows that the sort key counts and not the order of adding.
        news->setSortKey(1);
        news->AddChild(DirectoryTree::create(3, QStringLiteral("Politics")));
        auto sport = DirectoryTree::create(2, QStringLiteral("Sport"));
        sport->setSortKey(2);
        root->AddChild(sport);
        root->AddChild(news);
        ASSERT_TRUE(dir().SaveContactCategories(*root)) << dir().LastError().toStdString();

        // The mayor has just a third address, the coach a first one and the editor none, which
        // covers the choice of the address shown. The small b of "bob Coach" would sort behind the
        // capitals if letter case counted.
        m_mayor =
            contact(QStringLiteral("Mayor Ann Price"), 3, {QString(), QString(), QStringLiteral("ann@city.example")});
        m_coach = contact(QStringLiteral("bob Coach"), 2, {QStringLiteral("bob@club.example")});
        m_editor = contact(QStringLiteral("Carol Desk"), 1, {});
    }

    // Saves a contact through the fixture's directory and returns the reference, which is read
    // after the save. The save is checked with EXPECT because the ASSERT macros cannot be used in
    // a function that returns a value.
    int32_t contact(const QString &name, int16_t category, const QStringList &addresses)
    {
        auto entry = dir().NewEntry(0);
        entry->setFullName(name);
        entry->setCategory(category);
        entry->Details().Company = QStringLiteral("Company of ") + name;
        entry->Details().Telephone1 = QStringLiteral("0161 496 0%1").arg(category);
        // Padding with three empty strings makes the indexes 0 to 2 valid for a list of any
        // length: one address gives four items, and EMail2 and EMail3 become empty.
        const QStringList three = addresses + QStringList{QString(), QString(), QString()};
        entry->Details().EMail1 = three[0];
        entry->Details().EMail2 = three[1];
        entry->Details().EMail3 = three[2];
        EXPECT_TRUE(dir().SaveContact(*entry)) << dir().LastError().toStdString();
        return entry->Reference();
    }

    // The empty deleter keeps the last list that lets go from deleting the fixture's object. The
    // pointer does not extend its life either, so a list must be gone before the fixture is torn
    // down.
    std::shared_ptr<directory::Directory> directoryPtr()
    {
        // The fixture's directory, shared without owning it.
        return std::shared_ptr<directory::Directory>(&dir(), [](auto *) {});
    }

    // References of the three contacts, set by SetUp(). The lists report 0 when nothing is
    // selected, so a saved contact can be told from no selection.
    int32_t m_mayor = 0, m_coach = 0, m_editor = 0;
};

TEST_P(DirectoryListsTest, ContactsListShowsTheTreeAndTheSelectedCategorysContacts)
{
    controls::uContactsList list;
    list.setDirectory(directoryPtr());
    ASSERT_TRUE(list.LastError().isEmpty()) << list.LastError().toStdString();

    QTreeWidget *tree = list.categoryTree();
    EXPECT_FALSE(tree->isHidden());
    // The saved root appears as one top item with the real categories below it. The asserts on the
    // counts stop the test before a missing child would be dereferenced.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("All Contacts"));
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), QStringLiteral("News")); // by sort key
    EXPECT_EQ(top->child(1)->text(0), QStringLiteral("Sport"));
    ASSERT_EQ(top->child(0)->childCount(), 1);
    EXPECT_EQ(top->child(0)->child(0)->text(0), QStringLiteral("Politics"));

    // The top item shows every contact, by name whatever its letter case.
    EXPECT_EQ(list.SelectedCategory(), 0);
    EXPECT_EQ(column(list.entryList()), (QStringList{QStringLiteral("bob Coach"), QStringLiteral("Carol Desk"),
                                                     QStringLiteral("Mayor Ann Price")}));
    // The first address the contact has is the one shown.
    EXPECT_EQ(column(list.entryList(), 3),
              (QStringList{QStringLiteral("bob@club.example"), QString(), QStringLiteral("ann@city.example")}));
    // Filling the list selects no entry by itself.
    EXPECT_EQ(list.SelectedContact(), 0);

    // A category shows its own contacts only (not those of the categories
    // below it).
    const struct {
        int16_t category;
        QStringList names;
    } cases[] = {
        {1, {QStringLiteral("Carol Desk")}},
        {3, {QStringLiteral("Mayor Ann Price")}},
        {2, {QStringLiteral("bob Coach")}},
        {99, {QStringLiteral("bob Coach"), QStringLiteral("Carol Desk"), QStringLiteral("Mayor Ann Price")}},
    };
    for (const auto &c : cases) {
        list.setSelectedCategory(c.category);
        // Category 99 is not in the tree, so the list goes to the top item: the selected category
        // reads 0 and all three contacts are shown.
        EXPECT_EQ(list.SelectedCategory(), c.category == 99 ? 0 : c.category);
        EXPECT_EQ(column(list.entryList()), c.names) << c.category;
    }

    list.setSelectedCategory(3);
    // The result tells whether the reference is among the rows now shown. With Politics selected
    // the mayor is found, while the coach, who exists in the directory but belongs to Sport, is
    // not.
    ASSERT_TRUE(list.setSelectedReference(m_mayor));
    EXPECT_EQ(list.SelectedContact(), m_mayor);
    EXPECT_FALSE(list.setSelectedReference(m_coach)); // not in Politics
    ASSERT_TRUE(list.Contact(m_mayor));
    EXPECT_EQ(list.Contact(m_mayor)->Details().EMail3, QStringLiteral("ann@city.example"));
}

TEST_P(DirectoryListsTest, RefreshKeepsTheSelectionAndTheAutomaticUpdateShowsNewContacts)
{
    controls::uContactsList list;
    list.setDirectory(directoryPtr());
    list.setSelectedCategory(2);
    ASSERT_TRUE(list.setSelectedReference(m_coach));

    // Another workstation adds a contact to Sport and renames Sport.
    auto other = reopen();
    // This second directory object stands for the other workstation: what it saves reaches the
    // list when the list reads again.
    ASSERT_TRUE(other);
    auto added = other->NewEntry(0);
    added->setFullName(QStringLiteral("Alan Striker"));
    added->setCategory(2);
    ASSERT_TRUE(other->SaveContact(*added)) << other->LastError().toStdString();

    EXPECT_FALSE(list.AutoUpdate());
    // The timer is found as a child object of the list, which gives the test access to its
    // interval of 10000 milliseconds.
    auto *timer = list.findChild<QTimer *>();
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 10000);
    QTest::qWait(50);
    EXPECT_EQ(column(list.entryList()), QStringList{QStringLiteral("bob Coach")}); // off: nothing read

    list.setAutoUpdate(true);
    EXPECT_TRUE(list.AutoUpdate());
    timer->setInterval(20); // the test need not wait ten seconds
    timer->start();
    // Runs the event loop until the second row appears or five seconds pass; the timer cannot fire
    // while no events are processed.
    QTRY_COMPARE_WITH_TIMEOUT(list.entryList()->topLevelItemCount(), 2, 5000);
    EXPECT_EQ(column(list.entryList()), (QStringList{QStringLiteral("Alan Striker"), QStringLiteral("bob Coach")}));
    EXPECT_EQ(list.SelectedCategory(), 2);
    // Alan Striker sorts first, so the coach has moved from row 0 to row 1. The selection follows
    // the reference and not the row number.
    EXPECT_EQ(list.SelectedContact(), m_coach);

    list.setAutoUpdate(false);
    EXPECT_FALSE(timer->isActive());

    // A selected category that is gone leaves the list on the top item.
    ASSERT_TRUE(other->SaveContactCategories(*DirectoryTree::create()));
    list.Refresh();
    EXPECT_EQ(list.SelectedCategory(), 0);
    // isHidden() is asked because this list is never shown: isVisible() would be false for any
    // child of a window that is not on screen.
    EXPECT_TRUE(list.categoryTree()->isHidden());
    // The three contacts of SetUp() and Alan Striker: contacts whose category is gone still show
    // under the top item.
    EXPECT_EQ(list.entryList()->topLevelItemCount(), 4);
    EXPECT_EQ(list.SelectedContact(), m_coach);
}

TEST_P(DirectoryListsTest, AContactSavedOrDeletedThroughTheDirectoryShowsAtOnceWhileTheListIsOnScreen)
{
    controls::uContactsList list;
    list.setDirectory(directoryPtr());
    list.setSelectedCategory(2);
    list.show();
    // The contact window saves through the same directory: no timer, no
    // refresh by hand.
    const int32_t added = contact(QStringLiteral("Alan Striker"), 2, {});
    // Checked without running the event loop in between, so the list must have read the directory
    // by the time SaveContact() returned.
    EXPECT_EQ(column(list.entryList()), (QStringList{QStringLiteral("Alan Striker"), QStringLiteral("bob Coach")}));
    EXPECT_FALSE(list.AutoUpdate());
    auto renamed = dir().Entry(m_coach, true, true);
    ASSERT_TRUE(renamed);
    renamed->setFullName(QStringLiteral("Bob Manager"));
    ASSERT_TRUE(dir().SaveContact(*renamed)) << dir().LastError().toStdString();
    EXPECT_EQ(column(list.entryList()), (QStringList{QStringLiteral("Alan Striker"), QStringLiteral("Bob Manager")}));
    ASSERT_TRUE(dir().DeleteContact(added));
    EXPECT_EQ(column(list.entryList()), QStringList{QStringLiteral("Bob Manager")});

    // A hidden list reads nothing until it is shown again; a list given
    // another directory no longer follows the first.
    list.hide();
    contact(QStringLiteral("Dee Keeper"), 2, {});
    EXPECT_EQ(column(list.entryList()), QStringList{QStringLiteral("Bob Manager")});
    list.show();
    list.setDirectory(nullptr);
    // Zero rows show two things: a null directory empties the list, and this save no longer
    // reaches it.
    contact(QStringLiteral("Eve Winger"), 2, {});
    EXPECT_EQ(list.entryList()->topLevelItemCount(), 0);
}

TEST_P(DirectoryListsTest, ContactsListReportsItsRequestsInOrder)
{
    controls::uContactsList list;
    list.setDirectory(directoryPtr());
    list.resize(500, 400);
    list.show();

    // The events, in the order the host relies on: open, open, select,
    // print, e-mail.
    const QMetaObject *meta = list.metaObject();
    const QList<QByteArray> order{"ContactDblClick", "ContactOpen", "ContactSelected", "ContactPrint", "ContactEMail"};
    // Every name must have a higher index than the one before. A name that is not found keeps
    // index -1, which is not greater than any earlier value, so it fails the same assert.
    int previous = -1;
    for (const QByteArray &name : order) {
        int index = -1;
        // Starts at methodOffset() to look at the methods uContactsList itself declares and leave
        // out the inherited ones.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            if (meta->method(i).name() == name)
                index = i;
        ASSERT_GT(index, previous) << name.constData();
        previous = index;
    }

    QList<std::pair<QString, int32_t>> events;
    // Makes one handler for each event, all adding to the same list so that the order across
    // events is kept. A null contact is recorded as -1, which then differs from the expected
    // references.
    const auto record = [&](const char *what) {
        return [&events, what](const std::shared_ptr<DirectoryUser> &contact) {
            events.append({QString::fromLatin1(what), contact ? contact->Reference() : -1});
        };
    };
    QObject::connect(&list, &controls::uContactsList::ContactDblClick, &list, record("dblclick"));
    QObject::connect(&list, &controls::uContactsList::ContactOpen, &list, record("open"));
    QObject::connect(&list, &controls::uContactsList::ContactPrint, &list, record("print"));
    QObject::connect(&list, &controls::uContactsList::ContactEMail, &list, record("email"));

    QTreeWidget *entries = list.entryList();
    // Row 0 is the coach, as "bob" sorts first. The list was resized and shown before this so that
    // the row has a place the mouse events can hit.
    const QRect coachRow = entries->visualItemRect(entries->topLevelItem(0));
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, coachRow.center());
    QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, coachRow.center());
    // Return acts on the current row, which the clicks above have set to the coach.
    QTest::keyClick(entries, Qt::Key_Return);
    for (const char *entry : {"Open", "Print", "E-Mail"}) {
        chooseFromNextMenu(QString::fromLatin1(entry));
        openMenuOver(list, 2); // the mayor
    }
    // The single click adds nothing, as no handler here listens to ContactSelected. The double
    // click reports dblclick without open, and Return reports open, both for the coach. The three
    // menu choices then follow for the mayor.
    const QList<std::pair<QString, int32_t>> expected{{QStringLiteral("dblclick"), m_coach},
                                                      {QStringLiteral("open"), m_coach},
                                                      {QStringLiteral("open"), m_mayor},
                                                      {QStringLiteral("print"), m_mayor},
                                                      {QStringLiteral("email"), m_mayor}};
    EXPECT_EQ(events, expected);
}

TEST_P(DirectoryListsTest, WebSitesListShowsEverySiteAndReportsOpenRequests)
{
    directory::Website radio(QStringLiteral("http://radio.example/"), QStringLiteral("Radio Example"));
    directory::Website council(QStringLiteral("https://council.example/news"), QStringLiteral("City Council"));
    // The checks below read the reference from these same objects, so it must be in them once
    // SaveWebsite() has returned.
    ASSERT_TRUE(dir().SaveWebsite(radio));
    ASSERT_TRUE(dir().SaveWebsite(council));

    controls::uWebSitesList list;
    list.setDirectory(directoryPtr());
    list.resize(500, 400);
    list.show();
    ASSERT_EQ(list.categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(list.categoryTree()->topLevelItem(0)->text(0), QStringLiteral("All Web Sites"));
    EXPECT_FALSE(list.categoryTree()->isVisible()); // nothing to choose
    EXPECT_EQ(column(list.entryList()), (QStringList{QStringLiteral("City Council"), QStringLiteral("Radio Example")}));
    EXPECT_EQ(column(list.entryList(), 1),
              (QStringList{QStringLiteral("https://council.example/news"), QStringLiteral("http://radio.example/")}));

    QList<int32_t> opened;
    QObject::connect(&list, &controls::uWebSitesList::WebsiteOpen, &list,
                     [&](const directory::Website &site) { opened << site.Reference(); });
    QTreeWidget *entries = list.entryList();
    const QPoint councilRow = entries->visualItemRect(entries->topLevelItem(0)).center();
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, councilRow);
    // This adds the council's reference to opened; the menu choice on row 1 below adds the
    // radio's, which gives the expected pair in that order.
    QTest::mouseDClick(entries->viewport(), Qt::LeftButton, {}, councilRow);
    EXPECT_EQ(list.SelectedReference(), council.Reference());
    chooseFromNextMenu(QStringLiteral("Open"));
    openMenuOver(list, 1);
    EXPECT_EQ(opened, (QList<int32_t>{council.Reference(), radio.Reference()}));

    // Another workstation's new site shows at the next refresh.
    auto other = reopen();
    directory::Website weather(QStringLiteral("weather.example"), QStringLiteral("Weather"));
    ASSERT_TRUE(other->SaveWebsite(weather));
    list.Refresh();
    EXPECT_EQ(column(list.entryList()).size(), 3);
    // The clicks had selected the council. Opening the menu over row 1 moved the selection to the
    // radio, and the refresh kept it.
    EXPECT_EQ(list.SelectedReference(), radio.Reference());
}

TEST_P(DirectoryListsTest, WebSitesListShowsEachSitesCategoryAndMovesSitesBetweenThem)
{
    // The new id is greater than 0 on success, and 0 stands for no category in the checks below.
    const int16_t agencies = dir().AddWebsiteCategory(QStringLiteral("Agencies"));
    ASSERT_GT(agencies, 0) << dir().LastError().toStdString();
    directory::Website wire(QStringLiteral("https://wire.example/"), QStringLiteral("Wire"));
    wire.setCategory(agencies);
    directory::Website council(QStringLiteral("https://council.example/"), QStringLiteral("City Council"));
    ASSERT_TRUE(dir().SaveWebsite(wire));
    ASSERT_TRUE(dir().SaveWebsite(council));

    controls::uWebSitesList list;
    list.setDirectory(directoryPtr());
    list.resize(500, 400);
    list.show();
    EXPECT_TRUE(list.categoryTree()->isVisible());
    ASSERT_EQ(list.categoryTree()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(list.categoryTree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("Agencies"));
    // The rows are sorted by title, so City Council without a category comes first and Wire
    // second.
    EXPECT_EQ(column(list.entryList(), 2), (QStringList{QStringLiteral("none"), QStringLiteral("Agencies")}));
    list.setSelectedCategory(agencies);
    EXPECT_EQ(column(list.entryList()), QStringList{QStringLiteral("Wire")});
    // Back to all sites, so that Wire is row 1 again for the menu below.
    list.setSelectedCategory(0);

    // The site's menu moves it into no category.
    QTimer::singleShot(0, [] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        // The submenu is looked up by its object name, so renaming it in the list breaks this
        // test.
        auto *categories = menu->findChild<QMenu *>(QStringLiteral("mnuWebsiteCategory"));
        ASSERT_TRUE(categories);
        QStringList offered;
        QAction *none = nullptr;
        for (QAction *entry : categories->actions()) {
            offered << entry->text().remove(QLatin1Char('&'));
            if (entry->text() == QStringLiteral("none"))
                none = entry;
        }
        // The categories stand between "none" and the entry for a new one; the empty text belongs
        // to an entry without text, as a separator has.
        EXPECT_EQ(offered, (QStringList{"none", "Agencies", "", "New Category..."}));
        menu->close();
        ASSERT_TRUE(none);
        // Triggered after the menu has closed, but still inside openMenuOver(), so the move is
        // done when the site is read back below.
        none->trigger();
    });
    openMenuOver(list, 1);
    directory::Website stored;
    // Reads the site from the directory and not from the list, to show that the move was stored
    // and not just displayed.
    ASSERT_TRUE(dir().FindWebsite(wire.Reference(), stored));
    EXPECT_EQ(stored.Category(), 0);
    EXPECT_EQ(column(list.entryList(), 2), (QStringList{QStringLiteral("none"), QStringLiteral("none")}));

    // A new category, with the site in it, on screen at once.
    const int16_t councilCategory = list.MoveToNewCategory(council.Reference(), QStringLiteral("Local government"));
    // The second category must get a higher id than the first; as agencies is above 0, a result of
    // 0 would fail here too.
    ASSERT_GT(councilCategory, agencies);
    ASSERT_TRUE(dir().FindWebsite(council.Reference(), stored));
    EXPECT_EQ(stored.Category(), councilCategory);
    // Agencies no longer holds any site, yet it stays in the tree beside the new category.
    EXPECT_EQ(list.categoryTree()->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(column(list.entryList(), 2), (QStringList{QStringLiteral("Local government"), QStringLiteral("none")}));
    EXPECT_EQ(list.CategoryName(999), QStringLiteral("none")) << "a category that is gone";
}

TEST_P(DirectoryListsTest, AListWithoutDirectoryIsEmpty)
{
    controls::uContactsList contacts;
    contacts.Refresh();
    // The top item is there even without a directory, so code that uses the tree can count on it.
    EXPECT_EQ(contacts.categoryTree()->topLevelItemCount(), 1);
    EXPECT_EQ(contacts.entryList()->topLevelItemCount(), 0);
    EXPECT_EQ(contacts.SelectedContact(), 0);
    // The reference is valid in the fixture's directory, but this list was given none and so
    // answers null.
    EXPECT_FALSE(contacts.Contact(m_mayor));
}

// A list deleted while its pop-up menu is open (its window closed in the
// menu's own loop) takes the menu along; nothing of either is touched
// afterwards (which the sanitizers check).
TEST_P(DirectoryListsTest, AListDeletedWhileItsMenuIsOpenIsLeftAlone)
{
    directory::Website radio(QStringLiteral("http://radio.example/"), QStringLiteral("Radio Example"));
    ASSERT_TRUE(dir().SaveWebsite(radio));
    for (const bool contacts : {true, false}) {
        SCOPED_TRACE(contacts ? "contacts" : "web sites");
        // The cast gives both branches a common type, which the conditional operator needs for
        // pointers to two different classes.
        controls::DirectoryList *list = contacts ? static_cast<controls::DirectoryList *>(new controls::uContactsList)
                                                 : new controls::uWebSitesList;
        list->setDirectory(directoryPtr());
        list->resize(500, 400);
        list->show();
        ASSERT_GE(list->entryList()->topLevelItemCount(), 1);
        // A QPointer turns null when its object is destroyed, so the deletion can be checked
        // without touching the list.
        const QPointer<controls::DirectoryList> alive(list);
        bool menuShown = false;
        QTimer::singleShot(0, [&menuShown, list] {
            // Recorded before the delete, because the menu goes together with the list.
            menuShown = qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
            delete list;
        });
        openMenuOver(*list, 0);
        EXPECT_TRUE(menuShown);
        EXPECT_FALSE(alive);
    }
}

// Tests written with TEST_P run when they are instantiated for their parameters, which this line
// does for the fixture.
NEWSROOM_ON_BOTH_ENGINES(DirectoryListsTest);

} // namespace
