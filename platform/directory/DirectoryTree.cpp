/*
 * Keeps a tree of shared items, each holding its direct children in the order added. AddChild uses
 * contains to keep loops out; contains, ItemNumbers and FindItem depend on that, because their
 * recursion ends only at items without children. Adding a child does not set its parent item
 * number, which the caller sets separately.
 */
#include "DirectoryTree.h"

#include <algorithm>

namespace directory {

DirectoryTree::Ptr DirectoryTree::create(int16_t itemNumber, const QString &description)
{
    Ptr item(new DirectoryTree());
    item->m_itemNumber = itemNumber;
    item->m_description = description;
    return item;
}

bool DirectoryTree::contains(const DirectoryTree *item) const
{
    if (this == item)
        return true;
    return std::any_of(m_children.begin(), m_children.end(), [item](const Ptr &c) { return c->contains(item); });
}

int16_t DirectoryTree::AddChild(const Ptr &child)
{
    // Searching the child's subtree for this item also catches adding an item to itself, since
    // contains starts with the item it is called on.
    if (!child || child->contains(this))
        return -1;
    m_children.push_back(child);
    return ChildCount();
}

bool DirectoryTree::RemoveChild(int16_t itemNumber)
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [itemNumber](const Ptr &child) { return child->ItemNumber() == itemNumber; });
    if (found == m_children.end())
        return false;
    m_children.erase(found);
    return true;
}

DirectoryTree::Ptr DirectoryTree::Child(int16_t position) const
{
    if (position < 1 || position > ChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(position - 1)];
}

DirectoryTree::Ptr DirectoryTree::SortedItem(int16_t position) const
{
    if (position < 1 || position > ChildCount())
        return nullptr;
    std::vector<Ptr> sorted = m_children;
    // Sorts a copy, so Child keeps the order added. Sort keys 2, 1, 1 with item numbers 5, 9, 4
    // come out as items 4, 9, 5.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Ptr &a, const Ptr &b) {
        if (a->m_sortKey != b->m_sortKey)
            return a->m_sortKey < b->m_sortKey;
        return a->m_itemNumber < b->m_itemNumber;
    });
    return sorted[static_cast<size_t>(position - 1)];
}

QList<int16_t> DirectoryTree::ItemNumbers() const
{
    QList<int16_t> numbers;
    for (const Ptr &c : m_children) {
        numbers.append(c->m_itemNumber);
        numbers.append(c->ItemNumbers());
    }
    return numbers;
}

DirectoryTree::Ptr DirectoryTree::FindItem(int16_t itemNumber)
{
    if (m_itemNumber == itemNumber)
        return shared_from_this();
    for (const Ptr &c : m_children)
        if (Ptr found = c->FindItem(itemNumber))
            return found;
    return nullptr;
}

} // namespace directory
