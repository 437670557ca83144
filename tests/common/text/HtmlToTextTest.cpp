// The plain text of HTML: the fixed-pitch elements, which are parsed without
// the system's fixed font (a process without windows has none), read as
// QTextDocument reads them in a program with windows; a "<" that opens no tag
// is text, as an HTML parser reads it.

#include "text/HtmlToText.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// QTextDocument's reading, given every "<" that opens no tag as "&lt;".
QString asTheDocumentReadsIt(QString html)
{
    static const QRegularExpression textLessThan(QStringLiteral("<(?![A-Za-z/!?])"));
    html.replace(textLessThan, QStringLiteral("&lt;"));
    QTextDocument document;
    document.setHtml(html);
    QString text = document.toPlainText();
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

TEST(HtmlToText, FixedPitchElementsReadAsInAProgramWithWindows)
{
    const char *const cases[] = {
        "<p>before<pre>  two  spaces\n  and a line</pre>after</p>",
        "<pre>\nfirst line after the tag</pre>",
        "<PRE class=\"x\">a\tb</PRE><p>c</p>",
        "<p>run <code>make  all</code>, <tt>tt</tt>, <kbd>Ctrl</kbd> and <samp>out</samp></p>",
        "<p>< pre>not quite a tag</ pre ><CODE\n>b</CODE></p>",
        "<pre/>x<precise>y</precise><codex>z</codex>",
        "<ul><li><pre>in a list</pre></li></ul><table><tr><td><code>cell</code></td></tr></table>",
        "text with no tags &amp; an entity&nbsp;here",
    };
    for (const char *html : cases)
        EXPECT_EQ(qlGeneral::HtmlToText(QString::fromUtf8(html)), asTheDocumentReadsIt(QString::fromUtf8(html)))
            << html;
}

TEST(HtmlToText, ALessThanThatOpensNoTagIsText)
{
    struct Case {
        const char *html, *text;
    };
    const Case cases[] = {
        {"Rates under <5% for savers", "Rates under <5% for savers"},
        {"Profits x < y but a>b now", "Profits x < y but a>b now"},
        {"x<y but a>b", "xb"}, // "<y" opens a tag for an HTML parser too
        {"<p>1 < 2 and 3 <= 4</p>", "1 < 2 and 3 <= 4"},
        {"ends with <", "ends with <"},
        {"<<b>bold</b>", "<bold"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"a <!-- note --> b", "a b"},
        {"Fish &amp; chips & peas", "Fish & chips & peas"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qlGeneral::HtmlToText(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.html;
}

} // namespace
