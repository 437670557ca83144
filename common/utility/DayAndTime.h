#pragma once
// Dates as the system stores and compares them.
//
// An OLE date is a double counting days since 30 December 1899, the time of
// day as the fraction; before that day the whole part counts back and the
// fraction still counts forward (-1.25 is 29 December 1899, 06:00). OLE dates
// carry no zone: whether one is local time or UTC is the caller's knowledge.
//
// DayAndTime splits a date into its day number and its seconds of the day;
// -1 in either field marks a missing time.

#include <QDateTime>
#include <cstdint>

namespace ql {

struct DayAndTime {
    int32_t Day = -1;
    float Seconds = -1.0f;

    bool isValid() const { return Day != -1 && Seconds >= 0.0f; }
    bool operator==(const DayAndTime &) const = default;
};

// The OLE date of a wall-clock date and time (the QDateTime's zone is ignored).
double dateTimeToOle(const QDateTime &wallClock);
// The wall-clock date and time of an OLE date, carried in a QDateTime of
// Qt::UTC spec (a zone-less moment), rounded to the millisecond.
QDateTime oleToDateTime(double oleDate);

// Whole days and seconds of the day of an OLE date, and back (exact inverses).
DayAndTime oleToDayAndTime(double oleDate);
double dayAndTimeToOle(const DayAndTime &dayAndTime);

// The day number of a calendar date, and back.
int32_t dayNumberOf(const QDate &date);
QDate dateOfDayNumber(int32_t day);

} // namespace ql
