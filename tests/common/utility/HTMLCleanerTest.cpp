// The story HTML cleaner: outside HTML, whole documents and the editor's own
// output become a body fragment of simple tags that reads as the text did,
// with nothing unsafe left and nothing more to clean on a second pass.

#include "utility/HTMLCleaner.h"
#include "text/HtmlToText.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

// Each call makes its own cleaner, so nothing carries over from an earlier pass. A false ok is
// recorded as a failure that shows the input, but the output is still returned, so the caller's
// own checks run as well.
QString clean(const QString &html, bool bodyOnly = true, bool removeHighlights = true)
{
    bool ok = false;
    const QString out = ql::HTMLCleaner().Filter(html, bodyOnly, removeHighlights, ok);
    EXPECT_TRUE(ok) << html.toStdString();
    return out;
}

// What the story editor (a QTextEdit) writes for a story with bold and
// italic words (two spaces between them), a list and a link: its document's
// HTML.
QString editorDocument()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Bold"), bold);
    cursor.insertText(QStringLiteral("  and "), QTextCharFormat());
    QTextCharFormat italic;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("italic"), italic);
    // insertList begins a new block and makes it the first item, so the bold and italic line stays
    // a paragraph ahead of the list.
    cursor.insertList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("first"), QTextCharFormat());
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second"));
    cursor.insertBlock();
    // A new block takes over the format of the one before, so this one is a third list item until
    // it is removed here.
    if (QTextList *list = cursor.currentList())
        list->remove(cursor.block());
    // Removing a block from a list adds the list's indent to the block's own; without this step
    // the link's paragraph would be written as indented.
    QTextBlockFormat plain = cursor.blockFormat();
    plain.setIndent(0);
    cursor.setBlockFormat(plain);
    cursor.insertHtml(QStringLiteral(R"(See <a href="https://example.com/flood">the map</a>)"));
    return document.toHtml();
}

// setPlainText takes the brackets as characters, so toHtml writes them as references; setHtml
// would have read the marker as a tag.
QString typedAudioMarker()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("Read this, then <AUDIO> & the cue"));
    return document.toHtml();
}

} // namespace

