/*
 * Expands the tokens in two passes: the short spellings are first rewritten to their 24-hour
 * spellings, which then receive the digits.
 */
#include "HourTokens.h"

#include "services/Clock.h"

namespace ql {

QString ExpandHourTokens(const QString &text)
{
    const QDateTime now = services::nowLocal();
    const QDateTime next = now.addSecs(3600);
    // Maps hours 0 to 23 onto 1 to 12: hour 0 gives (0 + 11) % 12 + 1 = 12, and hour 13 gives 1.
    const auto hour12 = [](const QDateTime &t) { return QString::number((t.time().hour() + 11) % 12 + 1); };
    QString result = text;
    result.replace(QLatin1String("<CURRENTHOUR>"), QLatin1String("<CURRENTHOUR24>"), Qt::CaseInsensitive);
    result.replace(QLatin1String("<NEXTHOUR>"), QLatin1String("<NEXTHOUR24>"), Qt::CaseInsensitive);
    result.replace(QLatin1String("<CURRENTHOUR24>"), now.toString(QStringLiteral("HH")), Qt::CaseInsensitive);
    result.replace(QLatin1String("<NEXTHOUR24>"), next.toString(QStringLiteral("HH")), Qt::CaseInsensitive);
    result.replace(QLatin1String("<CURRENTHOUR12>"), hour12(now), Qt::CaseInsensitive);
    result.replace(QLatin1String("<NEXTHOUR12>"), hour12(next), Qt::CaseInsensitive);
    return result;
}

} // namespace ql
