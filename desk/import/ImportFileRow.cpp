/*
 * Reads and extends an import row's name=value record and turns its times, dates and cut ids into
 * texts, some padded so that they sort correctly as plain text.
 */
#include "ImportFileRow.h"

#include "text/Parameters.h"
#include "utility/DayAndTime.h"
#include "utility/TimeText.h"
#include "utility/UtilityObjects.h"

#include <QFileInfo>

namespace desk::importwizard {

QString RecordValue(const QString &record, const QString &name)
{
    return qlGeneral::ExtractParameterEx(record, name, QStringLiteral("="), false, QStringLiteral(" "), true);
}

QString AppendRecordPair(const QString &record, const QString &name, const QString &value)
{
    return ql::globalUtility().AppendPair(record, name, value);
}

// Rounds to single precision and seven significant digits: 12.3456789 becomes "12.34568".
QString TimeCellText(double seconds)
{
    // QString::number never uses the locale's decimal comma.
    return QString::number(double(float(seconds)), 'g', 7);
}

QString LengthText(double seconds) { return ql::formatSeconds(seconds, ql::tsCartLength); }

// Zeros on the left put "7" before "12"; an id longer than 32 characters stays whole.
QString CutIdSortKey(const QString &cutId) { return cutId.rightJustified(32, QLatin1Char('0')); }

// Noon on day 45292 gives "00000045292.50000000", so text order is time order.
QString DateNumberText(const QDateTime &localTime)
{
    return QString::number(ql::dateTimeToOle(localTime), 'f', 8).rightJustified(20, QLatin1Char('0'));
}

QString LastModifiedText(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return DateNumberText(info.lastModified());
}

// Goes by the file name's last extension alone, without opening the file.
bool IsTransportFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

} // namespace desk::importwizard
