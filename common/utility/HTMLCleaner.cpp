#include "HTMLCleaner.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <initializer_list>
#include <optional>

namespace ql {

namespace {

bool isOneOf(const QString &name, std::initializer_list<const char *> names)
{
    for (const char *candidate : names)
        if (name == QLatin1String(candidate))
            return true;
    return false;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isHeading(const QString &name)
{
    return name.size() == 2 && name.at(0) == u'h' && name.at(1) >= u'1' && name.at(1) <= u'6';
}

// Elements with no end tag.
bool isVoid(const QString &name)
{
    return isOneOf(name, {"br", "img", "hr", "meta", "link", "input", "wbr", "col", "area", "base", "basefont", "embed",
                          "param", "source", "track"});
}

// Elements whose content goes with them.
bool isDropped(const QString &name)
{
    return isOneOf(name, {"script", "style", "title"});
}

// Elements that are removed but stand on lines of their own: what they hold
// becomes a paragraph, so the text reads in the same lines.
bool isBlockBoundary(const QString &name)
{
    return isOneOf(name,
                   {"div",     "blockquote", "pre",  "center", "address",    "section",  "article", "header", "footer",
                    "nav",     "aside",      "main", "figure", "figcaption", "dl",       "dd",      "dt",     "table",
                    "caption", "tr",         "td",   "th",     "form",       "fieldset", "hr"});
}

// The simple inline tag an element is kept as; empty for none.
QString inlineTagOf(const QString &name)
{
    if (isOneOf(name, {"b", "i", "u", "s"}))
        return name;
    if (name == QLatin1String("strong"))
        return QStringLiteral("b");
    if (name == QLatin1String("em"))
        return QStringLiteral("i");
    if (name == QLatin1String("strike"))
        return QStringLiteral("s");
    return {};
}

struct Attribute {
    QString name;
    QString value;
};

struct Tag {
    QString name;
    QList<Attribute> attributes;
    bool end = false;

    QString attribute(const char *attributeName) const
    {
        for (const Attribute &a : attributes)
            if (a.name == QLatin1String(attributeName))
                return a.value;
        return {};
    }
};

QString attributeText(const QString &value)
{
    QString text = value;
    text.replace(u'"', QLatin1String("&quot;"));
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    return text;
}

// An address of an allowed scheme; spaces and control characters inside it
// are ignored for the test, as browsers ignore them.
bool isAllowedAddress(const QString &href)
{
    QString bare;
    for (const QChar c : href)
        if (c.unicode() > 32)
            bare += c.toLower();
    return bare.startsWith(QLatin1String("http:")) || bare.startsWith(QLatin1String("https:")) ||
           bare.startsWith(QLatin1String("mailto:"));
}

// A colour as "#rgb", "#rrggbb" or a name; empty for anything else.
QString colourOf(const QString &value)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6})$"));
    static const QRegularExpression name(QStringLiteral("^[a-z]{3,30}$"));
    static const QRegularExpression rgb(QStringLiteral(R"(^rgb\(\s*(\d{1,3})\s*,\s*(\d{1,3})\s*,\s*(\d{1,3})\s*\)$)"));
    const QString v = value.trimmed().toLower();
    if (hex.match(v).hasMatch() || name.match(v).hasMatch())
        return v;
    if (const QRegularExpressionMatch m = rgb.match(v); m.hasMatch()) {
        QString text = QStringLiteral("#");
        for (int i = 1; i <= 3; ++i)
            text += QStringLiteral("%1").arg(qMin(m.captured(i).toInt(), 255), 2, 16, QLatin1Char('0'));
        return text;
    }
    return {};
}

// The HTML size (1 to 7) of a size attribute ("5", "+1", "-2"); 0 for none.
int sizeOfAttribute(const QString &value)
{
    const QString v = value.trimmed();
    bool whole = false;
    const int number = v.toInt(&whole);
    if (!whole)
        return 0;
    const bool relative = v.startsWith(u'+') || v.startsWith(u'-');
    return qBound(1, relative ? 3 + number : number, 7);
}

