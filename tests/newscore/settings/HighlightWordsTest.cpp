// Highlight words and story styling: marking only the text of a story's HTML
// (never tags, attributes, comments or entity references), empty entries,
// the five-minute cache of the list, and the style rules of the classes
// "default" and "highlight" on a Qt document.

#include "NewsDBSettingsFixture.h"

#include "newscore/settings/StoryStyleSheet.h"

#include <QTextBlock>
#include <QTextDocument>

using newscore::cNewsDBSettings;
using newscore::FontSettings;

namespace {

QString marked(const QString &word)
{
    return QStringLiteral("<span class=\"highlight\">") + word + QStringLiteral("</span>");
}

} // namespace

class HighlightWordsTest : public NewsDBSettingsFixture {
protected:
    void atLocal(int hour, int minute, int second)
    {
        m_clock->setNowUtc(QDateTime(QDate(2024, 3, 5), QTime(hour, minute, second), m_clock->zone()).toUTC());
    }
};

TEST_P(HighlightWordsTest, MarksOnlyTheTextTheReaderSees)
{
    const struct {
        const char *list;
        QString html;
        QString expected; // empty: unchanged, and false
    } cases[] = {
        {"fire|Police", "The police said fire crews", "The " + marked("police") + " said " + marked("fire") + " crews"},
        {"cat", "Concatenate", "Con" + marked("cat") + "enate"},
        {"ab", "abab", marked("ab") + marked("ab")},
        {"fire ", "fire crews, firefly", marked("fire ") + "crews, firefly"},
        {"snow", "The police said fire crews", ""},
        // Tag names, attribute values, comments and scripts stay as they are.
        {"fire|Police|span|title|script",
         R"(<p class="fire" title='police > fire'>Police<!-- fire --><script>fire()</script></p>)",
         R"(<p class="fire" title='police > fire'>)" + marked("Police") +
             R"(<!-- fire --><script>fire()</script></p>)"},
        // A word of a highlight span put in by an earlier entry is not marked
        // inside the span's markup.
        {"fire|highlight|class", "fire class", marked("fire") + " " + marked("class")},
        // Entity references are one character each and never split.
        {"AT&T|amp", "AT&amp;T &amp; more", marked("AT&amp;T") + " &amp; more"},
        {"fire crews", "fire&nbsp;crews", marked("fire&nbsp;crews")},
        // A lone "<" is text.
        {"a < b", "if a < b then", "if " + marked("a < b") + " then"},
        // Empty entries (an end or two separators in a row) mark nothing and end.
        {"|fire||", "fire", marked("fire")},
        {"||", "fire", ""},
    };
    ASSERT_TRUE(settings().LoadSettings());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        settings().setHighlightWords(QString::fromUtf8(c.list));
        QString text = c.html;
        EXPECT_EQ(settings().MarkHighlightWords(text), !c.expected.isEmpty());
        EXPECT_EQ(text, c.expected.isEmpty() ? c.html : c.expected);
    }
}

TEST_P(HighlightWordsTest, ListIsReadAgainOnceFiveClockMinutesHavePassed)
{
    // Read at 10:00:59, read again at 10:05:00 (five minute changes).
    atLocal(10, 0, 59);
    put("Stories.HighlightWords", "fire");
    EXPECT_EQ(settings().HighlightWords(), "fire");
    otherWorkstation()->Settings()->setDatabaseSetting("Stories.HighlightWords", QString(), "flood");
    atLocal(10, 4, 59);
    EXPECT_EQ(settings().HighlightWords(), "fire");
    atLocal(10, 5, 0);
    EXPECT_EQ(settings().HighlightWords(), "flood");

    // A let holds the list without writing it; the next stale get replaces it.
    settings().setHighlightWords("storm");
    EXPECT_EQ(settings().HighlightWords(), "storm");
    atLocal(10, 10, 0);
    EXPECT_EQ(settings().HighlightWords(), "flood");

    // The load reads it too, and counts as a reading; a save writes the held
    // list.
    db().exec(R"(DELETE FROM "Settings")");
    ASSERT_TRUE(settings().LoadSettings());
    EXPECT_EQ(settings().HighlightWords(), "");
    settings().setHighlightWords("gale");
    ASSERT_TRUE(settings().SaveSettings(false));
    EXPECT_TRUE(rows().contains("Stories.HighlightWords=gale"));

    // Without a database the list is empty and nothing is marked.
    newscore::cNewsDB alone;
    QString text = "fire";
    EXPECT_FALSE(alone.Settings()->MarkHighlightWords(text));
    EXPECT_EQ(text, "fire");
}

TEST_P(HighlightWordsTest, DocumentTakesTheBodyAndHighlightFonts)
{
    EXPECT_FALSE(settings().SetupHTMLDoc(nullptr));
    ASSERT_TRUE(settings().LoadSettings());
    QTextDocument document;
    ASSERT_TRUE(settings().SetupHTMLDoc(&document));
    const QString defaults = ".default{ font-family: Tahoma; font-size: medium;}\n"
                             ".highlight{ font-family: Tahoma; color: #ff0000; font-size: medium; "
                             "font-weight: bold;}\n";
    EXPECT_EQ(document.defaultStyleSheet(), defaults);
    // Set up again with the same fonts (a list sets its preview up at every
    // fill): nothing is added.
    ASSERT_TRUE(settings().SetupHTMLDoc(&document));
    EXPECT_EQ(document.defaultStyleSheet(), defaults);

    // Set up again after the body font changed: the newer rules win.
    settings().StoryBodyFont().Name = "Courier";
    ASSERT_TRUE(settings().SetupHTMLDoc(&document));
    EXPECT_TRUE(document.defaultStyleSheet().startsWith(defaults + ".default{ font-family: Courier;"));

    document.setHtml(newscore::StoryDocumentHtml("The " + marked("police") + " said"));
    QStringList seen;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        seen << it.fragment().text() + "|" + format.fontFamilies().toStringList().join(",") + "|" +
                    (format.fontWeight() == QFont::Bold ? "bold" : "normal") + "|" + format.foreground().color().name();
    }
    EXPECT_EQ(seen, QStringList(
                        {"The |Courier|normal|#000000", "police|Tahoma|bold|#ff0000", " said|Courier|normal|#000000"}));
}

NEWSROOM_ON_BOTH_ENGINES(HighlightWordsTest);

TEST(StoryStyleRuleTest, EachFontValueAddsItsDeclaration)
{
    const struct {
        FontSettings font;
        const char *expected;
    } cases[] = {
        {{"Arial", 9, 0, 0, 0, 0, 0}, ".x{ font-family: Arial;}"},
        {{"Arial", 7, -1, 1, 1, 0, 0},
         ".x{ font-family: Arial; font-size: 300%; font-weight: bold; "
         "font-style: italic;}"},
        {{"Arial", 1, 0x00FF00, 0, 0, 1, 1},
         ".x{ font-family: Arial; color: #00ff00; font-size: xx-small; "
         "text-decoration:  underline line-through ;}"},
        {{"Arial", 0, 0, 0, 0, 0, -1}, ".x{ font-family: Arial; text-decoration:  line-through ;}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(newscore::StoryStyleRule(".x{", c.font), c.expected);
}
