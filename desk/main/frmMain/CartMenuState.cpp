#include "CartMenuState.h"

#include "audiostore/HDItem.h"

namespace desk {

CartMenuState CartMenuStateFor(const audiostore::HDItem &item, bool mayEditCart, bool alwaysUseExternalEditor)
{
    CartMenuState state;
    state.deleteCart = item.Length() >= 0;
    state.editCart = mayEditCart;
    state.playCart = item.Duration(1) > 0;
    state.externalEditorDefault = alwaysUseExternalEditor;
    return state;
}

} // namespace desk
