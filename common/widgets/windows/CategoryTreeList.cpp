/*
 * Flattens a category tree into a combo list by recursion, each parent ahead of its children, with
 * dashes showing the depth.
 */
#include "CategoryTreeList.h"

#include "icons/CategoryIcons.h"
#include "widgets/controls/uComboImageBox.h"

namespace ql {

void AddCategoryTreeToList(uComboImageBox *list, const QString &imageKeyPrefix,
                           const directory::DirectoryTree::Ptr &item, int16_t depth)
{
    if (!list || !item)
        return;
    const QString text = depth >= 1 ? QString(2 * depth, QLatin1Char('-')) + item->Description() : item->Description();
    // GetItemImageKey is given a list by reference, so an empty one stands in when the combo has
    // none.
    static const ImageList noImages;
    const ImageList &images = list->imageList() ? *list->imageList() : noImages;
    list->AddItem(text, item->ItemNumber(), GetItemImageKey(item, imageKeyPrefix, images));
    // ChildAt counts from 1 here, up to and including ChildCount.
    for (int16_t position = 1; position <= item->ChildCount(); ++position)
        AddCategoryTreeToList(list, imageKeyPrefix, item->ChildAt(position), static_cast<int16_t>(depth + 1));
}

} // namespace ql
