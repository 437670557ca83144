/*
 * Holds small text, file and date helpers that share no state. The two date routines build on each
 * other: the ISO text falls back on the OLE date when the record has no time to format.
 */
#include "CoreTextRoutines.h"

#include "config/FileModes.h"
#include "text/TextRoutines.h"
#include "utility/UtilityObjects.h"

#include <QFile>

namespace newscore {

QString FitTextToWidth(const QFontMetrics &metrics, const QString &text, int32_t width)
{
    if (text.isEmpty())
        return {};
    QString result;
    qsizetype lastSpace = -1; // the position in `result` where the last space would go
    // `result` is a prefix of `text` throughout, so its length is also the index of the next
    // character.
    while (result.size() < text.size()) {
        const QChar next = text.at(result.size());
        // Noted before the width is tested: when the space itself does not fit, the whole word
        // before it is kept. If "News at ten" overflows at the "e", the cut is at position 7 and
        // gives "News at".
        if (next == QLatin1Char(' '))
            lastSpace = result.size();
        if (metrics.horizontalAdvance(result + next) > width)
            return lastSpace >= 0 ? result.left(lastSpace) : result;
        result.append(next);
    }
    return result;
}

bool AppendTextToFile(const QString &fileName, const QString &text)
{
    if (fileName.isEmpty())
        return false;
    // A new log is made with the data mode, whatever the umask.
    if (!config::CreateFileIfMissing(fileName, config::SecretReaders::Group))
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = text.toUtf8();
    // Counts bytes, not characters: "é" is one character but two bytes in UTF-8.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // Read after the close, which flushes the buffer: a full disk may only show up there.
    return written && file.error() == QFileDevice::NoError;
}

double DateFromDayAndTime(const ql::DayAndTime &dayAndTime)
{
    if (dayAndTime.Day == -1 || dayAndTime.Seconds == -1.0f)
        return -1.0;
    return ql::dayAndTimeToOle(dayAndTime);
}

QString DayAndTimeToISO(const ql::DayAndTime &dayAndTime, bool ToUniversal, bool AddZ)
{
    const ql::DayAndTime moment =
        ToUniversal ? ql::dateUtility().LocalDayAndTimeToUtc(dayAndTime) : dayAndTime;
    QString text = qlGeneral::FormatISODateTime(moment);
    // For the date -1 this gives "1899-12-29T00:00:00".
    if (text.isEmpty()) // a missing time stands for the date -1
        text = ql::oleToDateTime(DateFromDayAndTime(moment)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // "Z" marks UTC, so a local time must not carry it.
    if (ToUniversal && AddZ)
        text += QLatin1Char('Z');
    return text;
}

int16_t CompareIntegers(const int16_t &first, const int16_t &second)
{
    // Compared rather than subtracted: -30000 less 10000 is -40000, which does not fit 16 bits and
    // would change sign.
    if (first < second)
        return -1;
    return first > second ? 1 : 0;
}

} // namespace newscore
