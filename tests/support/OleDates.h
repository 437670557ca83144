#pragma once
// OLE dates as the tests write and read them: whole days since 30 December
// 1899 with the time of day as the fraction, in no zone of their own.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <QtGlobal>

namespace testsupport {

inline double oleDate(const QDate &date, const QTime &time = QTime(0, 0))
{
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

// The wall-clock time an OLE date stands for, as "yyyy-MM-dd hh:mm:ss";
// "0" for no date.
inline QString oleDateText(double date)
{
    if (date == 0)
        return QStringLiteral("0");
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return epoch.addMSecs(qRound64(date * 86400000.0)).toString("yyyy-MM-dd hh:mm:ss");
}

} // namespace testsupport
