/*
 * Converts between OLE dates, DayAndTime records, file times and ISO text, and moves times between
 * the local zone and UTC by way of QDateTime. An OLE date carries no zone, so a zone conversion
 * first attaches one and then reads the wall clock in the target zone. The current time and the
 * local zone both come from the clock services.
 */
#include "DateUtility.h"

#include "services/Clock.h"

#include <QEventLoop>
#include <QLocale>
#include <QTimer>
#include <QRegularExpression>
#include <cmath>

namespace ql {

QDateTime localOleToDateTime(double localDate)
{
    const QDateTime wall = oleToDateTime(localDate);
    // The same date and clock time are relabelled with the local zone; converting instead would
    // shift the hour.
    return QDateTime(wall.date(), wall.time(), services::localZone());
}

double dateTimeToLocalOle(const QDateTime &moment)
{
    return dateTimeToOle(moment.toTimeZone(services::localZone()));
}

double dateTimeToUtcOle(const QDateTime &moment)
{
    return dateTimeToOle(moment.toUTC());
}

QDateTime utcOleToDateTime(double utcDate)
{
    return oleToDateTime(utcDate); // carried with the UTC spec already
}

double DateUtility::CurrentDateTime() const
{
    return dateTimeToLocalOle(services::nowUtc());
}

double DateUtility::NowUTC() const
{
    return dateTimeToUtcOle(services::nowUtc());
}

DayAndTime DateUtility::NowUTCDayAndTime() const
{
    return oleToDayAndTime(NowUTC());
}

double DateUtility::LocalToUtc(double localDate) const
{
    return dateTimeToUtcOle(localOleToDateTime(localDate));
}

double DateUtility::UtcToLocal(double utcDate) const
{
    return dateTimeToLocalOle(utcOleToDateTime(utcDate));
}

DayAndTime DateUtility::LocalDayAndTimeToUtc(const DayAndTime &local, int) const
{
    // A missing time passes through unchanged; converted, its -1 fields would turn into an
    // ordinary date.
    if (!local.isValid())
        return local;
    return oleToDayAndTime(LocalToUtc(dayAndTimeToOle(local)));
}

DayAndTime DateUtility::UtcDayAndTimeToLocal(const DayAndTime &utc) const
{
    if (!utc.isValid())
        return utc;
    return oleToDayAndTime(UtcToLocal(dayAndTimeToOle(utc)));
}

DayAndTime DateUtility::AddSeconds(float seconds, const DayAndTime &from) const
{
    double total = double(from.Seconds) + seconds;
    int32_t day = from.Day;
    // floor, not truncation, lets negative seconds borrow a day: 10 s plus -20 s is -10, the carry
    // is -1, and the result is 86390 s on the day before.
    const double carry = std::floor(total / 86400.0);
    day += static_cast<int32_t>(carry);
    total -= carry * 86400.0;
    return {day, static_cast<float>(total)};
}

double DateUtility::FileTimeToDate(const FileTime &fileTime) const
{
    // Ticks of 100 ns divided by 10000 are milliseconds; what is finer is cut off.
    const quint64 ticks = (quint64(fileTime.HighDateTime) << 32) | fileTime.LowDateTime;
    // 1601-01-01 to 1970-01-01 is 11644473600 seconds.
    const qint64 msSinceUnix = qint64(ticks / 10000) - 11644473600000LL;
    return dateTimeToLocalOle(QDateTime::fromMSecsSinceEpoch(msSinceUnix, Qt::UTC));
}

DayAndTime DateUtility::ParseIsoDateTime(const QString &text) const
{
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?Z?\s*$)"));
    const QRegularExpressionMatch m = iso.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    // The pattern checks only digit counts, so 2024-02-30 or hour 25 is rejected here.
    if (!date.isValid() || h > 23 || mi > 59 || s > 59)
        return {};
    // 06:30:15 gives 6 * 3600 + 30 * 60 + 15 = 23415. A "Z" is accepted but shifts nothing.
    return {dayNumberOf(date), static_cast<float>(h * 3600 + mi * 60 + s)};
}

QString DateUtility::FormatDateTime(double date, int) const
{
    const QDateTime wall = oleToDateTime(date);
    return QLocale().toString(wall.date(), QLocale::ShortFormat) + ' ' +
           wall.time().toString(QStringLiteral("HH:mm:ss"));
}

void DateUtility::Wait(double seconds, bool) const
{
    if (seconds <= 0)
        return;
    // Slots and timers run inside this nested loop, so the caller's own code may be entered again
    // before Wait returns.
    QEventLoop loop;
    QTimer::singleShot(int(std::lround(seconds * 1000.0)), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace ql
