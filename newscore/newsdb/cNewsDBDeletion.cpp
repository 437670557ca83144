// The news database object's deletions of stories and audio items, and the
// story priority change.

#include "cNewsDB.h"

#include "newscore/storage/ItemDeletion.h"
#include "newscore/storage/StorageContext.h"
#include "newscore/storage/StoryPriority.h"

namespace newscore {

bool cNewsDB::DeleteStory(int32_t Reference, bool, bool)
{
    return ItemDeletion(*this).DeleteStory(Reference);
}

bool cNewsDB::DeleteAudio(int32_t Reference, bool CheckStories, bool DeleteHDItem, bool TriggerAudioCallbacks)
{
    return ItemDeletion(*this).DeleteAudio(Reference, CheckStories, DeleteHDItem, TriggerAudioCallbacks);
}

bool cNewsDB::ChangeStoryPriority(int32_t Reference, int16_t NewPriority)
{
    if (!StoryPriority::Change(storageContext(), m_storyPriorities, Reference, NewPriority))
        return false;
    emit StorySaved(Reference, nullptr, true);
    return true;
}

} // namespace newscore
