/*
 * Finds an entry by its kind and exact time, answering its position or 0.
 */
#include "StationLogItemList.h"

namespace stationlog {

int32_t StationLogItemList::FindFirst(int32_t itemType, float time) const
{
    for (int32_t i = 0; i < Count(); ++i)
        if (m_items[i].ItemType == itemType && m_items[i].Time == time)
            return i + 1;
    return 0;
}

} // namespace stationlog
