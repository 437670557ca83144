// The story list's item commands: the current row's item read afresh and
// handed to the host (open, copy, print, delete, edit, send, play), the find
// commands that change the list's own search, and the direct commands that
// change the news database (archive, story lock and priority, bulletin lock,
// the audio item refreshed from its cart) or the user's read list. The news
// database reports its own failures; the control adds no second box.

#include "uStoryList.h"

#include "StoryListMenus.h"
#include "StoryListModel.h"

#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/items/cSendTo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/ItemListFilter.h"

#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QAction>
#include <QScopeGuard>
#include <QTableView>

namespace newscore {

namespace {

constexpr int32_t kLockedFlag = 1;

} // namespace

std::shared_ptr<iNewsItem> uStoryList::readItem(enNewsItemType kind) const
{
    if (!mclsDatabase)
        return nullptr;
    switch (kind) {
    case nitStory:
        return mclsDatabase->GetStory(m_selectedReference);
    case nitAudio:
        return mclsDatabase->GetAudio(m_selectedReference);
    case nitBulletin:
        return mclsDatabase->GetBulletin(m_selectedReference);
    default:
        return nullptr;
    }
}

void uStoryList::handOver(enNewsItemType kind, void (uStoryList::*event)(std::shared_ptr<iNewsItem> &))
{
    // An item deleted elsewhere since the fill: nothing to hand over.
    std::shared_ptr<iNewsItem> item = readItem(kind);
    if (item)
        emit(this->*event)(item);
}

void uStoryList::mnuOpen_Click()
{
    const QPointer<uStoryList> self(this);
    handOver(m_selectedCategoryType, &uStoryList::OpenItem);
    // The host marks a story read when it opens it: show that mark.
    if (self)
        UpdateStoriesReadDisplay();
}

void uStoryList::mnuPlayAudio_Click()
{
    const std::shared_ptr<cNewsAudio> audio = mclsDatabase ? mclsDatabase->GetAudio(m_selectedReference) : nullptr;
    if (audio && !audio->HDReference().isEmpty())
        emit PlayHDRef(audio->HDReference());
}

void uStoryList::mnuUpdateAudio_Click()
{
    const std::shared_ptr<cNewsAudio> audio = mclsDatabase ? mclsDatabase->GetAudio(m_selectedReference) : nullptr;
    if (!audio)
        return;
    // The row follows on the database's AudioSaved notice.
    if (mclsDatabase->UpdateAudioFromHDRange(audio->HDReference(), audio->HDReference(), false))
        services::msgBox(QStringLiteral("The Database was successfully updated"), services::vbInformation);
}

void uStoryList::mnuAudioFindStories_Click()
{
    const std::shared_ptr<cNewsAudio> audio = mclsDatabase ? mclsDatabase->GetAudio(m_selectedReference) : nullptr;
    if (!audio)
        return;
    SetCategory(nitStory, 0, false);
    setSearchText(QStringLiteral("Cart:") + audio->HDReference());
}

void uStoryList::mnuFindAudioAuthor_Click()
{
    const std::shared_ptr<cNewsAudio> audio = mclsDatabase ? mclsDatabase->GetAudio(m_selectedReference) : nullptr;
    if (!audio)
        return;
    SetCategory(nitAudio, 0, false);
    setSearchText(QStringLiteral("Author:") + audio->Author());
}

void uStoryList::mnuFindAuthor_Click()
{
    const std::shared_ptr<cNewsStory> story = mclsDatabase ? mclsDatabase->GetStory(m_selectedReference) : nullptr;
    if (!story)
        return;
    const QString author = story->Author().trimmed();
    if (author.isEmpty()) {
        services::msgBox(QStringLiteral("This story does not have an 'Author'"),
                         services::vbExclamation | services::vbOKOnly);
        return;
    }
    setSearchText(QStringLiteral("Author:") + author);
}

void uStoryList::findCart(const QString &cart)
{
    SetCategory(nitAudio, 0, false);
    setSearchText(QStringLiteral("Cart:") + cart);
}

void uStoryList::mnuSendAudio_Click(const QAction *entry)
{
    std::shared_ptr<iNewsItem> audio = readItem(nitAudio);
    if (!audio)
        return;
    // A location deleted meanwhile reaches the host as no location.
    std::shared_ptr<cSendTo> location = mclsDatabase->GetSendToLocation(entry->data().toString().toInt());
    emit SendItem(audio, location);
}

void uStoryList::mnuArchive_Click()
{
    if (!mclsDatabase)
        return;
    if (mclsDatabase->MoveItemToCategory(m_selectedCategoryType, m_selectedReference, kArchiveCategory))
        UpdateDisplay();
}

void uStoryList::mnuLocked_Click()
{
    const QPointer<uStoryList> self(this);
    bool allowed = true;
    emit CanAlterStory(m_selectedReference, allowed);
    if (!self || !allowed || !mclsDatabase)
        return;
    const std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(m_selectedReference);
    if (!story)
        return;
    story->setflags(story->flags() ^ kLockedFlag);
    mclsDatabase->SaveStory(story);
    if (self)
        UpdateDisplay();
}

void uStoryList::mnuPriority_Click(const QAction *entry)
{
    const QPointer<uStoryList> self(this);
    bool allowed = true;
    emit CanAlterStory(m_selectedReference, allowed);
    if (!self || !allowed || !mclsDatabase)
        return;
    // The row follows on the database's StorySaved notice.
    mclsDatabase->ChangeStoryPriority(m_selectedReference, static_cast<int16_t>(entry->data().toInt()));
}

void uStoryList::mnuBulletinLocked_Click()
{
    // The state is the mark as the menu showed it; choosing the entry has
    // already turned the mark over.
    QAction *entry = m_menus->mnuBulletinLocked;
    const bool wasLocked = !entry->isChecked();
    entry->setChecked(wasLocked);
    const QString question = wasLocked ? QStringLiteral("Are you sure you want un-lock this Bulletin?")
                                       : QStringLiteral("Are you sure you want lock this Bulletin?");
    if (services::msgBox(question, services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) !=
        services::vbYes)
        return;
    if (mclsDatabase && !mclsDatabase->SetBulletinLock(m_selectedReference, !wasLocked) && !wasLocked &&
        mclsDatabase->IsNewsItemLocked(nitBulletin, m_selectedReference))
        services::msgBox(QStringLiteral("Another workstation has just locked this Bulletin."),
                         services::vbOKOnly | services::vbInformation);
}

void uStoryList::mnuMarkRead_Click(bool read)
{
    const std::shared_ptr<directory::DirectoryUser> user = mclsCurrentUser;
    if (!user || !mclsDatabase)
        return;
    std::shared_ptr<cNewsStory> story = mclsDatabase->GetStory(m_selectedReference);
    if (!story)
        return;
    if (read)
        user->Preferences().MarkStoryRead(story->Reference());
    else
        user->Preferences().MarkStoryUnread(story->Reference());
    UpdateStoriesReadDisplay();
    emit StoryReadStatusChanged(story, read);
}

void uStoryList::mnuMarkAllRead_Click()
{
    const std::shared_ptr<directory::DirectoryUser> user = mclsCurrentUser;
    if (!user)
        return;
    {
        const services::BusyPointer busy;
        // No row change and no preview while the pass runs.
        const bool wasUpdating = bUpdatingList;
        bUpdatingList = true;
        grdItems->setUpdatesEnabled(false);
        auto restore = qScopeGuard([&] {
            bUpdatingList = wasUpdating;
            grdItems->setUpdatesEnabled(true);
        });
        // Only the rows drawn bold (unread) reach the directory.
        for (int row = 0; row < m_model->rowCount(); ++row)
            if (m_model->row(row).boldTitle)
                user->Preferences().MarkStoryRead(
                    m_model->index(row, colReference).data(StoryListModel::ReferenceRole).toInt());
        UpdateStoriesReadDisplay();
    }
    std::shared_ptr<cNewsStory> all;
    emit StoryReadStatusChanged(all, true);
}

void uStoryList::setSortOrder(int32_t order)
{
    // The directory announces the change, and the list refills on it.
    if (mclsCurrentUser)
        mclsCurrentUser->Preferences().setStoryListSortOrder(order);
}

} // namespace newscore
