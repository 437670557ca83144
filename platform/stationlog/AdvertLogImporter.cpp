/*
 * Walks the day's adverts in the order the database gives them, numbers a break at each change of
 * time, and appends those that pass the filters and the limit.
 */
#include "AdvertLogImporter.h"

#include "audiostore/DuzoRazAudio.h"

namespace stationlog {

int32_t AdvertLogImporter::Import(const AdvertLog &log, bool append, int32_t firstBreak, float breakTime)
{
    if (!append)
        m_list.Clear();
    // The list is already cleared by now, so a replacing import without an open database leaves it
    // empty.
    if (!m_database || !m_database->IsOpen())
        return 0;
    const StationLogItemList adverts = m_database->ReadAdvertLog(log);
    int32_t read = 0, breakNumber = 0, inBreak = 0;
    float currentBreak = -1.0f;
    for (StationLogItem advert : adverts.Items()) {
        // Times 100, 100, 200 make breaks 1, 1, 2. Numbering comes before the filters, so
        // firstBreak counts skipped breaks too.
        if (breakNumber == 0 || advert.Time != currentBreak) {
            ++breakNumber;
            currentBreak = advert.Time;
            inBreak = 0;
        }
        if ((firstBreak > 0 && breakNumber < firstBreak) || (breakTime >= 0.0f && advert.Time != breakTime))
            continue;
        if (m_maximumPerBreak > 0 && inBreak >= m_maximumPerBreak)
            continue;
        ++inBreak;
        if (m_store && !advert.HDReference.isEmpty() && (advert.Title.isEmpty() || advert.Duration <= 0.0f))
            if (std::shared_ptr<audiostore::HDItem> cart = m_store->GetHDItem(advert.HDReference)) {
                if (advert.Title.isEmpty())
                    advert.Title = cart->Title();
                if (advert.Duration <= 0.0f)
                    advert.Duration = cart->Duration();
                // Taken only after the duration is filled in.
                advert.PlayLength = advert.Length();
            }
        m_list.Append(advert);
        ++read;
    }
    return read;
}

} // namespace stationlog
