#pragma once
// The category icons a dialog of the database settings shows: a fresh icon
// store of its own (the stock pictures alone, never the colour icons of the
// trees that the engine's store also holds) copied into the dialog's own
// image list, in the store's order and under its keys.

namespace ql {
class ImageList;
}

namespace newscore::admin {

// Adds every stock icon to `target` after what it holds; answers how many
// were added. A key the target already holds is passed over.
int CopyStockIcons(ql::ImageList &target);

} // namespace newscore::admin
