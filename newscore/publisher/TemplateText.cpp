/*
 * Rewrites template text into page text, and takes file paths and name patterns apart. The
 * functions work on copies of their arguments and share no state beyond constants, so the caller
 * sets the order by passing one result on to the next call. Escaped tags have to be made plain
 * before a plain tag is looked up, because the search compares the tag as given. A value has to be
 * escaped before ReplaceTag inserts it with line breaks, or the break tags would be escaped too.
 */
#include "TemplateText.h"

#include "utility/ProductVersion.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

namespace newscore::TemplateText {

namespace {

const QLatin1String kCrLf("\r\n");

// The open marker ends inside the tag, so the rest of the tag's name lies between the markers and
// is kept: "&lt;WKX_TITLE&gt;" becomes "<WKX_TITLE>". With a general row first,
// "&lt;WKXTARROW_A&gt;" would become "<WKXTARROW_A>" and the legacy row would no longer find its
// marker.
struct MarkerStep {
    const char *open, *close, *newOpen, *newClose;
};

// The legacy forms before the general ones, which would also match them.
constexpr MarkerStep kMarkerSteps[] = {
    {"&lt;WKXTARROW", "&gt;", "<WKX", ">"},
    {"%3CWKXTARROW", "%3E", "<WKX", ">"},
    {"&lt;/WKXTARROW", "&gt;", "</WKX", ">"},
    {"%3C/WKXTARROW", "%3E", "</WKX", ">"},
    {"&lt;WKX_BULLETIN_STORY", "&gt;", "<WKX_BULLETINSTORY", ">"},
    {"%3CWKX_BULLETIN_STORY", "%3E", "<WKX_BULLETINSTORY", ">"},
    {"&lt;WKX", "&gt;", "<WKX", ">"},
    {"%3CWKX", "%3E", "<WKX", ">"},
    {"&lt;/WKX", "&gt;", "</WKX", ">"},
    {"%3C/WKX", "%3E", "</WKX", ">"},
};

// Whether XML 1.0 lets a document hold the character: a control character
// other than tab, line feed and carriage return, U+FFFE or U+FFFF makes a
// strict reader refuse the whole file.
bool allowedInXml(char32_t c)
{
    // The gap from 0xD800 to 0xDFFF is the surrogates. EscapeValue copies whole pairs itself and
    // passes single UTF-16 units, so its calls never reach the last range.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// One character replaces one character, so a position found in the result is also valid in the
// original path; WithoutExtension depends on this.
QString slashes(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

// In "<html>\r\n<body>" the break is found at 6 with length 2, so the stamp goes in at 8, at the
// start of the next line.
QString AddPageStamp(const QString &text, const QDateTime &now)
{
    const qsizetype html = text.indexOf(QLatin1String("<HTML>"), 0, Qt::CaseInsensitive);
    if (text.isEmpty() || html < 0)
        return text;
    // A page with a head gets the stamp inside it: a comment or a meta
    // element before "<head>" makes HTML parsers open the head early and
    // find the real one misplaced.
    static const QRegularExpression headTag(QStringLiteral("<head(?=[\\s>/])[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    // The pattern wants a space, "/" or ">" right after "head", so a "<header>" element is not
    // taken for the head.
    const QRegularExpressionMatch head = headTag.match(text, html);
    const qsizetype from = head.hasMatch() ? head.capturedEnd() : html;
    qsizetype breakAt = text.indexOf(kCrLf, from);
    qsizetype breakLength = 2;
    const qsizetype lineFeed = text.indexOf(QLatin1Char('\n'), from);
    // In a CR LF pair the line feed lies one place after breakAt and the pair is kept. A smaller
    // position means a bare line feed comes first, and then one character is skipped instead of
    // two.
    if (breakAt < 0 || (lineFeed >= 0 && lineFeed < breakAt)) {
        breakAt = lineFeed;
        breakLength = 1;
    }
    // Straight after the head tag when something else follows it on its line.
    if (head.hasMatch() && (breakAt < 0 || !text.mid(from, breakAt - from).trimmed().isEmpty())) {
        breakAt = from;
        breakLength = 0;
    }
    // Reached with -1 only in a page without a head, since the step above gives a page with a head
    // a position.
    if (breakAt < 0)
        return text;
    // Hours, minutes and seconds, then the long date.
    const QString moment = now.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char(' ') +
                           QLocale().toString(now.date(), QLocale::LongFormat);
    const QString stamp = QStringLiteral("<!-- WKX last updated this file...") + moment + QStringLiteral(" -->") +
                          kCrLf + QStringLiteral("<meta content=\"Quenlow WKX(OrvellaNews) ") + ql::VersionText() +
                          QStringLiteral("\" name=\"RE-GENERATOR\">") + kCrLf +
                          QStringLiteral("<!-- End of WKX modifications -->") + kCrLf + kCrLf;
    QString stamped = text;
    stamped.insert(breakAt + breakLength, stamp);
    return stamped;
}

QString ReplaceMarkerPair(const QString &text, const QString &openMarker, const QString &closeMarker,
                          const QString &newOpen, const QString &newClose)
{
    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = result.indexOf(openMarker, from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        // The search starts behind the open marker, so the two replaced ranges cannot overlap.
        const qsizetype close = result.indexOf(closeMarker, open + openMarker.size(), Qt::CaseInsensitive);
        if (close < 0)
            break;
        // The close marker first, so the open marker's position stays valid.
        result.replace(close, closeMarker.size(), newClose);
        result.replace(open, openMarker.size(), newOpen);
        // Moving on by one character keeps a new open text that starts with the marker from being
        // found again at the same place, while a further open marker inside the pair is still
        // seen.
        from = open + 1;
    }
    return result;
}

QString UnescapeTemplateTags(const QString &text)
{
    QString result = text;
    for (const MarkerStep &step : kMarkerSteps)
        result = ReplaceMarkerPair(result, QLatin1String(step.open), QLatin1String(step.close),
                                   QLatin1String(step.newOpen), QLatin1String(step.newClose));
    return result;
}

QString ReplaceTag(const QString &text, const QString &tag, const QString &value, bool lineBreaks)
{
    if (!text.contains(tag, Qt::CaseInsensitive))
        return text;
    QString inserted = value;
    if (lineBreaks) {
        // The pair goes first: replacing line feeds alone would leave a carriage return before
        // each break tag.
        inserted.replace(kCrLf, QLatin1String("<br>"));
        inserted.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    }
    QString result = text;
    // The replacement does not search the inserted text, so a value that contains the tag itself
    // is not expanded again.
    result.replace(tag, inserted, Qt::CaseInsensitive);
    return result;
}

QString EscapeValue(const QString &value, bool xml)
{
    QString escaped;
    escaped.reserve(value.size() + value.size() / 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A valid pair is one character above U+FFFF and is copied whole; the extra step of i
        // passes its second half. A half that gets past this test stands alone and is dropped
        // below.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            escaped += c;
            escaped += value.at(++i);
            continue;
        }
        if (c.isSurrogate() || !allowedInXml(c.unicode()))
            continue;
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            // HTML 4 does not define "&apos;", so pages get the numeric form.
            escaped += xml ? QLatin1String("&apos;") : QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

bool IsUnsetAddress(const QString &address)
{
    static const QRegularExpression schemeAlone(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:/*$"));
    const QString trimmed = address.trimmed();
    return trimmed.isEmpty() || schemeAlone.match(trimmed).hasMatch();
}

QString ExpandRepeatBlocks(const QString &text, const QString &openTag, const QString &closeTag,
                           const std::function<QString(const QString &)> &expand)
{
    QString result = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = result.indexOf(openTag, from, Qt::CaseInsensitive);
        if (open < 0)
            break;
        const qsizetype close = result.indexOf(closeTag, open + openTag.size(), Qt::CaseInsensitive);
        if (close < 0)
            break;
        const qsizetype bodyStart = open + openTag.size();
        const QString expansion = expand(result.mid(bodyStart, close - bodyStart));
        result.replace(open, close + closeTag.size() - open, expansion);
        // The expansion is searched from its second character on, so blocks inside it are expanded
        // too. `expand` must not keep returning a further complete block there, or the loop would
        // not end.
        from = open + 1;
    }
    return result;
}

QString ExpandDestinationName(const QString &pattern, int32_t reference, int32_t position, const QDate &today)
{
    QString name = pattern;
    // The inserted texts are numbers and hold none of the codes replaced later. With reference 12
    // and position 3, "*-?.htm" gives "12-3.htm".
    name.replace(QLatin1Char('*'), QString::number(reference));
    name.replace(QLatin1Char('?'), QString::number(position));
    name.replace(QLatin1String("@D"), today.toString(QStringLiteral("dd")), Qt::CaseInsensitive);
    name.replace(QLatin1String("@M"), today.toString(QStringLiteral("MM")), Qt::CaseInsensitive);
    name.replace(QLatin1String("@Y"), today.toString(QStringLiteral("yyyy")), Qt::CaseInsensitive);
    return name;
}

QString WithoutExtension(const QString &path)
{
    const QString name = slashes(path);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A point inside a folder name does not count: "site.old/index" has its last point before the
    // last slash and comes back unchanged. The cut is made in `path`, so its own separators stay.
    return dot > slash ? path.left(dot) : path;
}

QString BaseName(const QString &path)
{
    const QString name = slashes(WithoutExtension(path));
    // Without a slash lastIndexOf gives -1, and the name is taken from 0, which is all of it.
    return name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

QString Extension(const QString &path)
{
    const QString name = slashes(path);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? name.mid(dot + 1) : QString();
}

// For "news/img/a.gif" against "news/b.htm" the folders are "/news/img" and "/news", which gives
// "img"; for "news/a.htm" against "news/sport/b.htm" the result is "..".
QString RelativeFolder(const QString &path, const QString &base)
{
    const auto folderOf = [](const QString &p) {
        const QString name = slashes(p);
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        return QLatin1Char('/') + (slash < 0 ? QString() : name.left(slash));
    };
    // Both taken below one imaginary root, so the working folder plays no part.
    const QString relative = QDir(QDir::cleanPath(folderOf(base))).relativeFilePath(QDir::cleanPath(folderOf(path)));
    // QDir answers "." for the folder itself, which would put a needless step into a link.
    return relative == QLatin1String(".") ? QString() : relative;
}

} // namespace newscore::TemplateText
