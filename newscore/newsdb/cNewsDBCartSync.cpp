// The news database object's cart synchronisation of audio items.

#include "cNewsDB.h"

#include "newscore/storage/CartSync.h"

#include "audiostore/HDItem.h"

namespace newscore {

bool cNewsDB::UpdateAudioFromHDRange(const QString &StartHDRef, const QString &EndHDRef, bool SilentMode)
{
    return CartSync(*this).UpdateRange(StartHDRef, EndHDRef, SilentMode);
}

bool cNewsDB::InsertOrUpdateAudioByCart(const std::shared_ptr<audiostore::HDItem> &Item, bool TryInsertFirst,
                                        bool RaiseAudioSaved)
{
    return CartSync(*this).InsertOrUpdate(Item.get(), TryInsertFirst, RaiseAudioSaved);
}

} // namespace newscore
