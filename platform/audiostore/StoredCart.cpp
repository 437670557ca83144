#include "StoredCart.h"

namespace audiostore {

bool IsStoredCart(const HDItem *item)
{
    // The store stamps a cart's creation when it first saves it.
    return item && item->Created().isValid();
}

std::shared_ptr<HDItem> GetStoredCart(DuzoRazAudio *store, const QString &cart, int32_t loadFlags)
{
    if (!store)
        return nullptr;
    std::shared_ptr<HDItem> item = store->GetHDItem(cart, loadFlags);
    return IsStoredCart(item.get()) ? item : nullptr;
}

} // namespace audiostore
