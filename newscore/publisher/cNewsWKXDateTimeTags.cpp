// The date and time tags: now, in local time and in GMT.
#include "cNewsWKX.h"

#include "TemplateText.h"

#include "services/Clock.h"

#include <QLocale>

namespace newscore {

namespace {

struct DateTimeTag {
    const char *tag;
    const char *picture; // "d" short date, "D" long date, "t" hours and minutes
};

constexpr DateTimeTag kDateTimeTags[] = {
    {"CURRENTDATE>", "d"},      {"CURRENTDATELONG>", "D"},  {"CURRENTTIME>", "t"},
    {"CURRENTDATETIME>", "d t"}, {"CURRENTTIMEDATE>", "t d"},
};

QString formatted(const QDateTime &moment, const char *picture)
{
    const QLocale locale;
    QString text;
    for (const char *p = picture; *p; ++p) {
        switch (*p) {
        case 'd':
            text += locale.toString(moment.date(), QLocale::ShortFormat);
            break;
        case 'D':
            text += locale.toString(moment.date(), QLocale::LongFormat);
            break;
        case 't':
            text += moment.time().toString(QStringLiteral("HH:mm"));
            break;
        default:
            text += QLatin1Char(*p);
        }
    }
    return text;
}

} // namespace

QString cNewsWKX::ReplaceDateTimeTags(const QString &text) const
{
    if (!text.contains(QLatin1String("<WKX_"), Qt::CaseInsensitive))
        return text;
    const QDateTime local = services::nowLocal();
    const QDateTime gmt = services::nowUtc();
    QString result = text;
    // Every tag ends in ">", so none is found inside another.
    for (const DateTimeTag &entry : kDateTimeTags) {
        const QString tag = QLatin1String(entry.tag);
        result = TemplateText::ReplaceTag(result, QStringLiteral("<WKX_") + tag, formatted(local, entry.picture), true);
        result = TemplateText::ReplaceTag(result, QStringLiteral("<WKX_GMT") + tag, formatted(gmt, entry.picture), true);
    }
    return result;
}

} // namespace newscore