TEST(HTMLCleaner, StoresSimpleTagsReadsAsBeforeAndIsStable)
{
    // In the first case &#115; is the letter s, so the last link is a script address only once
    // references are decoded, leading spaces dropped and case ignored; the link goes and its word
    // stays. In the span styles, 18pt and "+2" both give size 5 (the usual 3 plus 2), and weight
    // 400 gives no tag. In the misnested case the closing b also closes the i inside it, so
    // "after" is plain and the later closing i has nothing to close.
    const struct {
        const char *name;
        QString html;
        QString expected; // the whole output; empty: only the common checks
    } cases[] = {
        {"outside HTML",
         R"(<p onclick='steal()'>Fire at <b>the mill</b>.</p><script>alert("x")</script>)"
         R"(<style>p { color: red }</style><p>Crews <a href='javascript:alert(1)'>called</a> )"
         R"(<a href='https://example.com/a?b=1&amp;c=2' onmouseover='x()'>early</a>.)"
         R"(</p><p ONERROR=alert(3)>Roads <A HREF='  JaVa&#115;cript:x()'>closed</A>.</p>)",
         R"(<p>Fire at <b>the mill</b>.</p><p>Crews called <a href="https://example.com/a?b=1&amp;c=2">early</a>.</p>)"
         "<p>Roads closed.</p>"},
        {"whole document",
         R"(<!DOCTYPE html><html><head><title>Flood</title><meta charset="utf-8"><style>body { margin: 0 }</style>)"
         R"(</head><body onload='go()'><!-- wire copy --><h1>Flood</h1><div>River rising</div>)"
         R"(<div>Roads &amp; bridges <strong>shut</strong></div>Call <a href="mailto:desk@example.com">the desk</a>)"
         "</body></html>",
         R"(<h1>Flood</h1><p>River rising</p><p>Roads &amp; bridges <b>shut</b></p><p>Call )"
         R"(<a href="mailto:desk@example.com">the desk</a></p>)"},
        {"editor document", editorDocument(), {}},
        {"nested highlight spans",
         R"(<p>A <span class="highlight">big <span class="highlight">fire</span></span> in )"
         R"(<span class="other highlight">town</span></p>)",
         "<p>A big fire in town</p>"},
        {"typed audio marker", typedAudioMarker(), {}},
        {"span styles",
         R"(<p><span style="font-weight:700; font-style:italic; text-decoration: underline line-through;)"
         R"( font-size:18pt; color: rgb(255, 0, 0);">all</span> <span style="font-weight:400">plain</span>)"
         R"( <font size="+2" color="#0080FF" face="Arial">big</font></p>)",
         R"(<p><font size="5" color="#ff0000"><b><i><u><s>all</s></u></i></b></font> plain )"
         R"(<font size="5" color="#0080ff">big</font></p>)"},
        {"tags left open or closed twice", "<b>bold <i>both</b> after</i> <p>x <ul><li>one<li>two</ul>",
         "<b>bold <i>both</i></b> after <p>x </p><ul><li>one</li><li>two</li></ul>"},
    };
    // Searched over the whole output, not only its tags, so a new case must not have "javascript"
    // or something like " one=" in its readable text.
    static const QRegularExpression removed(
        QStringLiteral(R"(<script|<style|<!--|<span|<head|<html|<body|<div|<img|<title|style=|javascript|\son\w+=)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString once = clean(c.html);
        if (!c.expected.isEmpty())
            EXPECT_EQ(once, c.expected);
        EXPECT_FALSE(removed.match(once).hasMatch()) << once.toStdString();
        // Input and output go through the same converter, so this compares what a reader sees,
        // whatever tags carry it.
        EXPECT_EQ(qlGeneral::HtmlToText(once), qlGeneral::HtmlToText(c.html)) << once.toStdString();
        // A second pass must change nothing: an &amp; already written as a reference, for example,
        // must not be escaped again.
        EXPECT_EQ(clean(once), once);
    }
}