// The HTML size (1 to 7) of a CSS font size; 0 for none.
int sizeOfStyle(const QString &value)
{
    static const char *const keywords[] = {"xx-small", "x-small", "small",    "medium",
                                           "large",    "x-large", "xx-large", "xxx-large"};
    static const int keywordSizes[] = {1, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 8; ++i)
        if (value == QLatin1String(keywords[i]))
            return keywordSizes[i];
    double points = 0;
    bool number = false;
    if (value.endsWith(QLatin1String("pt")))
        points = value.chopped(2).trimmed().toDouble(&number);
    else if (value.endsWith(QLatin1String("px")))
        points = value.chopped(2).trimmed().toDouble(&number) * 0.75;
    if (!number || points <= 0)
        return 0;
    static const double upTo[] = {8, 10, 12, 14, 18, 24};
    for (int i = 0; i < 6; ++i)
        if (points <= upTo[i])
            return i + 1;
    return 7;
}

// The stored form without what only lays the source out: line breaks in
// the source next to a paragraph, heading or list tag (the editor writes one
// after every block; a real line break is a br), and paragraphs with
// nothing in them, which show as nothing.
QString tidied(QString html)
{
    static const QRegularExpression before(QStringLiteral(R"(\s*\n\s*(</?(?:p|h[1-6]|ul|ol|li)>))"));
    static const QRegularExpression after(QStringLiteral(R"((</?(?:p|h[1-6]|ul|ol|li)>)\s*\n\s*)"));
    static const QRegularExpression ends(QStringLiteral(R"(^\s*\n\s*|\s*\n\s*$)"));
    static const QRegularExpression emptyParagraph(QStringLiteral(R"(<p>\s*</p>)"));
    html.replace(before, QStringLiteral("\\1"));
    html.replace(after, QStringLiteral("\\1"));
    html.remove(ends);
    html.remove(emptyParagraph);
    return html;
}

QString fontAttributes(int size, const QString &colour)
{
    QString text;
    if (size > 0)
        text += QStringLiteral(" size=\"%1\"").arg(size);
    if (!colour.isEmpty())
        text += QStringLiteral(" color=\"%1\"").arg(colour);
    return text;
}

bool isHighlightSpan(const Tag &tag)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList classes = tag.attribute("class").split(space, Qt::SkipEmptyParts);
    return classes.contains(QStringLiteral("highlight"), Qt::CaseInsensitive);
}

// The span the stored text keeps its tabs in (the cleaner's own).
constexpr char kTabSpanAttributes[] = " style=\"white-space:pre\"";
constexpr char kTabSpanOpen[] = "<span style=\"white-space:pre\">";

bool isTabSpan(const Tag &tag)
{
    QString style = tag.attribute("style").toLower();
    style.remove(u' ');
    if (style.endsWith(u';'))
        style.chop(1);
    return style == QLatin1String("white-space:pre");
}

