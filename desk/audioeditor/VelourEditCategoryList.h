#pragma once
// A category tree in a combo box: every category below the root in tree
// order, its name indented by its depth, its number as the entry's data.
// The tree itself lives in a layer without widgets.

#include "directory/DirectoryTree.h"

class QComboBox;

namespace desk {

void AddTreeToList(const directory::DirectoryTree::Ptr &tree, QComboBox *combo);

} // namespace desk
