#include "StoryTickerFeed.h"

#include "newscore/database/NewsSchema.h"

#include "database/Connection.h"
#include "text/Parameters.h"
#include "vb/VbMath.h"

#include <QStringList>

namespace desk::StoryTickerFeed {

namespace S = newscore::schema::Stories;

Query QueryFor(int32_t sortOrder, int32_t periodSeconds, const QDateTime &nowUtc, const QString &categories)
{
    const QString stamp = database::Connection::quote(sortOrder == 1 ? S::Created : S::LastModified);
    Query query;
    query.where = stamp + QStringLiteral(" > ?");
    // The stored dates are UTC; the binding takes the moment's fields.
    query.values << nowUtc.toUTC().addSecs(-qint64(periodSeconds));
    if (!categories.isEmpty()) {
        QStringList marks;
        for (const QString &part : categories.split(QLatin1Char('|'))) {
            marks << QStringLiteral("?");
            query.values << ql::vbRoundToInt(ql::vbVal(part));
        }
        query.where += QStringLiteral(" AND ") + database::Connection::quote(S::Category) + QStringLiteral(" IN (") +
                       marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    query.order = stamp + QStringLiteral(" DESC");
    return query;
}

QString StoryLink(int32_t reference)
{
    return QStringLiteral("http://%1/story.htm?StoryRef=%2").arg(QLatin1String(kLinkHost)).arg(reference);
}

QString Entry(int32_t reference, const QVariant &title)
{
    // A title is text: a wire story's "<" or "&" must neither show wrongly
    // nor change the ticker.
    const QString text = title.isNull() ? QString() : title.toString().toHtmlEscaped();
    return QStringLiteral("<a HREF=\"") + StoryLink(reference) + QStringLiteral("\"><i><font color=\"#FF0000\">") +
           text + QStringLiteral("</font></i></a>&nbsp;&nbsp;&nbsp;");
}

int32_t StoryReferenceOf(const QString &address)
{
    const QString value = qlGeneral::ExtractParameter(address, QStringLiteral("?StoryRef"), QStringLiteral("="), false,
                                                      QStringLiteral("?"));
    const double number = ql::vbVal(value);
    // A number beyond a story reference's range names no story.
    if (!(number > 0) || number >= 2147483647.5)
        return 0;
    return ql::vbRoundToInt(number);
}

} // namespace desk::StoryTickerFeed
