// The news database object's cart synchronisation of audio items.

#include "cNewsDB.h"

#include "newscore/storage/CartSync.h"
#include "newscore/storage/StorageContext.h"

#include "audiostore/HDItem.h"

namespace newscore {

bool cNewsDB::UpdateAudioFromHDRange(const QString &StartHDRef, const QString &EndHDRef, bool SilentMode)
{
    // A refresh brings the rows in line with the audio store, which keeps
    // its carts' rights itself.
    const SystemWork own(*this);
    CartSync::RangeHooks hooks;
    hooks.deleteAudio = [this](int32_t reference) { DeleteAudio(reference, false, false, false); };
    hooks.audioChanged = [this] { emit AudioSaved(-1, nullptr, true); };
    return CartSync(storageContext(), m_audioCategories).UpdateRange(StartHDRef, EndHDRef, SilentMode, hooks);
}

bool cNewsDB::InsertOrUpdateAudioByCart(const std::shared_ptr<audiostore::HDItem> &Item, bool TryInsertFirst,
                                        bool RaiseAudioSaved)
{
    const SystemWork own(*this);
    std::optional<int32_t> saved;
    const bool written = CartSync(storageContext(), m_audioCategories).InsertOrUpdate(Item.get(), TryInsertFirst, &saved);
    if (RaiseAudioSaved && saved)
        emit AudioSaved(*saved, nullptr, true);
    return written;
}

} // namespace newscore
