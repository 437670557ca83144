#pragma once
// The date-and-time record the programs pass to the directory: a day number
// (whole days since 30 December 1899) and the seconds after midnight, in the
// workstation's local time.

#include <QDateTime>
#include <cstdint>

namespace directory {

struct DateTimeRecord {
    int32_t Day = 0;
    float Seconds = 0.0f;
};

// The local moment of the record, in the clock's zone, to the millisecond.
QDateTime LocalMomentOf(const DateTimeRecord &record);

} // namespace directory
