#include "HtmlToText.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace qlGeneral {

namespace {

// QTextDocument gives the fixed-pitch elements the system's fixed font,
// which only a QGuiApplication can answer (without one the parser reads a
// null font). Their text reads the same in any font, so they are parsed as
// the plain elements they amount to: a block keeping its white space, and
// an inline span.
QString withoutFixedPitchElements(const QString &html)
{
    // Tag names end where QTextDocument's parser ends them.
    constexpr auto kOptions =
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression preformatted(QStringLiteral(R"(<(\s*)pre(?=[\s/<>=]|$))"),
                                                 kOptions);
    static const QRegularExpression closing(QStringLiteral(R"(<(\s*)/(\s*)pre(?=[\s/<>=]|$))"),
                                            kOptions);
    static const QRegularExpression inlineFixed(QStringLiteral(R"(<(\s*/?\s*)(code|tt|kbd|samp)(?=[\s/<>=]|$))"),
                                                kOptions);
    QString text = html;
    text.replace(closing, QStringLiteral("<\\1/\\2p"));
    text.replace(preformatted, QStringLiteral("<\\1p style=\"white-space:pre\""));
    text.replace(inlineFixed, QStringLiteral("<\\1span"));
    return text;
}

// A "<" opens a tag, an end tag, a comment or a processing instruction only
// when an ASCII letter, "/", "!" or "?" follows it; an HTML parser reads any
// other "<" as the character itself ("x<y", "under <5%"). QTextDocument takes
// every "<" as the start of a tag and drops the text up to the next ">", so
// those are handed to it as the character reference they stand for.
QString withTextLessThans(const QString &html)
{
    QString text;
    text.reserve(html.size());
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            text += c;
            continue;
        }
        const QChar next = i + 1 < html.size() ? html.at(i + 1) : QChar();
        const char16_t n = next.unicode();
        const bool opensMarkup = (n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z') || n == '/' || n == '!' || n == '?';
        text += opensMarkup ? QStringLiteral("<") : QStringLiteral("&lt;");
    }
    return text;
}

} // namespace

QString HtmlToText(const QString &html)
{
    // QTextDocument parses without any window, so data layers may call it.
    QTextDocument document;
    document.setHtml(withoutFixedPitchElements(withTextLessThans(html)));
    // Non-breaking spaces and paragraph separators as ordinary white space.
    QString text = document.toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace qlGeneral
