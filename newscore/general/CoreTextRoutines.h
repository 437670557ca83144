#pragma once
// The text and date routines only the core engine has: fitting a title to a
// width, appending to a text file (the news log), a day-and-time record as a
// date and as ISO text (the one implementation of those date texts), and the
// comparison the next-free-number search sorts with.

#include "utility/DayAndTime.h"

#include <QFontMetrics>
#include <QString>
#include <cstdint>

namespace newscore {

// The text cut so that it fits `width` pixels in `metrics`' font: before the
// last space seen when one was seen (the space dropped), else at the first
// character that did not fit. A text that fits comes back unchanged; no
// ellipsis is added.
QString FitTextToWidth(const QFontMetrics &metrics, const QString &text, int32_t width);

// Appends the text unchanged (no line end added) to the file, creating the
// file but never its folder. False for an empty name, a file that cannot be
// opened or a failed write. The text is written as UTF-8, the code page of
// this system.
bool AppendTextToFile(const QString &fileName, const QString &text);

// The OLE date of the record: the day plus the seconds; the date -1
// (29 December 1899, midnight) when either field is -1.
double DateFromDayAndTime(const ql::DayAndTime &dayAndTime);
// "yyyy-MM-ddTHH:mm:ss" of the record, converted from local time to UTC
// first when `ToUniversal`; "Z" appended only when both flags are set.
// Fractions of a second are dropped. The record -1 gives the date -1.
QString DayAndTimeToISO(const ql::DayAndTime &dayAndTime, bool ToUniversal, bool AddZ);

// The names other parts of the engine know these two routines by.
inline double DayAndSecondsToDate(const ql::DayAndTime &moment)
{
    return DateFromDayAndTime(moment);
}
inline QString FormatXMLDateTime(const ql::DayAndTime &moment, bool ToUTC, bool AddZ)
{
    return DayAndTimeToISO(moment, ToUTC, AddZ);
}

// -1, 0 or 1 as the first is smaller than, equal to or larger than the second.
int16_t CompareIntegers(const int16_t &first, const int16_t &second);

} // namespace newscore
