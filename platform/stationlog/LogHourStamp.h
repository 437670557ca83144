#pragma once
// One hour of a station log: a day number (whole days since 30 December
// 1899) and the hour's time of day in seconds after midnight.

#include <cstdint>

namespace stationlog {

struct LogHourStamp {
    int32_t Day = 0;
    float Time = 0.0f;

    bool operator==(const LogHourStamp &) const = default;
};

} // namespace stationlog
