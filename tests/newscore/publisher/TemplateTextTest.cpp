// The template language's text operations: the page stamp, every escaped
// tag form made plain (in other letter cases, with "%3C"/"%3E", unclosed),
// tag replacement with line breaks, value escaping, repeat blocks, the codes
// of destination names and the folder of one name relative to another.

#include "newscore/publisher/TemplateText.h"
#include "utility/ProductVersion.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace newscore::TemplateText;

// Single-digit month, day, minute and second make a lost leading zero show: the time must read
// 15:07:09. The afternoon hour tells a 24-hour clock from a 12-hour one.
const QDateTime kNow(QDate(2024, 3, 5), QTime(15, 7, 9));

// Builds the expected stamp by hand. The date goes through the default QLocale, so the expectation
// follows the locale of the machine running the test, while the time is in a fixed format.
QString stampOf(const QDateTime &now)
{
    return QStringLiteral("<!-- WKX last updated this file...") + now.toString(QStringLiteral("HH:mm:ss")) + " " +
           QLocale().toString(now.date(), QLocale::LongFormat) + " -->\r\n<meta content=\"Quenlow WKX(OrvellaNews) " +
           ql::VersionText() + "\" name=\"RE-GENERATOR\">\r\n<!-- End of WKX modifications -->\r\n\r\n";
}

