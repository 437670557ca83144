/*
 * Turns OLE dates into text and text back into OLE dates, where the whole part is the day and the
 * fraction the time of day. Both directions share the short date format of the current locale, so
 * a text made under one locale may not read back under another. Parsing tries date with time, then
 * date alone, then time alone, and the first format that matches wins.
 */
#include "newscore/items/ItemDateText.h"

#include "utility/DayAndTime.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace newscore {

namespace {

// The locale's short date with a four-digit year, so a text reads back as the
// same date.
QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Tested first because replacing "yy" inside "yyyy" would double it: "dd/MM/yy" becomes
    // "dd/MM/yyyy", which must then stay as it is.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

} // namespace

QString GeneralDateText(double oleDate)
{
    const QDateTime wall = ql::oleToDateTime(oleDate);
    const double whole = std::floor(oleDate);
    const bool hasDate = whole != 0.0;
    const bool hasTime = oleDate != whole;
    const QString date = QLocale().toString(wall.date(), shortDateFormat());
    const QString time = wall.time().toString(QStringLiteral("HH:mm:ss"));
    if (hasDate && !hasTime)
        return date;
    // Also taken for 0 itself, which has neither part and gives "00:00:00".
    if (!hasDate)
        return time;
    return date + QLatin1Char(' ') + time;
}

std::optional<double> ParseDateText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    const QString shortDate = shortDateFormat();
    const QStringList dateTimeFormats{
        shortDate + QStringLiteral(" HH:mm:ss"), shortDate + QStringLiteral(" HH:mm"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),   QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),      QStringLiteral("dd MMM yyyy HH:mm:ss"),
        QStringLiteral("dd MMM yyyy HH:mm"),
    };
    for (const QString &format : dateTimeFormats) {
        // A format has to match the whole text, so a date without a time fails all of these and
        // goes on to the next list.
        const QDateTime moment = locale.toDateTime(trimmed, format);
        if (moment.isValid())
            return ql::dateTimeToOle(moment);
    }
    const QStringList dateFormats{shortDate, locale.dateFormat(QLocale::LongFormat), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("dd MMM yyyy")};
    for (const QString &format : dateFormats) {
        const QDate day = locale.toDate(trimmed, format);
        if (day.isValid())
            return double(ql::dayNumberOf(day));
    }
    const QStringList timeFormats{QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")};
    for (const QString &format : timeFormats) {
        const QTime time = locale.toTime(trimmed, format);
        // A time alone is a fraction of day 0: 06:00 is 21600000 / 86400000 = 0.25.
        if (time.isValid())
            return time.msecsSinceStartOfDay() / 86400000.0;
    }
    return std::nullopt;
}

} // namespace newscore
