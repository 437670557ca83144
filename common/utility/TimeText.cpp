#include "TimeText.h"

#include <QStringList>

#include <cmath>

namespace ql {

namespace {

QString two(qint64 n)
{
    return QString::number(n).rightJustified(2, '0');
}

} // namespace

QString formatSeconds(double seconds, int style)
{
    if (std::isnan(seconds))
        seconds = 0;
    if (seconds < 0)
        return (style == tsRemaining ? QString() : QStringLiteral("-")) +
               formatSeconds(-seconds, style == tsRemaining ? tsRecorded : style);

    if (style == tsHundredths) {
        const qint64 hundredths = std::llround(seconds * 100.0);
        const qint64 whole = hundredths / 100;
        return two(whole / 3600) + ':' + two(whole / 60 % 60) + ':' + two(whole % 60) + '.' +
               two(hundredths % 100);
    }

    // A tiny allowance so 59.9999999 (a sum of floats) still reads as a minute.
    const double clean = seconds + 1e-6;
    const qint64 whole = static_cast<qint64>(std::floor(clean));
    const qint64 h = whole / 3600, m = whole / 60 % 60, s = whole % 60;
    switch (style) {
    case tsShortDuration:
        return QString::number(whole / 60) + ':' + two(s);
    case tsTimeOfDay:
        return two(h) + ':' + two(m);
    case tsRemaining:
        return '-' + two(h) + ':' + two(m) + ':' + two(s);
    case tsPlayerTime:
        if (h > 0)
            return QString::number(h) + ':' + two(m) + ':' + two(s);
        return QString::number(whole / 60) + ':' + two(s);
    case tsElapsedTenths: {
        const qint64 tenths = static_cast<qint64>(std::floor(clean * 10)) % 10;
        return two(whole / 60) + ':' + two(s) + '.' + QString::number(tenths);
    }
    case tsLongDuration:
        return QString::number(h) + ':' + two(m) + ':' + two(s);
    case tsCartLength: {
        const qint64 tenths = static_cast<qint64>(std::floor(clean * 10)) % 10;
        const QString tail = two(s) + '.' + QString::number(tenths);
        if (h > 0)
            return QString::number(h) + ':' + two(m) + ':' + tail;
        return QString::number(whole / 60) + ':' + tail;
    }
    case tsHMS:
    case tsRecorded:
    default:
        return two(h) + ':' + two(m) + ':' + two(s);
    }
}

double timeTextToSeconds(const QString &text, int format)
{
    QString t = text.trimmed();
    if (format == ttfMaskedHundredths || format == ttfMaskedHMS)
        t.replace('_', '0');
    if (t.isEmpty())
        return -1;
    const QStringList parts = t.split(':');
    if (parts.size() > 3)
        return -1;
    double total = 0;
    for (int i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        bool ok = false;
        // Only the last part may carry a fraction; a point whatever the locale.
        const double value = (i == parts.size() - 1) ? part.toDouble(&ok) : part.toInt(&ok);
        if (!ok || part.isEmpty() || part.startsWith('-') || part.startsWith('+') || value < 0)
            return -1;
        total = total * 60 + value;
    }
    return total;
}

} // namespace ql
