#pragma once
// Reads a day's advert log of a station database into a list of advert
// entries (kind 4), each at the time of its break, with the cart's title and
// length from the audio store where the log leaves them out.

#include "StationLogDatabase.h"
#include "StationLogItemList.h"

#include <cstdint>

namespace audiostore {
class DuzoRazAudio;
}

namespace stationlog {

class AdvertLogImporter {
public:
    // The audio store (may be null), the open station database and its
    // configuration's most adverts a break (0: all).
    void SetAudioStore(audiostore::DuzoRazAudio *store) { m_store = store; }
    void SetDatabase(StationLogDatabase *database) { m_database = database; }
    void SetConfigurationValue(int32_t maximumAdvertsPerBreak) { m_maximumPerBreak = maximumAdvertsPerBreak; }

    // Reads the log into List(): after the list's entries when `append`,
    // else in place of them; only the break at `breakTime` when it is 0 or
    // more, and only the breaks from `firstBreak` (1 the first, -1 all).
    // The number of adverts read.
    int32_t Import(const AdvertLog &log, bool append, int32_t firstBreak, float breakTime);

    StationLogItemList &List() { return m_list; }

private:
    audiostore::DuzoRazAudio *m_store = nullptr;
    StationLogDatabase *m_database = nullptr;
    int32_t m_maximumPerBreak = 0;
    StationLogItemList m_list;
};

} // namespace stationlog
