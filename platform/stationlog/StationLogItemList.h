#pragma once
// An ordered list of log entries: an hour being built, or what the advert
// importer read. Positions count from 1.

#include "StationLogItem.h"

#include <QList>
#include <cstdint>

namespace stationlog {

class StationLogItemList {
public:
    void Append(const StationLogItem &item) { m_items.append(item); }
    void Clear() { m_items.clear(); }
    int32_t Count() const { return int32_t(m_items.size()); }
    // The entry at a position (1 to Count).
    const StationLogItem &Item(int32_t position) const { return m_items.at(position - 1); }
    StationLogItem &Item(int32_t position) { return m_items[position - 1]; }
    const QList<StationLogItem> &Items() const { return m_items; }

    // The position of the first entry of that kind at that time of day; 0
    // when there is none.
    int32_t FindFirst(int32_t itemType, float time) const;

private:
    QList<StationLogItem> m_items;
};

} // namespace stationlog
