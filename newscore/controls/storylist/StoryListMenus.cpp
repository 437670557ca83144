/*
 * Builds the four pop-up menus in the constructor with small helpers that make a menu, submenu,
 * entry or separator and set its object name. Entries are appended, so the order of the
 * constructor's statements is the order on screen. Later, addPriority and addSendTo lengthen two
 * of the lists the constructor began and report each new action through a callback.
 */
#include "StoryListMenus.h"

#include <QAction>
#include <QFont>
#include <QMenu>

namespace newscore {

namespace {

// The title names the pop-up for the accessibility tools; a pop-up never
// shows it.
QMenu *popup(QWidget *parent, const char *name, const QString &title)
{
    // The parent widget owns the menu and deletes it; the class's defaulted destructor deletes
    // nothing, so the menu pointers are good only while the parent lives.
    auto *menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QMenu *submenu(QMenu *parent, const char *name, const QString &caption)
{
    QMenu *menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // The parent menu lists this action, not the QMenu itself, so the name goes on both and a
    // lookup by name works for either.
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QAction *entry(QMenu *menu, const char *name, const QString &caption, bool shown = true)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setVisible(shown);
    return action;
}

QAction *checkable(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = entry(menu, name, caption);
    action->setCheckable(true);
    return action;
}

// A separator is an action too; it is named and returned so that it can be shown or hidden along
// with the entries around it.
QAction *separator(QMenu *menu, const char *name, bool shown = true)
{
    QAction *action = menu->addSeparator();
    action->setObjectName(QLatin1String(name));
    action->setVisible(shown);
    return action;
}

// The entries share one object name and have no caption yet, so only the position in the list
// tells them apart. Just the first starts visible; with kCartEntries at 20, entries 2 to 20 wait
// hidden until they are needed.
QList<QAction *> cartEntries(QMenu *menu, const char *name)
{
    QList<QAction *> entries;
    for (int i = 1; i <= StoryListMenus::kCartEntries; ++i)
        entries << entry(menu, name, QString(), i == 1);
    return entries;
}

} // namespace

StoryListMenus::StoryListMenus(QWidget *parent)
{
    // The short pointer stands for the menu being filled and moves on to the next pop-up at each
    // popup() call below.
    QMenu *m = mnuPopupStory = popup(parent, "mnuPopupStory", QStringLiteral("Story"));
    mnuOpen = entry(m, "mnuOpen", QStringLiteral("&Open Story"));
    mnuAudioSep = separator(m, "mnuAudioSep");
    // Each cart command exists twice under one caption and mnemonic, as a plain entry and as a
    // submenu with an entry per cart. Both forms keep their place in the menu, so switching
    // between them is a matter of visibility and never of inserting or removing actions.
    mnuPlaySingleCart = entry(m, "mnuPlaySingleCart", QStringLiteral("P&lay Cart"), false);
    mnuPlayCartMenu = submenu(m, "mnuPlayCartMenu", QStringLiteral("P&lay Cart"));
    // A submenu is hidden through its action; setVisible on the QMenu would act on the pop-up
    // window, not on its line in the parent menu.
    mnuPlayCartMenu->menuAction()->setVisible(false);
    mnuPlayCart = cartEntries(mnuPlayCartMenu, "mnuPlayCart");
    mnuFindSingleCart = entry(m, "mnuFindSingleCart", QStringLiteral("F&ind Cart"));
    mnuFindCartMenu = submenu(m, "mnuFindCartMenu", QStringLiteral("F&ind Cart"));
    mnuFindCart = cartEntries(mnuFindCartMenu, "mnuFindCart");
    mnuJumpToSingleCart = entry(m, "mnuJumpToSingleCart", QStringLiteral("&Jump to Cart"), false);
    mnuJumpToCartMenu = submenu(m, "mnuJumpToCartMenu", QStringLiteral("&Jump to Cart"));
    mnuJumpToCartMenu->menuAction()->setVisible(false);
    mnuJumpToCart = cartEntries(mnuJumpToCartMenu, "mnuJumpToCart");
    mnuFindSep = separator(m, "mnuFindSep");
    mnuFindStories = submenu(m, "mnuFindStories", QStringLiteral("&Find Stories"));
    mnuFindAuthor = entry(mnuFindStories, "mnuFindAuthor", QStringLiteral("By the same &Author"));
    mnuCopySep = separator(m, "mnuCopySep");
    mnuCopy = entry(m, "mnuCopy", QStringLiteral("&Copy Story"));
    mnuPrintStory = entry(m, "mnuPrintStory", QStringLiteral("&Print Story"));
    mnuDeleteSep = separator(m, "mnuDeleteSep");
    mnuArchiveStory = entry(m, "mnuArchiveStory", QStringLiteral("&Archive Story"));
    mnuDelete = entry(m, "mnuDelete", QStringLiteral("&Delete Story"));
    // The separator starts hidden together with the three read-mark entries below it.
    mnuReadSep = separator(m, "mnuReadSep", false);
    mnuMarkAsRead = entry(m, "mnuMarkAsRead", QStringLiteral("Mark as &Read"), false);
    mnuMarkasUnread = entry(m, "mnuMarkasUnread", QStringLiteral("Mark as un-&read"), false);
    mnuMarkAllRead = entry(m, "mnuMarkAllRead", QStringLiteral("Mark a&ll as Read"), false);
    mnuPrioritySep = separator(m, "mnuPrioritySep");
    mnuChangePriority = submenu(m, "mnuChangePriority", QStringLiteral("Change Story Priority"));
    // The list starts with one entry, number 1 at index 0, and its number is also kept as the
    // action's data. Entries from addPriority get neither caption nor data here; the caller or the
    // callback supplies them.
    mnuPriority << checkable(mnuChangePriority, "mnuPriority", QStringLiteral("Priority1"));
    mnuPriority.front()->setData(1);
    mnuLockedSep = separator(m, "mnuLockedSep");
    mnuLocked = checkable(m, "mnuLocked", QStringLiteral("Locked"));
    m->setDefaultAction(mnuOpen);

    m = mnuPopupAudio = popup(parent, "mnuPopupAudio", QStringLiteral("Audio Item"));
    mnuOpenAudio = entry(m, "mnuOpenAudio", QStringLiteral("&Open Cart"));
    mnuPlayAudio = entry(m, "mnuPlayAudio", QStringLiteral("P&lay Cart"));
    mnuAudioEditSep = separator(m, "mnuAudioEditSep");
    mnuEditAudio = entry(m, "mnuEditAudio", QStringLiteral("&Edit Database Information"));
    mnuUpdateAudio = entry(m, "mnuUpdateAudio", QStringLiteral("&Update Database Information from Cart"));
    mnuFindAudioSep = separator(m, "mnuFindAudioSep");
    mnuAudioFindStories = entry(m, "mnuAudioFindStories", QStringLiteral("Find &Stories using this Cart"));
    mnuFindAudio = submenu(m, "mnuFindAudio", QStringLiteral("&Find Audio"));
    mnuFindAudioAuthor = entry(mnuFindAudio, "mnuFindAudioAuthor", QStringLiteral("By the same &Author"));
    mnuSendAudioSubSep = separator(m, "mnuSendAudioSubSep");
    mnuSendAudioSubMenu = submenu(m, "mnuSendAudioSubMenu", QStringLiteral("&Send-To"));
    // The first send-to entry is made without a caption, at index 0 of the list.
    mnuSendAudio << entry(mnuSendAudioSubMenu, "mnuSendAudio", QString());
    mnuDeleteAudioSep = separator(m, "mnuDeleteAudioSep");
    mnuArchiveAudio = entry(m, "mnuArchiveAudio", QStringLiteral("&Archive Audio"));
    mnuDeleteAudio = entry(m, "mnuDeleteAudio", QStringLiteral("&Delete Audio"));
    m->setDefaultAction(mnuOpenAudio);

    m = mnuPopupBulletin = popup(parent, "mnuPopupBulletin", QStringLiteral("Bulletin"));
    mnuOpenBulletin = entry(m, "mnuOpenBulletin", QStringLiteral("&Open Bulletin"));
    mnuBulletinLockSep = separator(m, "mnuBulletinLockSep");
    mnuBulletinLocked = checkable(m, "mnuBulletinLocked", QStringLiteral("Bulletin &Locked"));
    mnuDeleteBulletinSep = separator(m, "mnuDeleteBulletinSep");
    mnuDeleteBulletin = entry(m, "mnuDeleteBulletin", QStringLiteral("&Delete Bulletin"));
    m->setDefaultAction(mnuOpenBulletin);

    m = mnuPopupListTitle = popup(parent, "mnuPopupListTitle", QStringLiteral("Sort Order"));
    // The two sort entries are checkable but share no action group, so checking one does not
    // uncheck the other; whoever marks them must set both.
    mnuSortCreated = checkable(m, "mnuSortCreated", QStringLiteral("Sort Stories by Created"));
    mnuSortLastModified = checkable(m, "mnuSortLastModified", QStringLiteral("Sort Stories by Last &Modified"));

    m_popups = {mnuPopupStory, mnuPopupAudio, mnuPopupBulletin, mnuPopupListTitle};
}

StoryListMenus::~StoryListMenus() = default;

// The action joins the list before the callback runs, so the callback can take its number from the
// list's size: after the first call the size is 2 and the new action is entry 2, at index 1.
// Without a callback the action is still added and returned. The entry made in the constructor
// never passes through here and has to be connected separately.
QAction *StoryListMenus::addPriority()
{
    QAction *action = checkable(mnuChangePriority, "mnuPriority", QString());
    mnuPriority << action;
    if (priorityAdded)
        priorityAdded(action);
    return action;
}

// Works in the same order as addPriority, but the entry is not checkable and counts from 0: the
// first call adds entry 1 at index 1.
QAction *StoryListMenus::addSendTo()
{
    QAction *action = entry(mnuSendAudioSubMenu, "mnuSendAudio", QString());
    mnuSendAudio << action;
    if (sendToAdded)
        sendToAdded(action);
    return action;
}

} // namespace newscore
