/*
 * Turns a day number and seconds into a local moment, counting from 30 December 1899, so day 2 is
 * 1 January 1900.
 */
#include "DateTimeRecord.h"

#include "services/Clock.h"

#include <cmath>

namespace directory {

QDateTime LocalMomentOf(const DateTimeRecord &record)
{
    const QDate date = QDate(1899, 12, 30).addDays(record.Day);
    const auto msecs = static_cast<qint64>(std::floor(double(record.Seconds) * 1000.0));
    return QDateTime(date, QTime(0, 0), services::localZone()).addMSecs(msecs);
}

} // namespace directory
