/*
 * Maps calendar dates and clock times to day numbers and OLE doubles and back, counting from one
 * epoch. oleToDayAndTime goes through oleToDateTime, so both share its rounding to the
 * millisecond.
 */
#include "DayAndTime.h"

#include <cmath>

namespace ql {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

int32_t dayNumberOf(const QDate &date)
{
    return static_cast<int32_t>(kEpoch.daysTo(date));
}

QDate dateOfDayNumber(int32_t day)
{
    return kEpoch.addDays(day);
}

double dateTimeToOle(const QDateTime &wallClock)
{
    const double day = dayNumberOf(wallClock.date());
    const double fraction = wallClock.time().msecsSinceStartOfDay() / kMsPerDay;
    // Before the epoch the fraction still counts forward from the day's start.
    return day >= 0 ? day + fraction : day - fraction;
}

QDateTime oleToDateTime(double oleDate)
{
    double whole = std::trunc(oleDate);
    double fraction = std::fabs(oleDate - whole);
    qint64 ms = std::llround(fraction * kMsPerDay);
    // A fraction within half a millisecond of 1 rounds to 86400000, which QTime does not accept;
    // 1.9999999999 thus becomes day 2 at 00:00.
    if (ms >= qint64(kMsPerDay)) {
        ms -= qint64(kMsPerDay);
        whole += oleDate >= 0 ? 1 : -1;
    }
    const QDate date = dateOfDayNumber(static_cast<int32_t>(whole));
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

DayAndTime oleToDayAndTime(double oleDate)
{
    const QDateTime dt = oleToDateTime(oleDate);
    return {dayNumberOf(dt.date()), static_cast<float>(dt.time().msecsSinceStartOfDay() / 1000.0)};
}

// The -1 marks are not checked here, so a missing time has to be caught with isValid() beforehand.
double dayAndTimeToOle(const DayAndTime &dayAndTime)
{
    const double fraction = dayAndTime.Seconds / 86400.0;
    return dayAndTime.Day >= 0 ? dayAndTime.Day + fraction : dayAndTime.Day - fraction;
}

} // namespace ql
