/*
 * Holds the entries in one QList and turns the callers' 1-based positions into its 0-based
 * indexes, checking the range before each access, so that a refused position changes nothing and
 * raises no signal.
 */
#include "audiostore/HDItemList.h"

namespace audiostore {

HDItemList::HDItemList(QObject *parent)
    : QObject(parent)
{
}

std::shared_ptr<HDItem> HDItemList::Item(int position) const
{
    if (position < 1 || position > m_items.size())
        return nullptr;
    return m_items.at(position - 1).item;
}

bool HDItemList::Add(std::shared_ptr<HDItem> item, int32_t playCount, int32_t position, const QString &key,
                     int32_t flags, bool raiseChanged)
{
    if (!item)
        return false;
    Entry entry{std::move(item), playCount, key};
    // A position past the end appends just as 0 does: with 3 entries, 2 inserts at index 1 while 4
    // goes last.
    if (position >= 1 && position <= m_items.size())
        m_items.insert(position - 1, std::move(entry));
    else
        m_items.append(std::move(entry));
    if (raiseChanged)
        emit Changed();
    return true;
}

bool HDItemList::Replace(int position, std::shared_ptr<HDItem> item, bool raiseChanged)
{
    if (!item || position < 1 || position > m_items.size())
        return false;
    // Only the item is swapped; the entry keeps its play count and key.
    m_items[position - 1].item = std::move(item);
    if (raiseChanged)
        emit Changed();
    return true;
}

bool HDItemList::Remove(int position)
{
    if (position < 1 || position > m_items.size())
        return false;
    m_items.removeAt(position - 1);
    emit Changed();
    return true;
}

void HDItemList::Clear()
{
    // An already empty list raises no Changed, so its holder is not marked edited for nothing.
    if (m_items.isEmpty())
        return;
    m_items.clear();
    emit Changed();
}

float HDItemList::TotalDuration() const
{
    float total = 0.0f;
    for (const Entry &entry : m_items) {
        // The item needs no null check because Add and Replace refuse a null one; a length of 0 or
        // less adds nothing.
        if (entry.item->Length() > 0)
            total += entry.item->Length();
    }
    return total;
}

int32_t HDItemList::PlayCount(int position) const
{
    return position >= 1 && position <= m_items.size() ? m_items.at(position - 1).playCount : 0;
}

QString HDItemList::Key(int position) const
{
    return position >= 1 && position <= m_items.size() ? m_items.at(position - 1).key : QString();
}

} // namespace audiostore
