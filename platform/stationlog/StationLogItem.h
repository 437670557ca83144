#pragma once
// One entry of a station log: an hour header, a cart, a text to read or an
// advert break, with what the playout side needs to run it.

#include "LogHourStamp.h"

#include <QString>
#include <cstdint>

namespace stationlog {

// The kinds of entry.
enum StationLogItemType : int32_t {
    sliCart = 2,       // an entry that plays a cart
    sliAdvertBreak = 4,
    sliText = 8,       // a text to read, without a cart
    sliHourEnd = 97,
    sliHourHeader = 98,
};

class StationLogItem {
public:
    int32_t ItemType = 0;
    double Day = 0.0;
    float Time = 0.0f;
    LogHourStamp Stamp;
    QString Title;
    QString Text1; // the out-cue
    QString HDReference; // the cart, "" for none
    float Duration = 0.0f;
    float PlayLength = 0.0f;
    QString Text;
    int32_t ClassCode = 0;
    int32_t Level1 = 0;
    int32_t Level2 = 0;
    double HeaderOption1 = 0.0;

    // How long the entry plays: its duration, never below 0.
    float Length() const { return Duration > 0.0f ? Duration : 0.0f; }
    void SetLevels(int32_t first, int32_t second)
    {
        Level1 = first;
        Level2 = second;
    }

    bool operator==(const StationLogItem &) const = default;
};

} // namespace stationlog
