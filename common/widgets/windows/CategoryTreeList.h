#pragma once
// Fills a category list from a category tree: the routine the category
// chooser and every category combo use.

#include "directory/DirectoryTree.h"

#include <QString>
#include <cstdint>

namespace ql {

class uComboImageBox;

// Adds one entry for the item (its Description, preceded by "-" twice the
// depth; its ItemNumber as item data; the image key GetItemImageKey gives for
// the item, the key prefix and the list's image list), then the item's
// children in order at depth + 1. Nothing when the list or the item is missing.
void AddCategoryTreeToList(uComboImageBox *list, const QString &imageKeyPrefix,
                           const directory::DirectoryTree::Ptr &item, int16_t depth);

} // namespace ql
