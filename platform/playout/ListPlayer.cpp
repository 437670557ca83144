#include "ListPlayer.h"

#include "PlayoutCodes.h"

#include "audiostore/HDItemList.h"

namespace playout {

bool ListPlayer::LoadList(const audiostore::HDItemList &list)
{
    QList<std::shared_ptr<audiostore::HDItem>> items;
    for (int i = 1; i <= list.Count(); ++i)
        if (const std::shared_ptr<audiostore::HDItem> item = list.Item(i))
            for (int play = 0; play < std::max(1, list.PlayCount(i)); ++play)
                items << item->Clone();
    if (items.isEmpty())
        return false;
    m_items = items;
    m_current = 1;
    emit ListEvent(kListEventEntriesToShow, m_current);
    emit ListEvent(kListEventCurrentChanged, m_current);
    return true;
}

std::shared_ptr<audiostore::HDItem> ListPlayer::Item(int position) const
{
    return position >= 1 && position <= m_items.size() ? m_items[position - 1] : nullptr;
}

bool ListPlayer::Add(std::shared_ptr<audiostore::HDItem> item, int position)
{
    if (!item)
        return false;
    if (position >= 1 && position <= m_items.size()) {
        m_items.insert(position - 1, std::move(item));
        if (m_current >= position)
            ++m_current;
    } else {
        m_items << std::move(item);
        position = int(m_items.size());
    }
    emit ListEvent(kListEventEntryAdded, int16_t(position));
    return true;
}

bool ListPlayer::Remove(int position)
{
    if (position < 1 || position > m_items.size() || position == m_current)
        return false;
    m_items.removeAt(position - 1);
    if (m_current > position)
        --m_current;
    emit ListEvent(kListEventEntryRemoved, int16_t(position));
    if (m_items.isEmpty())
        emit ListEvent(kListEventNothingToShow, 0);
    return true;
}

void ListPlayer::Clear()
{
    const bool had = !m_items.isEmpty();
    m_items.clear();
    m_current = 0;
    if (had)
        emit ListEvent(kListEventNothingToShow, 0);
}

bool ListPlayer::finishCurrent(const PlayLogEntry &entry)
{
    m_lastLog = entry;
    if (m_current < 1)
        return false;
    if (m_current < m_items.size()) {
        ++m_current;
        emit ListEvent(kListEventCurrentChanged, m_current);
        return true;
    }
    m_current = 0;
    emit ListEvent(kListEventNothingToShow, 0);
    return false;
}

} // namespace playout
