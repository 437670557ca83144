#include "SqlText.h"

#include "utility/DayAndTime.h"

namespace qlGeneral {

QString LikeEscapeClause()
{
    return QString::fromLatin1(kLikeEscapeClause);
}

QString EscapeSQLText(const QString &text, bool, bool forLike)
{
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        if (c.isSurrogate()) {
            // A lone half of a pair becomes U+FFFD: a UTF-16 statement
            // reader may take the character after it (a closing quote) into
            // the broken one, so it never reaches a statement.
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        if (c == u'\'')
            out += c;
        else if (forLike && (c == u'%' || c == u'_' || c == kLikeEscapeCharacter))
            out += QChar(kLikeEscapeCharacter);
        out += c;
    }
    return out;
}

QString SQLDateLiteral(const QDateTime &wallClock, bool isSQLServer)
{
    const QDateTime wall(wallClock.date(), wallClock.time(), Qt::UTC);
    if (isSQLServer)
        return '\'' + wall.toString(QStringLiteral("yyyyMMdd HH:mm:ss")) + '\'';
    return '\'' + wall.toString(QString::fromLatin1(kSQLiteDateTimeFormat)) + '\'';
}

QString SQLDateLiteral(double oleDate, bool isSQLServer)
{
    return SQLDateLiteral(ql::oleToDateTime(oleDate), isSQLServer);
}

} // namespace qlGeneral