TEST(HTMLCleaner, EditorStylesBecomeSimpleTagsAndTypedMarkupStaysText)
{
    const QString editor = clean(editorDocument());
    // HTML shows two plain spaces as one, so the first of the two after "Bold" has to come out as
    // a non-breaking space.
    EXPECT_TRUE(editor.contains("<b>Bold</b>&nbsp; and <i>italic</i>")) << editor.toStdString();
    // The list must close straight after "second", which shows that the paragraph behind it did
    // not become a third item.
    EXPECT_TRUE(editor.contains(QRegularExpression("<ul>\\s*<li>first</li>\\s*<li>second</li></ul>")))
        << editor.toStdString();
    EXPECT_TRUE(editor.contains(R"(<a href="https://example.com/flood">)")) << editor.toStdString();

    const QString typed = clean(typedAudioMarker());
    EXPECT_TRUE(typed.contains("&lt;AUDIO&gt; &amp; the cue")) << typed.toStdString();
    EXPECT_EQ(qlGeneral::HtmlToText(typed).trimmed(), "Read this, then <AUDIO> & the cue");
}

TEST(HTMLCleaner, PicturesLoneBracketsAndUnfinishedTagsGo)
{
    // A picture is an attachment, never part of the text; a lone "<" stays
    // text, as a reference, so it cannot join a later tag; an unfinished tag
    // takes the rest with it.
    const struct {
        const char *html;
        const char *cleaned;
    } cases[] = {
        {R"(<p>Crews <img src="x" onerror='alert(2)'>early</p>)", "<p>Crews early</p>"},
        {"a < b<!-- x -->c <3", "a &lt; bc &lt;3"},
        {R"(<p>Fire <b title="unfinished</p><script>alert(1)</script>)", "<p>Fire </p>"},
        {"<p>Fire <b", "<p>Fire </p>"},
    };
    // In the second case neither "<" is followed by a letter, so both are text, and dropping the
    // comment joins b and c to "bc". In the third the quote after title= is never closed, so the
    // value runs to the end of the input and takes the script with it; the paragraph opened before
    // is still closed.
    for (const auto &c : cases) {
        const QString once = clean(QString::fromUtf8(c.html));
        EXPECT_EQ(once, QString::fromUtf8(c.cleaned)) << c.html;
        EXPECT_EQ(clean(once), once) << c.html;
    }
}

TEST(HTMLCleaner, HighlightsStayUnlessAskedAndAWholeDocumentOnRequest)
{
    const QString marked = R"(<p>A <span class="highlight">fire</span></p><script>x()</script>)";
    // Keeping highlights relaxes nothing else: the script still goes.
    EXPECT_EQ(clean(marked, true, false), R"(<p>A <span class="highlight">fire</span></p>)");
    const QString document = clean(marked, false, true);
    EXPECT_EQ(document, "<html><body><p>A fire</p></body></html>");
    // The second pass has to ask for a whole document too, as the default would return only the
    // body's content.
    EXPECT_EQ(clean(document, false, true), document);
}

TEST(HTMLCleaner, TheEditorsLayoutAndTheLooksOfHeadingsAndLinksGo)
{
    // What the editor writes around the stored tags: a line break after
    // every block, the heading's size and weight and the link's colour and
    // underline as spans, non-breaking spaces as characters, paragraphs left
    // empty. Lists nest as they were; text and entities stay.
    const struct {
        const char *name;
        QString html;
        QString cleaned;
    } cases[] = {
        {"block layout",
         "\n<p style=\"margin-top:12px\">One</p>\n<p>Two<br />three</p>\n",
         "<p>One</p><p>Two<br>three</p>"},
        {"nested lists",
         "<ul>\n<li>one</li>\n<li>two\n<ul style=\"-qt-list-indent: 2;\">\n<li>two and a half</li></ul></li>\n"
         "<li>three</li></ul>\n<ol>\n<li>first</li></ol>",
         "<ul><li>one</li><li>two<ul><li>two and a half</li></ul></li><li>three</li></ul><ol><li>first</li></ol>"},
        {"heading look",
         R"(<h1><span style=" font-size:xx-large; font-weight:700;">Flood</span></h1>)"
         R"(<h3><span style=" font-size:large; font-weight:700; font-style:italic;">Roads</span></h3>)",
         "<h1>Flood</h1><h3><i>Roads</i></h3>"},
        {"link look",
         R"(<p>See <a href="https://example.com/map"><span style=" text-decoration: underline; color:#0000ff;">)"
         R"(the <b>map</b></span></a> and <span style=" text-decoration: underline; color:#0000ff;">this</span></p>)",
         R"(<p>See <a href="https://example.com/map">the <b>map</b></a> and <font color="#0000ff"><u>this</u></font></p>)"},
        {"non-breaking spaces", QString::fromUtf8("<p>the cue\u00a0 twice &nbsp;</p>"),
         "<p>the cue&nbsp; twice &nbsp;</p>"},
        {"empty paragraphs", "<p></p><p>Text</p><p> </p><p>\n</p>", "<p>Text</p>"},
        {"entities and the audio marker", "<p>Read &lt;AUDIO&gt; &amp; &#233;t&eacute;\n</p>",
         "<p>Read &lt;AUDIO&gt; &amp; &#233;t&eacute;</p>"},
    };
    // Where a style stands decides whether it is kept. Weight 700 inside a heading goes but italic
    // stays, and blue underlined text loses both looks inside a link, while the same span outside
    // one becomes font and u tags. A paragraph holding only a space or a line break counts as
    // empty, but a non-breaking space is content. The character U+00A0 is written as &nbsp;, while
    // references already there, such as &#233;, keep their spelling.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString once = clean(c.html);
        EXPECT_EQ(once, c.cleaned);
        EXPECT_EQ(clean(once), once);
    }
}
