#pragma once
// The play list of a cart player: its entries, which one is current, and
// the entry it finished last. The cart player plays the current entry and
// moves on through the list; the list player raises its own events for the
// window that shows it (PlayoutCodes.h, kListEvent...).

#include "PlayLog.h"

#include <QObject>
#include <QList>
#include <memory>

namespace audiostore {
class HDItem;
class HDItemList;
} // namespace audiostore

namespace playout {

class ListPlayer : public QObject {
    Q_OBJECT
public:
    ListPlayer() = default;

    // Copies the list's items; the first becomes current. False (the list
    // left as it was) for an empty list.
    bool LoadList(const audiostore::HDItemList &list);
    int16_t Count() const { return int16_t(m_items.size()); }
    // Entry 1 .. Count; null outside.
    std::shared_ptr<audiostore::HDItem> Item(int position) const;
    // The current entry's position; 0 when the list is played through or
    // empty.
    int16_t CurrentIndex() const { return m_current; }
    std::shared_ptr<audiostore::HDItem> CurrentItem() const { return Item(m_current); }
    // Adds an item before `position` (0: at the end).
    bool Add(std::shared_ptr<audiostore::HDItem> item, int position = 0);
    // Removes an entry; the current one cannot be removed.
    bool Remove(int position);
    void Clear();
    // The entry the list finished last.
    const PlayLogEntry &LastLogEntry() const { return m_lastLog; }

    // From the cart player: the current entry finished with this entry;
    // moves to the next one. True when there is a next one.
    bool finishCurrent(const PlayLogEntry &entry);

signals:
    void ListEvent(int32_t code, int16_t position);

private:
    QList<std::shared_ptr<audiostore::HDItem>> m_items;
    int16_t m_current = 0;
    PlayLogEntry m_lastLog;
};

} // namespace playout