TEST(TemplateText, ThePageStampFollowsTheLineOfTheFirstHtmlTag)
{
    struct Case {
        const char *text;
        QString expected;
    };
    const QString stamp = stampOf(kNow);
    // The rows fix where the stamp goes: after the line of a bare html tag, or inside the head
    // when one follows. A head tag may carry attributes and need not end its line, as in
    // "<head><title>", where the stamp comes straight after the tag. The html tag counts only
    // without attributes, and without a line break after it the text comes back unchanged.
    const Case cases[] = {
        {"<html>\r\n<body>x</body>", "<html>\r\n" + stamp + "<body>x</body>"},
        {"<!DOCTYPE html>\n<HTML lang=en>\n<body>", "<!DOCTYPE html>\n<HTML lang=en>\n<body>"}, // no "<HTML>"
        {"<HTML>\n<body>", "<HTML>\n" + stamp + "<body>"},
        {"<HTML><body>x</body></HTML>", "<HTML><body>x</body></HTML>"}, // no line break after it
        {"<Html> <head>\r\nnext\nlast", "<Html> <head>\r\n" + stamp + "next\nlast"},
        // Inside the head, so that nothing comes before it.
        {"<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">", "<!DOCTYPE html>\n<html>\n<head>\n" + stamp +
                                                                       "<meta charset=\"utf-8\">"},
        {"<html>\r\n<HEAD lang=\"en\">\r\n<title>", "<html>\r\n<HEAD lang=\"en\">\r\n" + stamp + "<title>"},
        {"<html>\n<head><title>t</title></head>\n", "<html>\n<head>" + stamp + "<title>t</title></head>\n"},
        {"<html>\n<header>\n", "<html>\n" + stamp + "<header>\n"}, // a header is no head
        {"plain text\r\n", "plain text\r\n"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AddPageStamp(QString::fromLatin1(c.text), kNow), c.expected) << c.text;
}

TEST(TemplateText, TheStampWritesHoursMinutesAndSecondsAndTheVersion)
{
    // An hour below ten must be written as 09.
    const QString stamped = AddPageStamp("<html>\n", QDateTime(QDate(2024, 3, 5), QTime(9, 41, 27)));
    EXPECT_TRUE(stamped.contains("...09:41:27 ")) << stamped.toStdString();
    // Three numeric parts must stand between the product text and the closing quote, so a version
    // with a suffix or a missing part fails here.
    EXPECT_TRUE(QRegularExpression(R"(OrvellaNews\) \d+\.\d+\.\d+")").match(stamped).hasMatch());
    // The project's one version, as the About box and the package name it.
    EXPECT_TRUE(stamped.contains(QStringLiteral("OrvellaNews) " NEWSROOM_PROJECT_VERSION "\""))) << stamped.toStdString();
    EXPECT_EQ(ql::VersionText(), QStringLiteral(NEWSROOM_PROJECT_VERSION));
}

TEST(TemplateText, EscapedTagsBecomePlainTags)
{
    struct Case {
        const char *text, *expected;
    };
    // Only the tag's prefix is made upper case: "wkx_story_title" becomes "WKX_story_title", which
    // suffices because tags are later matched in any letter case. The WKXTARROW_ prefix shortens
    // to WKX_, and BULLETIN_STORY_ joins to BULLETINSTORY_. Escaped markup without the prefix,
    // such as "&lt;b&gt;", must stay escaped.
    const Case cases[] = {
        {"&lt;WKX_STORY_TITLE&gt;", "<WKX_STORY_TITLE>"},
        {"&LT;wkx_story_title&GT;", "<WKX_story_title>"},
        {"<a href=\"%3CWKX_STORY_HREF%3E\">", "<a href=\"<WKX_STORY_HREF>\">"},
        {"<a href=\"%3cwkx_story_href%3e\">", "<a href=\"<WKX_story_href>\">"},
        {"&lt;WKXTARROW_STORY_TITLE&gt;", "<WKX_STORY_TITLE>"},
        {"%3CWKXTARROW_STORY_TITLE%3E", "<WKX_STORY_TITLE>"},
        {"&lt;/WKXTARROW_REPEAT&gt;", "</WKX_REPEAT>"},
        {"%3C/WKXTARROW_REPEAT%3E", "</WKX_REPEAT>"},
        {"&lt;WKX_BULLETIN_STORY_TITLE&gt;", "<WKX_BULLETINSTORY_TITLE>"},
        {"%3CWKX_BULLETIN_STORY_TITLE%3E", "<WKX_BULLETINSTORY_TITLE>"},
        {"&lt;/WKX_REPEAT&gt; and %3C/WKX_REPEAT%3E", "</WKX_REPEAT> and </WKX_REPEAT>"},
        {"&lt;WKX_A&gt; &lt;WKX_B", "<WKX_A> &lt;WKX_B"}, // unclosed: the rest stays
        {"&lt;b&gt;bold&lt;/b&gt;", "&lt;b&gt;bold&lt;/b&gt;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UnescapeTemplateTags(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

TEST(TemplateText, AMarkerPairIsReplacedPairByPair)
{
    // The third "[" has no "]" after it and stays, although two pairs before it were replaced.
    EXPECT_EQ(ReplaceMarkerPair("[a] [b] [c", "[", "]", "(", ")"), "(a) (b) [c");
    // A closing marker with no opening one before it is left alone.
    EXPECT_EQ(ReplaceMarkerPair("x]", "[", "]", "(", ")"), "x]");
}

TEST(TemplateText, ATagIsReplacedEverywhereInAnyLetterCase)
{
    EXPECT_EQ(ReplaceTag("<WKX_T>|<wkx_t>|<Wkx_T>", "<WKX_T>", "v", false), "v|v|v");
    // With line breaks on, "\r\n" gives one <br> and not two, "\n" gives one, and a lone "\r" is
    // kept as it is.
    EXPECT_EQ(ReplaceTag("[<WKX_T>]", "<WKX_T>", "a\r\nb\nc\rd", true), "[a<br>b<br>c\rd]");
    EXPECT_EQ(ReplaceTag("[<WKX_T>]", "<WKX_T>", "a\r\nb", false), "[a\r\nb]");
}

TEST(TemplateText, ValuesAreEscapedForHtmlAndXml)
{
    EXPECT_EQ(EscapeValue("<b>x</b> & \"q\" 'a'", false), "&lt;b&gt;x&lt;/b&gt; &amp; &quot;q&quot; &#39;a&#39;");
    // XML output writes the apostrophe as &apos; where HTML output writes &#39;. A tag typed into
    // a value loses its angle brackets, so a later replacement cannot find it.
    EXPECT_EQ(EscapeValue("'a' <WKX_STORY_BODY>", true), "&apos;a&apos; &lt;WKX_STORY_BODY&gt;");
    EXPECT_EQ(EscapeValue("Zoë – 5", false), "Zoë – 5");
    // The tab is kept, while two control characters, a noncharacter and a lone surrogate vanish.
    // The space after them stays, which gives "kept end".
    EXPECT_EQ(EscapeValue(QString("Tab\tkept\x01\x1f ") + QChar(0xFFFE) + QChar(0xD800) + "end", false), "Tab\tkept end")
        << "what no document may hold is left out";
}

TEST(TemplateText, RepeatBlocksExpandAndAnUnclosedOneStays)
{
    // Doubling the body shows both that the callback ran for a block and that the markers
    // themselves were dropped: "<R>x</R>" becomes "xx".
    const auto twice = [](const QString &body) { return body + body; };
    EXPECT_EQ(ExpandRepeatBlocks("a<R>x</R>b<r>y</r>c", "<R>", "</R>", twice), "axxbyyc");
    EXPECT_EQ(ExpandRepeatBlocks("a<R>x</R>b<R>y", "<R>", "</R>", twice), "axxb<R>y");
    // An empty result removes the whole block, markers included, and joins the text around it.
    EXPECT_EQ(ExpandRepeatBlocks("a<R>x</R>b", "<R>", "</R>", [](const QString &) { return QString(); }), "ab");
}

TEST(TemplateText, DestinationCodesExpand)
{
    struct Case {
        const char *pattern, *expected;
    };
    const QDate today(2024, 3, 5);
    // With 123 and 7 passed in, "*" becomes 123 and "?" becomes 7. The date codes work in either
    // letter case and pad to two digits, so March is 03. Backslashes in the pattern are kept, so
    // "news\s*-?.htm" gives "news\s123-7.htm".
    const Case cases[] = {
        {"news/story*.htm", "news/story123.htm"},
        {"news/bulletinstory?.htm", "news/bulletinstory7.htm"},
        {"news/@Y/@M/@D/story*.htm", "news/2024/03/05/story123.htm"},
        {"news/@y/@m/@d/story*.htm", "news/2024/03/05/story123.htm"},
        {"news\\s*-?.htm", "news\\s123-7.htm"},
        {"plain.htm", "plain.htm"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandDestinationName(c.pattern, 123, 7, today), c.expected) << c.pattern;
}

TEST(TemplateText, NamesAndRelativeFolders)
{
    EXPECT_EQ(WithoutExtension("news/story123.htm"), "news/story123");
    // A dot in a folder name does not start an extension; only the part after the last separator
    // is searched.
    EXPECT_EQ(WithoutExtension("news.d/story"), "news.d/story");
    EXPECT_EQ(BaseName("news\\story123.htm"), "story123");
    EXPECT_EQ(Extension("a/b.JPG"), "JPG");
    EXPECT_EQ(Extension("a.d/b"), "");
    struct Case {
        const char *path, *base, *expected;
    };
    // The base is a file, so its own name is dropped before comparing: "news/stories/story1.htm"
    // seen from "news/bulletin.htm" is "stories". The same folder gives an empty string, a sibling
    // folder starts with "../", and no result ends in a slash.
    const Case cases[] = {
        {"news/story1.htm", "news/bulletin.htm", ""},
        {"news/stories/story1.htm", "news/bulletin.htm", "stories"},
        {"news/a/b/story1.htm", "news/bulletin.htm", "a/b"},
        {"story1.htm", "bulletin.htm", ""},
        {"news/story1.htm", "bulletin.htm", "news"},
        {"other/story1.htm", "news/bulletin.htm", "../other"},
        {"news\\stories\\story1.htm", "news\\bulletin.htm", "stories"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RelativeFolder(c.path, c.base), c.expected) << c.path << " " << c.base;
}

} // namespace
