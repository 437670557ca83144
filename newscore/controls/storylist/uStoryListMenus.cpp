// The story list's context menus: the right-button release on the grid's
// header or on a row, the rules each menu applies before it opens (entries
// shown, enabled and marked from the item, the user and the news database),
// the audio send-to entries, and the connection of every entry to its
// command (uStoryListCommands.cpp).

#include "uStoryList.h"

#include "StoryListMenus.h"

#include "newscore/items/cNewsStory.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/ItemListFilter.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "directory/DirectoryTree.h"
#include "directory/DirectoryUser.h"
#include "directory/Caller.h"
#include "newscore/rights/WriteGuard.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTableView>

namespace newscore {

namespace {

// Chooses the context menu for a click or key, sets its entries to match the present state, and
// ties entries to their commands. Requests for a row menu go through PrepareRowMenu, which picks a
// Prepare method by the selected category type. The actions in m_menus are shared and reused, so a
// Prepare method has to run before its menu opens, and a null result means that no menu opens.
// DeleteCurrentRow goes through the same preparation without showing anything. The audio send-to
// entries are filled separately by UpdateSendToMenu.
void showSubmenu(QMenu *submenu, bool shown)
{
    // The submenu's entry in its parent menu is what appears or disappears; setVisible on the
    // QMenu itself would act on the popup window.
    submenu->menuAction()->setVisible(shown);
}

} // namespace

// Meant to run once for a set of menus: Qt keeps every connection, so a second run would make one
// click run its command twice.
void uStoryList::connectMenus()
{
    StoryListMenus &m = *m_menus;
    const auto on = [this](QAction *action, const char *routine, std::function<void()> command) {
        // Listening to triggered rather than toggled matters: setChecked in the Prepare methods
        // does not emit triggered, so marking an entry never runs its command. With this as the
        // context object, the connection ends with the list.
        connect(action, &QAction::triggered, this, [this, routine, command] { guarded(routine, command); });
    };
    on(m.mnuOpen, "mnuOpen_Click", [this] { mnuOpen_Click(); });
    // The category type is read at the click, not when the connection is made. The audio and
    // bulletin entries below pass a fixed type instead.
    on(m.mnuCopy, "mnuCopy_Click", [this] { handOver(m_selectedCategoryType, &uStoryList::CopyItem); });
    on(m.mnuPrintStory, "mnuPrintStory_Click", [this] { handOver(m_selectedCategoryType, &uStoryList::PrintItem); });
    on(m.mnuDelete, "mnuDelete_Click", [this] { handOver(m_selectedCategoryType, &uStoryList::DeleteItem); });
    on(m.mnuOpenAudio, "mnuOpenAudio_Click", [this] { handOver(nitAudio, &uStoryList::OpenItem); });
    on(m.mnuEditAudio, "mnuEditAudio_Click", [this] { handOver(nitAudio, &uStoryList::EditItem); });
    on(m.mnuDeleteAudio, "mnuDeleteAudio_Click", [this] { handOver(nitAudio, &uStoryList::DeleteItem); });
    on(m.mnuOpenBulletin, "mnuOpenBulletin_Click", [this] { handOver(nitBulletin, &uStoryList::OpenItem); });
    on(m.mnuDeleteBulletin, "mnuDeleteBulletin_Click", [this] { handOver(nitBulletin, &uStoryList::DeleteItem); });
    on(m.mnuPlayAudio, "mnuPlayAudio_Click", [this] { mnuPlayAudio_Click(); });
    on(m.mnuUpdateAudio, "mnuUpdateAudio_Click", [this] { mnuUpdateAudio_Click(); });
    on(m.mnuAudioFindStories, "mnuAudioFindStories_Click", [this] { mnuAudioFindStories_Click(); });
    on(m.mnuFindAudioAuthor, "mnuFindAudioAuthor_Click", [this] { mnuFindAudioAuthor_Click(); });
    on(m.mnuFindAuthor, "mnuFindAuthor_Click", [this] { mnuFindAuthor_Click(); });
    on(m.mnuArchiveStory, "mnuArchiveStory_Click", [this] { mnuArchive_Click(); });
    on(m.mnuArchiveAudio, "mnuArchiveAudio_Click", [this] { mnuArchive_Click(); });
    on(m.mnuLocked, "mnuLocked_Click", [this] { mnuLocked_Click(); });
    on(m.mnuBulletinLocked, "mnuBulletinLocked_Click", [this] { mnuBulletinLocked_Click(); });
    on(m.mnuMarkAsRead, "mnuMarkAsRead_Click", [this] { mnuMarkRead_Click(true); });
    on(m.mnuMarkasUnread, "mnuMarkasUnread_Click", [this] { mnuMarkRead_Click(false); });
    on(m.mnuMarkAllRead, "mnuMarkAllRead_Click", [this] { mnuMarkAllRead_Click(); });
    // The numbers are the stored sort preference, 1 for created and 0 for last modified, and must
    // match the marks set in PrepareListTitleMenu.
    on(m.mnuSortCreated, "mnuSortCreated_Click", [this] { setSortOrder(1); });
    on(m.mnuSortLastModified, "mnuSortLastModified_Click", [this] { setSortOrder(0); });

    // Cart entries carry their cart number as data: play gets it as it
    // stands, jump without the spaces around it.
    const auto cart = [](const QAction *entry) { return entry->data().toString(); };
    // An entry without a cart number emits nothing, which covers entries that PrepareStoryMenu has
    // blanked.
    const auto play = [this, cart](const QAction *entry) {
        if (!cart(entry).isEmpty())
            emit PlayHDRef(cart(entry));
    };
    const auto jump = [this, cart](const QAction *entry) {
        if (!cart(entry).isEmpty())
            emit JumpToHDRef(cart(entry).trimmed());
    };
    const auto find = [this, cart](const QAction *entry) { findCart(cart(entry)); };
    // The lambda refers to the menus object, which must live as long as the connection. The cart
    // number is read at the click because PrepareStoryMenu rewrites it for each story.
    on(m.mnuPlaySingleCart, "mnuPlaySingleCart_Click", [play, &m] { play(m.mnuPlaySingleCart); });
    on(m.mnuJumpToSingleCart, "mnuJumpToSingleCart_Click", [jump, &m] { jump(m.mnuJumpToSingleCart); });
    on(m.mnuFindSingleCart, "mnuFindSingleCart_Click", [find, &m] { find(m.mnuFindSingleCart); });
    for (QAction *entry : m.mnuPlayCart)
        on(entry, "mnuPlayCart_Click", [play, entry] { play(entry); });
    for (QAction *entry : m.mnuJumpToCart)
        on(entry, "mnuJumpToCart_Click", [jump, entry] { jump(entry); });
    for (QAction *entry : m.mnuFindCart)
        on(entry, "mnuFindCart_Click", [find, entry] { find(entry); });

    // This callback is stored and can run after connectMenus has returned, so it holds its own
    // copy of the connecting lambda. It lets an entry created later be connected like the first
    // one.
    m.priorityAdded = [this, on](QAction *entry) {
        on(entry, "mnuPriority_Click", [this, entry] { mnuPriority_Click(entry); });
    };
    m.sendToAdded = [this, on](QAction *entry) {
        on(entry, "mnuSendAudio_Click", [this, entry] { mnuSendAudio_Click(entry); });
    };
    // The first entry of each list already exists, so it is passed to the callback by hand. Both
    // lists must hold at least one entry here, as front() on an empty list is undefined.
    m.priorityAdded(m.mnuPriority.front());
    m.sendToAdded(m.mnuSendAudio.front());
}

bool uStoryList::mayEdit(bool bulletins) const
{
    // The news database's own rule: with nobody known the rights count as
    // refused.
    return WriteGuard::Permits(directory::Caller::Person(mclsCurrentUser),
                               bulletins ? GuardedWrite::LockBulletin : GuardedWrite::SaveStory);
}

void uStoryList::grdItems_MouseUp(Qt::MouseButton button, bool overHeader)
{
    if (button == Qt::LeftButton) {
        // A later move starts no drag.
        m_dragPending = false;
        m_dragPress = {};
        return;
    }
    if (button != Qt::RightButton)
        return;
    QMenu *menu = overHeader ? PrepareListTitleMenu() : PrepareRowMenu();
    // popup returns at once without waiting for a choice, so the entries must be fully set before
    // it; the command arrives later through triggered.
    if (menu)
        menu->popup(QCursor::pos());
}

QMenu *uStoryList::PrepareRowMenu()
{
    // fillOnce sets the reference to 0 before it reads rows, so a row that is being replaced gets
    // no menu.
    if (m_selectedReference <= 0)
        return nullptr;
    switch (m_selectedCategoryType) {
    case nitStory:
        return PrepareStoryMenu();
    case nitAudio:
        return PrepareAudioMenu();
    case nitBulletin:
        return PrepareBulletinMenu();
    default:
        return nullptr;
    }
}

void uStoryList::ShowRowMenuAtCurrentRow()
{
    QMenu *menu = PrepareRowMenu();
    if (!menu)
        return;
    // Under the current row's title, where the eye already is; the grid's
    // corner when no row is current.
    const QModelIndex current = grdItems->currentIndex();
    // visualRect answers in viewport coordinates, which is why the point is mapped from the
    // viewport and not from the grid, whose origin lies above the header.
    const QRect row = current.isValid() ? grdItems->visualRect(current) : QRect();
    const QPoint at = row.isValid() ? row.bottomLeft() + QPoint(8, 0) : QPoint(8, 8);
    menu->popup(grdItems->viewport()->mapToGlobal(at));
}

void uStoryList::DeleteCurrentRow()
{
    // The row menu's own rules decide (rights, a locked item), and its entry
    // asks the same question as a click on it.
    if (!PrepareRowMenu())
        return;
    const StoryListMenus &m = *m_menus;
    // The last branch can only mean bulletins, since PrepareRowMenu returns null for every type
    // but the three.
    QAction *entry = m_selectedCategoryType == nitStory    ? m.mnuDelete
                     : m_selectedCategoryType == nitAudio  ? m.mnuDeleteAudio
                                                           : m.mnuDeleteBulletin;
    if (entry->isVisible() && entry->isEnabled())
        entry->trigger();
}

QMenu *uStoryList::PrepareListTitleMenu()
{
    if (!mclsCurrentUser)
        return nullptr;
    StoryListMenus &m = *m_menus;
    const int32_t order = mclsCurrentUser->Preferences().StoryListSortOrder();
    // Any other stored order leaves both marks as they were.
    if (order == 0 || order == 1) {
        m.mnuSortCreated->setChecked(order == 1);
        m.mnuSortLastModified->setChecked(order == 0);
    }
    return m.mnuPopupListTitle;
}

QMenu *uStoryList::PrepareStoryMenu()
{
    if (!mclsDatabase)
        return nullptr;
    StoryListMenus &m = *m_menus;
    const bool mayEditStories = mayEdit(false);
    // Read again from the database rather than from the row; if no story comes back, no menu opens
    // and DeleteCurrentRow does nothing.
    const std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(m_selectedReference);
    if (!story)
        return nullptr;

    // Each priority entry carries its priority's number, which may differ
    // from its position once a priority in the middle has been removed.
    const directory::DirectoryTree::Ptr priorities = mclsDatabase->StoryPriorities();
    const int count = priorities ? priorities->Count() : 0;
    // Priorities count from 1 and menu entries from 0, so priority 3 uses entry 2. Existing
    // entries are reused first, and one is added only when the list is too short.
    for (int i = 1; i <= count; ++i) {
        const directory::DirectoryTree::Ptr priority = priorities->Item(static_cast<int16_t>(i));
        if (!priority)
            continue;
        QAction *entry = i <= m.mnuPriority.size() ? m.mnuPriority[i - 1] : m.addPriority();
        entry->setText(priority->Description());
        entry->setData(static_cast<int>(priority->ItemNumber()));
        entry->setChecked(story->Priority() == priority->ItemNumber());
        entry->setVisible(!priority->Description().isEmpty());
    }
    // Hides entries left over from a longer list: with five entries and three priorities, the
    // fourth and fifth. Starting at 2 or above leaves the first entry alone even when there are no
    // priorities.
    for (int i = std::max(count + 1, 2); i <= m.mnuPriority.size(); ++i)
        m.mnuPriority[i - 1]->setVisible(false);

    audiostore::HDItemList *carts = story->HDItems();
    const int cartCount = carts ? carts->Count() : 0;
    // Uses carts without a null check, so it may be called only when cartCount is at least 1. A
    // missing item gives an empty number.
    const auto cartNumber = [carts](int i) {
        const std::shared_ptr<audiostore::HDItem> item = carts->Item(i);
        return item ? item->Reference() : QString();
    };
    m.mnuAudioSep->setVisible(cartCount >= 1);
    const struct {
        QAction *single;
        QMenu *submenu;
        const QList<QAction *> &entries;
        const char *caption;
    } lists[] = {{m.mnuJumpToSingleCart, m.mnuJumpToCartMenu, m.mnuJumpToCart, "Jump to Cart "},
                 {m.mnuPlaySingleCart, m.mnuPlayCartMenu, m.mnuPlayCart, "Play Cart "},
                 {m.mnuFindSingleCart, m.mnuFindCartMenu, m.mnuFindCart, "Find Cart "}};
    for (const auto &list : lists) {
        // One cart shows the single entry, two or more show the submenu, and none shows neither.
        list.single->setVisible(cartCount == 1);
        showSubmenu(list.submenu, cartCount >= 2);
        if (cartCount == 1) {
            list.single->setText(QLatin1String(list.caption) + cartNumber(1));
            list.single->setData(cartNumber(1));
        }
        if (cartCount < 2)
            continue;
        // Goes over the entries rather than the carts: with three carts, the first three entries
        // are filled and the rest are blanked and hidden. No entry is added, so the number of
        // entries limits how many carts are listed.
        for (int i = 1; i <= list.entries.size(); ++i) {
            QAction *entry = list.entries[i - 1];
            const bool used = i <= cartCount;
            entry->setText(used ? QStringLiteral("Cart: ") + cartNumber(i) : QString());
            entry->setData(used ? cartNumber(i) : QString());
            entry->setVisible(used);
        }
    }

    // Only the lowest bit counts as the lock: flags of 5 mean locked, flags of 4 do not.
    const bool locked = (story->flags() & 1) != 0;
    showSubmenu(m.mnuChangePriority, true);
    m.mnuChangePriority->menuAction()->setEnabled(mayEditStories && !locked);
    m.mnuDelete->setEnabled(mayEditStories && !locked);
    // Depends on the category being viewed, not on the story itself.
    m.mnuArchiveStory->setEnabled(m_selectedCategory != kArchiveCategory);
    m.mnuCopy->setEnabled(mayEditStories);
    // Unlike delete and priority, this stays enabled on a locked story, or the lock could not be
    // taken off from here.
    m.mnuLocked->setEnabled(mayEditStories);
    m.mnuLocked->setChecked(locked);

    // Read marks belong to a user, so without one all three entries are hidden; otherwise just one
    // of read and unread is offered.
    if (!mclsCurrentUser) {
        m.mnuMarkAsRead->setVisible(false);
        m.mnuMarkAllRead->setVisible(false);
        m.mnuMarkasUnread->setVisible(false);
    } else {
        const bool read = mclsCurrentUser->Preferences().StoryIsRead(story->Reference());
        m.mnuMarkAsRead->setVisible(!read);
        m.mnuMarkAllRead->setVisible(true);
        m.mnuMarkasUnread->setVisible(read);
    }
    return m.mnuPopupStory;
}

// The send-to entries are not touched here and show what the last UpdateSendToMenu left.
QMenu *uStoryList::PrepareAudioMenu()
{
    // The item is not read here: a deleted one makes the commands do nothing.
    m_menus->mnuArchiveAudio->setEnabled(m_selectedCategory != kArchiveCategory);
    return m_menus->mnuPopupAudio;
}

QMenu *uStoryList::PrepareBulletinMenu()
{
    if (!mclsDatabase)
        return nullptr;
    StoryListMenus &m = *m_menus;
    const bool mayEditBulletins = mayEdit(true);
    const bool locked = mclsDatabase->IsNewsItemLocked(nitBulletin, m_selectedReference);
    // The mark needs the right as well as the lock, so a user without the right sees a locked
    // bulletin unmarked.
    m.mnuBulletinLocked->setChecked(locked && mayEditBulletins);
    // Only a user who may edit bulletins may lock one.
    m.mnuBulletinLocked->setEnabled(mayEditBulletins);
    // Reading the mark still gives the right answer: with the right, the mark equals the lock;
    // without it, the second condition disables the entry anyway.
    m.mnuDeleteBulletin->setEnabled(!m.mnuBulletinLocked->isChecked() && mayEditBulletins);
    return m.mnuPopupBulletin;
}

void uStoryList::UpdateSendToMenu()
{
    StoryListMenus &m = *m_menus;
    cNewsDB::SendToLocations locations;
    if (mclsDatabase)
        locations = mclsDatabase->GetSendToLocations(nitAudio);
    // With no destination the submenu is hidden as a whole, so its old entries can stay unchanged.
    const bool any = !locations.isEmpty();
    showSubmenu(m.mnuSendAudioSubMenu, any);
    m.mnuSendAudioSubSep->setVisible(any);
    if (!any)
        return;
    for (int k = 0; k < locations.size(); ++k) {
        QAction *entry = k < m.mnuSendAudio.size() ? m.mnuSendAudio[k] : m.addSendTo();
        entry->setVisible(true);
        entry->setData(QString::number(locations[k]->Reference()));
        entry->setText(locations[k]->Description());
    }
    // With four entries and two locations, entries 2 and 3 are hidden and lose the reference and
    // text of their earlier destination.
    for (int k = static_cast<int>(locations.size()); k < m.mnuSendAudio.size(); ++k) {
        m.mnuSendAudio[k]->setVisible(false);
        m.mnuSendAudio[k]->setData(QStringLiteral("0"));
        m.mnuSendAudio[k]->setText(QString());
    }
}

} // namespace newscore
