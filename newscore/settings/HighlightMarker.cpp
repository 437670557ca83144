#include "HighlightMarker.h"

#include <QList>

namespace newscore {

namespace {

bool startsWithAt(const QString &text, qsizetype at, QLatin1StringView what)
{
    return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Where the element that starts at `at` (a '<') ends: one past its '>', or the
// end of the text. Quoted attribute values may hold '>'.
qsizetype tagEnd(const QString &html, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return html.size();
}

qsizetype findOrEnd(const QString &html, QLatin1StringView what, qsizetype from)
{
    const qsizetype found = html.indexOf(what, from, Qt::CaseInsensitive);
    return found < 0 ? html.size() : found;
}

// Where markup that is not text to mark ends, when `at` starts some: a
// comment, a tag, or a script or style element with its content. -1 when
// the '<' at `at` is plain text ("a < b").
qsizetype markupEnd(const QString &html, qsizetype at)
{
    if (startsWithAt(html, at, QLatin1StringView("<!--"))) {
        const qsizetype close = findOrEnd(html, QLatin1StringView("-->"), at + 4);
        return qMin(close + 3, html.size());
    }
    const QChar next = at + 1 < html.size() ? html.at(at + 1) : QChar();
    const bool isTag = (next.isLetter() && next.unicode() < 128) || next == u'/' || next == u'!' || next == u'?';
    if (!isTag)
        return -1;
    const qsizetype end = tagEnd(html, at);
    for (const auto raw : {QLatin1StringView("script"), QLatin1StringView("style")}) {
        const qsizetype nameEnd = at + 1 + raw.size();
        if (startsWithAt(html, at + 1, raw) && nameEnd < html.size() && !html.at(nameEnd).isLetterOrNumber()) {
            const QString closing = QStringLiteral("</") + raw;
            const qsizetype close = html.indexOf(closing, end, Qt::CaseInsensitive);
            return close < 0 ? html.size() : tagEnd(html, close);
        }
    }
    return end;
}

QString decodeEntity(QStringView name)
{
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.size() > 1 && (name.at(1) == u'x' || name.at(1) == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                        : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF)
            return code == 0xA0 ? QStringLiteral(" ") : QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
    }
    static const struct {
        const char *name;
        char16_t text;
    } kNamed[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '}};
    for (const auto &named : kNamed)
        if (name == QLatin1StringView(named.name))
            return QString(QChar(named.text));
    // An entity we do not decode stands as one character no entry can match.
    return QString(QChar(QChar::ObjectReplacementCharacter));
}

// The text the reader sees of raw[begin, end), with, for each character of
// it, where its raw form starts and ends (an entity's characters share its
// whole reference, so a match never splits one).
struct DecodedText {
    QString text;
    QList<qsizetype> rawStart;
    QList<qsizetype> rawEnd;
};

DecodedText decode(const QString &html, qsizetype begin, qsizetype end)
{
    DecodedText decoded;
    for (qsizetype i = begin; i < end;) {
        qsizetype next = i + 1;
        QString chars(html.at(i));
        if (html.at(i) == u'&') {
            const qsizetype semicolon = html.indexOf(u';', i + 1);
            if (semicolon > i + 1 && semicolon < end && semicolon - i <= 32) {
                const QStringView name = QStringView(html).mid(i + 1, semicolon - i - 1);
                bool plain = true;
                for (const QChar c : name)
                    plain = plain && (c.isLetterOrNumber() || c == u'#');
                if (plain) {
                    chars = decodeEntity(name);
                    next = semicolon + 1;
                }
            }
        } else if (html.at(i) == QChar(0xA0)) {
            chars = QStringLiteral(" ");
        }
        for (const QChar c : chars) {
            decoded.text += c;
            decoded.rawStart << i;
            decoded.rawEnd << next;
        }
        i = next;
    }
    return decoded;
}

// Marks one run of text; appends the result to `out`.
bool markRun(const QString &html, qsizetype begin, qsizetype end, const QString &entry, QString &out)
{
    const DecodedText run = decode(html, begin, end);
    const qsizetype n = run.text.size();
    auto boundary = [&](qsizetype k) { return k == 0 || k == n || run.rawStart[k] != run.rawStart[k - 1]; };
    bool marked = false;
    qsizetype copied = begin;
    qsizetype from = 0;
    while (from < n) {
        const qsizetype at = run.text.indexOf(entry, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype stop = at + entry.size();
        if (!boundary(at) || !boundary(stop)) {
            from = at + 1;
            continue;
        }
        const qsizetype rawFrom = run.rawStart[at];
        const qsizetype rawTo = run.rawEnd[stop - 1];
        out += QStringView(html).mid(copied, rawFrom - copied);
        out += kHighlightSpanStart;
        out += QStringView(html).mid(rawFrom, rawTo - rawFrom);
        out += kHighlightSpanEnd;
        copied = rawTo;
        marked = true;
        from = stop;
    }
    out += QStringView(html).mid(copied, end - copied);
    return marked;
}

} // namespace

bool MarkHighlightEntry(QString &html, const QString &entry)
{
    if (entry.isEmpty())
        return false;
    QString out;
    out.reserve(html.size() + 64);
    bool marked = false;
    qsizetype textStart = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype markup = html.at(i) == u'<' ? markupEnd(html, i) : -1;
        if (markup < 0) {
            ++i;
            continue;
        }
        marked = markRun(html, textStart, i, entry, out) || marked;
        out += QStringView(html).mid(i, markup - i);
        i = textStart = markup;
    }
    marked = markRun(html, textStart, html.size(), entry, out) || marked;
    if (marked)
        html = out;
    return marked;
}

} // namespace newscore
