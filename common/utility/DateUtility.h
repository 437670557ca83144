#pragma once
// Dates and times: the current time (from the replaceable clock of the
// platform services), conversions between local time and UTC (in the clock's
// zone), OLE dates, DayAndTime records, ISO texts and the numbered time texts.

#include "DayAndTime.h"
#include "TimeText.h"

#include <QString>
#include <cstdint>

namespace ql {

// A Windows file time: 100-nanosecond steps since 1601, UTC, in two halves.
struct FileTime {
    uint32_t LowDateTime = 0;
    uint32_t HighDateTime = 0;
};

class DateUtility {
public:
    // Now, as an OLE date.
    double CurrentDateTime() const; // local time
    double NowUTC() const;
    DayAndTime NowUTCDayAndTime() const;

    double LocalToUtc(double localDate) const;
    double UtcToLocal(double utcDate) const;
    DayAndTime LocalDayAndTimeToUtc(const DayAndTime &local, int option = 0) const;
    DayAndTime UtcDayAndTimeToLocal(const DayAndTime &utc) const;

    DayAndTime DateToDayAndTime(double date) const { return oleToDayAndTime(date); }
    double DayAndTimeToDate(const DayAndTime &dt) const { return dayAndTimeToOle(dt); }
    // The day-and-time that many seconds later, carrying whole days.
    DayAndTime AddSeconds(float seconds, const DayAndTime &from) const;

    // The file time as a local OLE date.
    double FileTimeToDate(const FileTime &fileTime) const;

    // "YYYY-MM-DDThh:mm:ss", with or without a trailing "Z" (and fractions of
    // a second, ignored) into a DayAndTime; {-1, -1} when the text is no such date.
    DayAndTime ParseIsoDateTime(const QString &text) const;

    // The numbered time texts (TimeText.h); the three names are one routine.
    QString FormatSeconds(double seconds, int style) const { return formatSeconds(seconds, style); }
    QString SecondsToText(double seconds, int style) const { return formatSeconds(seconds, style); }
    QString SecondsToTimeText(double seconds, int style) const { return formatSeconds(seconds, style); }

    // A date and time as text: style 2 is the locale's short date and "hh:mm:ss".
    QString FormatDateTime(double date, int style = 2) const;

    // Waits that many seconds while the program's events go on (a local
    // event loop), so windows keep painting; `flag` is kept for callers.
    void Wait(double seconds, bool flag = false) const;
};

// Conversions between OLE dates and QDateTime in the clock's zone.
QDateTime localOleToDateTime(double localDate); // a QDateTime in the clock's zone
double dateTimeToLocalOle(const QDateTime &moment);
double dateTimeToUtcOle(const QDateTime &moment);
QDateTime utcOleToDateTime(double utcDate); // a QDateTime in UTC

} // namespace ql
