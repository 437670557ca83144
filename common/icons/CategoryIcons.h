#pragma once
// The small square or circular colour icons that stand for categories in
// lists and trees, keyed by a prefix naming the tree ("scat", "acat", "bcat",
// "dcat") and the item number.

#include "ImageList.h"

#include "directory/DirectoryTree.h"

#include <cstdint>

namespace ql {

enum IconStyle : int32_t {
    isSquare = 1,
    isCircle = 2, // every other value draws a square
};

// Removes the list's icons of this prefix and draws a fresh 16 x 16 icon for
// every item of the tree. A list bound to a view is left as it is.
void BuildIconImageList(const directory::DirectoryTree::Ptr &root, const QString &prefix, int32_t style,
                        ImageList &list, int32_t lineColour);
// Draws one item's icon, adds it and recurses into its children.
void RenderItemIcons(const directory::DirectoryTree::Ptr &item, const QString &prefix, int32_t style,
                     ImageList &list, int32_t lineColour);
// One icon: the category colour `backColour` (an OLE colour) on the mask colour.
QImage DrawCategoryIcon(int32_t backColour, int32_t style, int32_t lineColour, const QColor &maskColour);
// Adds every icon of `source` to `target` under its own key; false at the
// first key the target already holds.
bool CopyCategoryIcons(const ImageList &source, ImageList &target);
// The key to show for an item: its IconReference when the list holds that
// image, else prefix + item number.
QString GetItemImageKey(const directory::DirectoryTree::Ptr &item, const QString &prefix, const ImageList &list);

} // namespace ql
