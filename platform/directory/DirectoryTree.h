#pragma once
// A category, priority or destination tree held in memory. Every item is
// itself a DirectoryTree with an ordered list of children; the root has item
// number 0. Items are shared: a window that kept a tree from before a reload
// keeps the old one for as long as it holds it.

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace directory {

class DirectoryTree : public std::enable_shared_from_this<DirectoryTree> {
public:
    using Ptr = std::shared_ptr<DirectoryTree>;

    static Ptr create(int16_t itemNumber = 0, const QString &description = {});

    int16_t ItemNumber() const { return m_itemNumber; }
    void setItemNumber(int16_t n) { m_itemNumber = n; }
    const QString &Description() const { return m_description; }
    void setDescription(const QString &d) { m_description = d; }
    int16_t SortKey() const { return m_sortKey; }
    void setSortKey(int16_t k) { m_sortKey = k; }
    int16_t ParentItemNumber() const { return m_parentItemNumber; }
    void setParentItemNumber(int16_t n) { m_parentItemNumber = n; }
    // OLE colours. A back colour of 0 means none; the system window-text
    // colour as fore colour means none of its own.
    int32_t BackColour() const { return m_backColour; }
    void setBackColour(int32_t c) { m_backColour = c; }
    int32_t ForeColour() const { return m_foreColour; }
    void setForeColour(int32_t c) { m_foreColour = c; }
    float AverageDuration() const { return m_averageDuration; }
    void setAverageDuration(float d) { m_averageDuration = d; }
    int32_t KillHours() const { return m_killHours; }
    void setKillHours(int32_t h) { m_killHours = h; }
    int32_t EndHours() const { return m_endHours; }
    void setEndHours(int32_t h) { m_endHours = h; }
    int32_t UserLong() const { return m_userLong; }
    void setUserLong(int32_t v) { m_userLong = v; }
    const QString &UserString() const { return m_userString; }
    void setUserString(const QString &s) { m_userString = s; }
    // The key of the item's icon in the category icon set; empty when none.
    const QString &IconReference() const { return m_iconReference; }
    void setIconReference(const QString &k) { m_iconReference = k; }

    // Appends a child as the last one; refuses (-1) an item that would make
    // the tree loop (itself or one of its ancestors' subtrees holding this).
    int16_t AddChild(const Ptr &child);
    // Takes the direct child of that number away (with everything below
    // it); false when no child carries the number.
    bool RemoveChild(int16_t itemNumber);
    int16_t ChildCount() const { return static_cast<int16_t>(m_children.size()); }
    int16_t Count() const { return ChildCount(); }
    // The child at a 1-based position in the order added, or null.
    Ptr Child(int16_t position) const;
    Ptr ChildAt(int16_t position) const { return Child(position); }
    Ptr Item(int16_t position) const { return Child(position); }
    // The child at a 1-based position ordered by sort key, then item number.
    Ptr SortedItem(int16_t position) const;
    // The numbers of every item below this one, at any depth, depth first.
    QList<int16_t> ItemNumbers() const;
    // This item or the one below it with that number, or null.
    Ptr FindItem(int16_t itemNumber);

    // Window-text colour: "no colour of its own".
    static constexpr int32_t kNoForeColour = static_cast<int32_t>(0x80000008);

private:
    DirectoryTree() = default;
    bool contains(const DirectoryTree *item) const;

    int16_t m_itemNumber = 0;
    QString m_description;
    int16_t m_sortKey = 0;
    int16_t m_parentItemNumber = 0;
    int32_t m_backColour = 0;
    int32_t m_foreColour = kNoForeColour;
    float m_averageDuration = 0;
    int32_t m_killHours = 0;
    int32_t m_endHours = 0;
    int32_t m_userLong = 0;
    QString m_userString;
    QString m_iconReference;
    std::vector<Ptr> m_children;
};

} // namespace directory
