#include "StoredCartNumber.h"

#include "audiostore/DuzoRazAudio.h"

namespace newscore {

QString StoredCartNumber(const audiostore::DuzoRazAudio *store, const QString &cart)
{
    if (store && store->IsOpen())
        return store->NormaliseCart(cart);
    return cart.trimmed();
}

} // namespace newscore
