// The news database object's moves of items between categories.

#include "cNewsDB.h"

#include "newscore/storage/ItemMover.h"
#include "newscore/storage/StorageContext.h"

namespace newscore {

bool cNewsDB::MoveItemToCategory(enNewsItemType ItemType, int32_t Reference, int32_t Category)
{
    const std::optional<GuardedWrite> write = ItemType == nitStory    ? std::optional(GuardedWrite::MoveStory)
                                              : ItemType == nitAudio    ? std::optional(GuardedWrite::MoveAudio)
                                              : ItemType == nitBulletin ? std::optional(GuardedWrite::MoveBulletin)
                                                                        : std::nullopt;
    if (write && !mayWrite(*write))
        return false;
    ItemMover mover(storageContext(), m_storyCategories, m_audioCategories, m_bulletinCategories);
    const std::optional<ItemMover::Moved> moved = mover.Move(ItemType, Reference, Category);
    if (!moved)
        return false;
    // A story's event comes before those of the audio items that followed
    // it; each audio item's comes after its cart's question, whose move the
    // audio store announces on its way.
    switch (ItemType) {
    case nitStory:
        emit StorySaved(Reference, nullptr, true);
        for (const ItemMover::ArchivedAudio &audio : moved->followers) {
            mover.OfferArchiveCart(audio);
            emit AudioSaved(audio.reference, nullptr, true);
        }
        break;
    case nitAudio:
        if (moved->archived)
            mover.OfferArchiveCart(*moved->archived);
        emit AudioSaved(Reference, nullptr, true);
        break;
    default:
        emit BulletinSaved(Reference, nullptr, true);
        break;
    }
    return true;
}

} // namespace newscore
