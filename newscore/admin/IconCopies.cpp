#include "IconCopies.h"

#include "newscore/icons/IconStore.h"

#include "icons/ImageList.h"

namespace newscore::admin {

int CopyStockIcons(ql::ImageList &target)
{
    IconStore holder;
    holder.Load();
    int added = 0;
    for (int16_t index = 1; index <= holder.Count(); ++index) {
        const CategoryIconEntry icon = holder.Item(index);
        if (target.Add(icon.Key, icon.Picture))
            ++added;
    }
    holder.Unload();
    return added;
}

} // namespace newscore::admin
