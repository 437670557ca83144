/*
 * Builds the news log's folder, file name and line purely from the values passed in: no clock is
 * read and no disk is touched, so the caller supplies the moment and does the writing.
 */
#include "NewsLog.h"

namespace newscore::NewsLog {

QString LogFolder(const QString &databaseLocation)
{
    if (databaseLocation.isEmpty())
        return {};
    return databaseLocation + QStringLiteral("/Logs");
}

QString LogFileName(const QString &databaseLocation, const QString &computerName, const QDate &date)
{
    return LogFolder(databaseLocation) + QLatin1Char('/') + computerName + QLatin1Char('.') +
           date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

QString LogLine(const QTime &time, const QString &text)
{
    return time.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + text + QStringLiteral("\r\n");
}

} // namespace newscore::NewsLog