// The editor's documents keep their white space (Qt writes this rule into
// the head of every document it exports).
bool keepsWhiteSpace(const QString &styleSheet)
{
    static const QRegularExpression rule(QStringLiteral(R"(\bp\s*,\s*li\s*\{\s*white-space\s*:\s*pre-wrap)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return rule.match(styleSheet).hasMatch();
}

// Runs of spaces as the reader saw them in a document that kept its white
// space: every space of a run but the last becomes a non-breaking space.
QString spacesKept(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype run = 0;
    const auto endRun = [&] {
        for (qsizetype i = 1; i < run; ++i)
            out += QLatin1String("&nbsp;");
        if (run > 0)
            out += u' ';
        run = 0;
    };
    for (const QChar c : text) {
        if (c == u' ') {
            ++run;
            continue;
        }
        endRun();
        out += c;
    }
    endRun();
    return out;
}

// One pass over the text: a reader of tokens and a writer that keeps the
// elements it opened on a stack, so its output is always well nested.
class Cleaner {
public:
    Cleaner(const QString &html, bool removeHighlights)
        : m_html(html)
        , m_removeHighlights(removeHighlights)
    {
    }

    QString run()
    {
        const qsizetype size = m_html.size();
        while (m_at < size) {
            const qsizetype lt = m_html.indexOf(u'<', m_at);
            if (lt < 0) {
                text(QStringView(m_html).mid(m_at));
                break;
            }
            text(QStringView(m_html).mid(m_at, lt - m_at));
            m_at = lt;
            const QChar next = charAt(lt + 1);
            if (QStringView(m_html).mid(lt).startsWith(QLatin1String("<!--"))) {
                const qsizetype end = m_html.indexOf(QLatin1String("-->"), lt + 4);
                m_at = end < 0 ? size : end + 3;
            } else if (next == u'!' || next == u'?') {
                const qsizetype end = m_html.indexOf(u'>', lt);
                m_at = end < 0 ? size : end + 1;
            } else if (isAsciiLetter(next) || (next == u'/' && isAsciiLetter(charAt(lt + 2)))) {
                const std::optional<Tag> tag = readTag();
                if (!tag) // an unfinished tag: the rest is no text
                    break;
                handle(*tag);
            } else if (next == u'/' && charAt(lt + 2) == u'>') {
                m_at = lt + 3;
            } else {
                // A lone "<" is text; written as a reference, so it can never
                // join with what follows into a tag.
                text(QStringLiteral("&lt;"));
                m_at = lt + 1;
            }
        }
        closeDownTo(0);
        return tidied(m_out);
    }

private:
    struct Open {
        QString name;
        int id;
    };
    // An element of the input still open, with the elements it opened.
    struct Entered {
        QString name;
        QList<int> ids;
    };

    QChar charAt(qsizetype at) const { return at < m_html.size() ? m_html.at(at) : QChar(); }

    // Reads the tag at m_at; nothing when it never ends.
    std::optional<Tag> readTag()
    {
        const qsizetype size = m_html.size();
        qsizetype i = m_at + 1;
        Tag tag;
        if (m_html.at(i) == u'/') {
            tag.end = true;
            ++i;
        }
        const qsizetype nameStart = i;
        while (i < size && !m_html.at(i).isSpace() && m_html.at(i) != u'/' && m_html.at(i) != u'>')
            ++i;
        tag.name = m_html.mid(nameStart, i - nameStart).toLower();
        for (;;) {
            while (i < size && (m_html.at(i).isSpace() || m_html.at(i) == u'/'))
                ++i;
            if (i >= size)
                return std::nullopt;
            if (m_html.at(i) == u'>')
                break;
            const qsizetype attributeStart = i;
            while (i < size && !m_html.at(i).isSpace() && m_html.at(i) != u'=' && m_html.at(i) != u'>' &&
                   m_html.at(i) != u'/')
                ++i;
            Attribute attribute{m_html.mid(attributeStart, i - attributeStart).toLower(), QString()};
            // An attribute name of "/" alone: step over it.
            if (i == attributeStart)
                ++i;
            while (i < size && m_html.at(i).isSpace())
                ++i;
            if (i < size && m_html.at(i) == u'=') {
                ++i;
                while (i < size && m_html.at(i).isSpace())
                    ++i;
                if (i >= size)
                    return std::nullopt;
                const QChar quote = m_html.at(i);
                if (quote == u'"' || quote == u'\'') {
                    const qsizetype close = m_html.indexOf(quote, i + 1);
                    if (close < 0)
                        return std::nullopt;
                    attribute.value = m_html.mid(i + 1, close - i - 1);
                    i = close + 1;
                } else {
                    const qsizetype valueStart = i;
                    while (i < size && !m_html.at(i).isSpace() && m_html.at(i) != u'>')
                        ++i;
                    attribute.value = m_html.mid(valueStart, i - valueStart);
                }
            }
            if (!attribute.name.isEmpty())
                tag.attributes << attribute;
        }
        m_at = i + 1;
        return tag;
    }

    // Steps over the content of a dropped element, up to and with its end tag.
    void skipContentOf(const QString &name)
    {
        const QString endTag = QStringLiteral("</") + name;
        qsizetype end = m_at;
        for (;;) {
            end = m_html.indexOf(endTag, end, Qt::CaseInsensitive);
            const QChar after = end < 0 ? QChar() : charAt(end + endTag.size());
            if (end < 0 || after.isNull() || after.isSpace() || after == u'>' || after == u'/')
                break;
            end += endTag.size();
        }
        const QStringView content = QStringView(m_html).mid(m_at, end < 0 ? -1 : end - m_at);
        if (name == QLatin1String("style") && keepsWhiteSpace(content.toString()))
            m_keepSpaces = true;
        const qsizetype close = end < 0 ? -1 : m_html.indexOf(u'>', end);
        m_at = close < 0 ? m_html.size() : close + 1;
    }

    void handle(const Tag &tag)
    {
        const QString &name = tag.name;
        if (m_inHead) {
            if ((!tag.end && name == QLatin1String("body")) || (tag.end && name == QLatin1String("head")))
                m_inHead = false;
            else if (!tag.end && isDropped(name))
                skipContentOf(name);
            return;
        }
        if (tag.end)
            end(name);
        else
            start(tag);
    }

    void start(const Tag &tag)
    {
        const QString &name = tag.name;
        if (isDropped(name)) {
            skipContentOf(name);
        } else if (name == QLatin1String("head")) {
            m_inHead = true;
        } else if (isOneOf(name, {"html", "body"})) {
        } else if (name == QLatin1String("br")) {
            beginContent();
            m_out += QLatin1String("<br>");
        } else if (isBlockBoundary(name)) {
            boundary();
            if (!isVoid(name))
                m_entered.append({name, {}});
        } else if (isVoid(name)) {
        } else if (name == QLatin1String("p") || isHeading(name) || isOneOf(name, {"ul", "ol", "li"})) {
            closeParagraph();
            if (name == QLatin1String("li"))
                closeListItem();
            m_paragraphDue = false;
            m_entered.append({name, {open(name)}});
        } else {
            m_entered.append({name, inlineOpen(tag)});
        }
    }

    // The inline elements an element is kept as.
    QList<int> inlineOpen(const Tag &tag)
    {
        const QString &name = tag.name;
        QList<int> ids;
        if (const QString simple = inlineTagOf(name); !simple.isEmpty()) {
            beginContent();
            ids << open(simple);
        } else if (name == QLatin1String("a")) {
            const QString href = tag.attribute("href").trimmed();
            if (isAllowedAddress(href)) {
                beginContent();
                ids << open(name, QStringLiteral(" href=\"%1\"").arg(attributeText(href)));
            }
        } else if (name == QLatin1String("font")) {
            const QString attributes =
                fontAttributes(sizeOfAttribute(tag.attribute("size")), colourOf(tag.attribute("color")));
            if (!attributes.isEmpty()) {
                beginContent();
                ids << open(name, attributes);
            }
        } else if (name == QLatin1String("span")) {
            if (isTabSpan(tag)) {
                ids << open(name, QString::fromLatin1(kTabSpanAttributes));
            } else if (isHighlightSpan(tag)) {
                if (!m_removeHighlights) {
                    beginContent();
                    ids << open(name, QStringLiteral(" class=\"highlight\""));
                }
            } else {
                ids << styleOpen(tag.attribute("style"));
            }
        }
        return ids;
    }

    // The simple tags that stand for the styles of a span.
    QList<int> styleOpen(const QString &style)
    {
        bool bold = false, italic = false, underline = false, strikeOut = false;
        int size = 0;
        QString colour;
        for (const QString &declaration : style.split(u';')) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed().toLower();
            const QString value = declaration.mid(colon + 1).trimmed().toLower();
            if (property == QLatin1String("font-weight"))
                bold = value == QLatin1String("bold") || value == QLatin1String("bolder") || value.toInt() >= 600;
            else if (property == QLatin1String("font-style"))
                italic = value == QLatin1String("italic") || value == QLatin1String("oblique");
            else if (property == QLatin1String("text-decoration") ||
                     property == QLatin1String("text-decoration-line")) {
                underline = value.contains(QLatin1String("underline"));
                strikeOut = value.contains(QLatin1String("line-through"));
            } else if (property == QLatin1String("font-size"))
                size = sizeOfStyle(value);
            else if (property == QLatin1String("color"))
                colour = colourOf(value);
        }
        // The editor writes the look a heading or a link gives its text as
        // span styles of its own: they are the element's, not the text's.
        for (const Entered &e : m_entered) {
            if (isHeading(e.name)) {
                bold = false;
                size = 0;
            } else if (e.name == QLatin1String("a")) {
                underline = false;
                colour.clear();
            }
        }
        QList<int> ids;
        const auto add = [&](const QString &name, const QString &attributes = {}) {
            beginContent();
            ids << open(name, attributes);
        };
        if (size > 0 || !colour.isEmpty())
            add(QStringLiteral("font"), fontAttributes(size, colour));
        if (bold)
            add(QStringLiteral("b"));
        if (italic)
            add(QStringLiteral("i"));
        if (underline)
            add(QStringLiteral("u"));
        if (strikeOut)
            add(QStringLiteral("s"));
        return ids;
    }

    void end(const QString &name)
    {
        qsizetype k = m_entered.size() - 1;
        while (k >= 0 && m_entered.at(k).name != name)
            --k;
        if (k < 0)
            return;
        while (m_entered.size() > k) {
            const QList<int> ids = m_entered.takeLast().ids;
            for (auto id = ids.crbegin(); id != ids.crend(); ++id)
                closeId(*id);
        }
        if (isBlockBoundary(name))
            boundary();
    }

    void text(QStringView text)
    {
        if (text.isEmpty() || m_inHead)
            return;
        bool blank = true;
        for (const QChar c : text)
            blank = blank && c.isSpace() && !(m_keepSpaces && c == u'\t');
        if (!blank)
            beginContent();
        QString kept = m_keepSpaces ? tabsKept(spacesKept(text)) : text.toString();
        // A non-breaking space is stored as its reference, as typed ones are.
        kept.replace(QChar(0x00A0), QLatin1String("&nbsp;"));
        m_out += kept;
    }

    // A typed tab stays a tab wherever the text is shown: each run of tabs
    // in a span that keeps its white space, as every reader of HTML honours.
    static QString tabsKept(const QString &text)
    {
        if (!text.contains(u'\t'))
            return text;
        static const QRegularExpression tabs(QStringLiteral("(\\t+)"));
        QString out = text;
        out.replace(tabs, QString::fromLatin1(kTabSpanOpen) + QStringLiteral("\\1</span>"));
        return out;
    }

    int open(const QString &name, const QString &attributes = {})
    {
        m_out += u'<' + name + attributes + u'>';
        m_open.append({name, ++m_lastId});
        return m_lastId;
    }

    void closeDownTo(qsizetype index)
    {
        while (m_open.size() > index)
            m_out += QStringLiteral("</") + m_open.takeLast().name + u'>';
    }

    void closeId(int id)
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i)
            if (m_open.at(i).id == id) {
                closeDownTo(i);
                return;
            }
    }

    // The nearest open element named by `wanted`, not looking past a list
    // element named by `barrier`; -1 for none.
    qsizetype nearestOpen(std::initializer_list<const char *> barrier, bool (*wanted)(const QString &)) const
    {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            if (wanted(m_open.at(i).name))
                return i;
            if (isOneOf(m_open.at(i).name, barrier))
                return -1;
        }
        return -1;
    }

    // A block starts: the open paragraph or heading of this list item ends.
    void closeParagraph()
    {
        const qsizetype at = nearestOpen(
            {"li", "ul", "ol"}, [](const QString &name) { return name == QLatin1String("p") || isHeading(name); });
        if (at >= 0)
            closeDownTo(at);
    }

    void closeListItem()
    {
        const qsizetype at = nearestOpen({"ul", "ol"}, [](const QString &name) { return name == QLatin1String("li"); });
        if (at >= 0)
            closeDownTo(at);
    }

    // A removed block element starts or ends: what follows is a paragraph.
    void boundary()
    {
        closeParagraph();
        m_paragraphDue = true;
    }

    void beginContent()
    {
        if (!m_paragraphDue)
            return;
        m_paragraphDue = false;
        open(QStringLiteral("p"));
    }

    const QString &m_html;
    const bool m_removeHighlights;
    qsizetype m_at = 0;
    QString m_out;
    QList<Open> m_open;
    QList<Entered> m_entered;
    int m_lastId = 0;
    bool m_inHead = false;
    bool m_keepSpaces = false;
    bool m_paragraphDue = false;
};

} // namespace

QString HTMLCleaner::Filter(const QString &html, bool bodyOnly, bool removeHighlights, bool &ok)
{
    ok = true;
    const QString fragment = Cleaner(html, removeHighlights).run();
    if (bodyOnly)
        return fragment;
    return QStringLiteral("<html><body>") + fragment + QStringLiteral("</body></html>");
}

} // namespace ql
