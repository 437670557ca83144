/*
 * Flattens a category tree into combo box entries by walking it depth first, each parent directly
 * before its children.
 */
#include "VelourEditCategoryList.h"

#include <QComboBox>

namespace desk {

namespace {
void addBelow(const directory::DirectoryTree &node, int depth, QComboBox *combo)
{
    // Children are numbered from 1, up to and including ChildCount().
    for (int16_t i = 1; i <= node.ChildCount(); ++i) {
        const auto child = node.Child(i);
        if (!child)
            continue;
        // Three blanks per level: a grandchild of the root has depth 1 and gets three.
        combo->addItem(QString(depth * 3, QLatin1Char(' ')) + child->Description(), int(child->ItemNumber()));
        addBelow(*child, depth + 1, combo);
    }
}
} // namespace

// Entries are appended after those the combo already holds; a null tree or combo adds nothing.
void AddTreeToList(const directory::DirectoryTree::Ptr &tree, QComboBox *combo)
{
    if (tree && combo)
        addBelow(*tree, 0, combo);
}

} // namespace desk
