#pragma once
// The story list's four pop-up menus with their entries, each entry a named
// action (objectName): the story, audio and bulletin menus of a row and the
// column-title menu. The lists of cart, priority and send-to entries grow on
// demand and never shrink. The rules that show, enable and mark entries
// before a menu opens belong to the list (uStoryListMenus.cpp).

#include <QList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace newscore {

class StoryListMenus {
public:
    // Entries of the cart lists made when the menus are built.
    static constexpr int kCartEntries = 20;

    explicit StoryListMenus(QWidget *parent);
    ~StoryListMenus();
    StoryListMenus(const StoryListMenus &) = delete;
    StoryListMenus &operator=(const StoryListMenus &) = delete;

    // Story menu.
    QMenu *mnuPopupStory;
    QAction *mnuOpen, *mnuAudioSep, *mnuPlaySingleCart;
    QMenu *mnuPlayCartMenu;
    QList<QAction *> mnuPlayCart; // entry i at i - 1
    QAction *mnuFindSingleCart;
    QMenu *mnuFindCartMenu;
    QList<QAction *> mnuFindCart;
    QAction *mnuJumpToSingleCart;
    QMenu *mnuJumpToCartMenu;
    QList<QAction *> mnuJumpToCart;
    QAction *mnuFindSep;
    QMenu *mnuFindStories;
    QAction *mnuFindAuthor, *mnuCopySep, *mnuCopy, *mnuPrintStory, *mnuDeleteSep, *mnuArchiveStory, *mnuDelete,
        *mnuReadSep, *mnuMarkAsRead, *mnuMarkasUnread, *mnuMarkAllRead, *mnuPrioritySep;
    QMenu *mnuChangePriority;
    QList<QAction *> mnuPriority; // entry i at i - 1
    QAction *mnuLockedSep, *mnuLocked;

    // Audio menu.
    QMenu *mnuPopupAudio;
    QAction *mnuOpenAudio, *mnuPlayAudio, *mnuAudioEditSep, *mnuEditAudio, *mnuUpdateAudio, *mnuFindAudioSep,
        *mnuAudioFindStories;
    QMenu *mnuFindAudio;
    QAction *mnuFindAudioAuthor, *mnuSendAudioSubSep;
    QMenu *mnuSendAudioSubMenu;
    QList<QAction *> mnuSendAudio; // entry k at k
    QAction *mnuDeleteAudioSep, *mnuArchiveAudio, *mnuDeleteAudio;

    // Bulletin menu.
    QMenu *mnuPopupBulletin;
    QAction *mnuOpenBulletin, *mnuBulletinLockSep, *mnuBulletinLocked, *mnuDeleteBulletinSep, *mnuDeleteBulletin;

    // Column-title menu.
    QMenu *mnuPopupListTitle;
    QAction *mnuSortCreated, *mnuSortLastModified;

    // One more entry at the end of the priority or send-to list, handed to
    // priorityAdded or sendToAdded so that its command is connected.
    QAction *addPriority();
    QAction *addSendTo();
    std::function<void(QAction *)> priorityAdded, sendToAdded;

private:
    QList<QMenu *> m_popups;
};

} // namespace newscore
