/*
 * Feeds RTF bytes to RtfReader and checks the QTextDocument it fills: text, character formats,
 * paragraph alignment and the error text. The tests go through read(), which insists that the
 * reader accepts the bytes, then find a phrase with positionOf() and ask formatAt() how it looks.
 * Acceptance and fault are separate: bytes that do not begin as RTF are refused, while damaged RTF
 * is accepted, shows the text up to the damage and may still leave a message. The last test
 * reaches the reader through ReadUpdateInformationFile, which adds the file access.
 */
#include "files/UpdateInformation.h"
#include "text/RtfReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using qlGeneral::RtfReader;

// The document's text with paragraphs as "\n" and every other character as it is.
QString textOf(const QTextDocument &document)
{
    // toPlainText() would turn no-break spaces into plain ones and line separators into "\n", so
    // the cases for "\~" and "\line" could no longer tell them apart.
    return document.toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// The format of the character at a position of the document's text.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    // QTextCursor takes only a non-const document; the cursor here just moves and reads.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    // charFormat() describes the character before the cursor, so the cursor has to stand one place
    // after the wanted one.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// Gives the first occurrence. A missing text fails the test but does not stop it: -1 is returned,
// and formatAt() then looks at position 0.
int positionOf(const QTextDocument &document, const QString &text)
{
    const int position = int(textOf(document).indexOf(text));
    EXPECT_GE(position, 0) << text.toStdString();
    return position;
}

// Expects success without ending the test, so the caller still compares the text. The message is
// handed out because the reader can succeed and yet report a fault.
void read(const QByteArray &rtf, QTextDocument &document, QString *fault = nullptr)
{
    QString error;
    EXPECT_TRUE(RtfReader().read(rtf, document, error)) << error.toStdString();
    if (fault)
        *fault = error;
}

// As WordPad and word processors write it.
const QByteArray kFormatted =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset0{\\*\\panose 02020603050405020304}Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
    "\\pard\\qc\\f0\\fs20 Centred \\b bold\\b0  \\cf1 red\\cf0\\par\r\n"
    "\\pard\\qr\\f1\\fs28\\i italic\\i0  \\ul under\\ulnone  \\cf2 blue\\par\r\n"
    "\\pard\\qj\\f0\\fs24 last\\par\r\n}\r\n";

TEST(RtfReaderTest, ReadsParagraphsFontsSizesStylesColoursAndAlignment)
{
    QString fault;
    QTextDocument document;
    read(kFormatted, document, &fault);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    // One space after a control word belongs to the word, the second is text: "\b0  \cf1 red"
    // gives a single space before "red". The final "\n" comes from the last "\par", which opens an
    // empty paragraph.
    EXPECT_EQ(textOf(document), QStringLiteral("Centred bold red\nitalic under blue\nlast\n"));

    const QTextCharFormat centred = formatAt(document, positionOf(document, QStringLiteral("Centred")));
    EXPECT_EQ(centred.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    // "\fs" counts half points: "\fs20" is 10 points and "\fs28" further down is 14.
    EXPECT_DOUBLE_EQ(centred.fontPointSize(), 10.0);
    EXPECT_FALSE(centred.fontWeight() > QFont::Medium);
    // No "\cf" comes before this text, so the automatic colour must leave the brush unset instead
    // of storing black.
    EXPECT_EQ(centred.foreground().style(), Qt::NoBrush);

    EXPECT_TRUE(formatAt(document, positionOf(document, QStringLiteral("bold"))).fontWeight() > QFont::Medium);
    // The leading space matters: "red" alone would first be found inside "Centred". Adding 1 steps
    // from the space to the "r".
    const int red = positionOf(document, QStringLiteral(" red")) + 1;
    EXPECT_EQ(formatAt(document, red).foreground().color(), QColor(255, 0, 0));

    const QTextCharFormat italic = formatAt(document, positionOf(document, QStringLiteral("italic")));
    EXPECT_EQ(italic.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    EXPECT_DOUBLE_EQ(italic.fontPointSize(), 14.0);
    EXPECT_TRUE(italic.fontItalic());
    EXPECT_FALSE(italic.fontUnderline());
    const QTextCharFormat under = formatAt(document, positionOf(document, QStringLiteral("under")));
    EXPECT_TRUE(under.fontUnderline());
    // "\i0" came before this word, so the italics must have ended although the paragraph and font
    // are the same.
    EXPECT_FALSE(under.fontItalic());
    EXPECT_EQ(formatAt(document, positionOf(document, QStringLiteral("blue"))).foreground().color(),
              QColor(0, 0, 255));

    const Qt::Alignment expected[] = {Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextBlock block = document.begin();
    for (Qt::Alignment alignment : expected) {
        // The mask drops the vertical flags, which are stored in the same value. The empty
        // paragraph after the last "\par" is not compared.
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment) << block.text().toStdString();
        block = block.next();
    }
}

struct TextCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

TEST(RtfReaderTest, ReadsTheTextOtherProgramsWrite)
{
    const TextCase cases[] = {
        {"unicode with one fallback", "{\\rtf1\\ansi\\uc1 Gr\\u252?\\u223?e}", QStringLiteral(u"Grüße")},
        {"fallbacks of two bytes, then none",
         "{\\rtf1\\ansi\\ansicpg1252 \\uc2\\u8364\\'80\\'80 x\\uc0\\u1046 y}", QStringLiteral(u"€ xЖy")},
        {"a fallback in a group ends with it", "{\\rtf1{\\uc3\\u1046}abc}", QStringLiteral(u"Жabc")},
        {"negative values and a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?\\u-200?}",
         QStringLiteral(u"\U0001F600\uFF38")},
        {"code page 1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80\\'93}", QStringLiteral(u"café €“")},
        {"no code page named: 1252", "{\\rtf1\\ansi caf\\'E9}", QStringLiteral(u"café")},
        {"code page 1251", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", QStringLiteral(u"Привет")},
        {"the font's charset over the file's page",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset204 Arial "
         "CYR;}}\\f1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\f0  caf\\'e9}",
         QStringLiteral(u"Привет café")},
        {"nested and unknown groups",
         "{\\rtf1{\\*\\generator Riched20;}{\\*\\unknowndest hidden}{\\info{\\title T}{\\author A}}a{b{c}d}e"
         "{\\stylesheet{\\s0 Normal;}}{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}",
         QStringLiteral("abcdelink")},
        {"pictures skipped, also with binary data",
         "{\\rtf1 before{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}after{\\*\\shppict{\\pict\\bin4 {}{}}}end}",
         QStringLiteral("beforeafterend")},
        {"control symbols", "{\\rtf1 a\\\\b\\{c\\}\\tab d\\line e\\~f\\-g\\_h\\emdash}",
         QStringLiteral(u"a\\b{c}\td\u2028e\u00A0fg\u2011h\u2014")},
        {"line breaks of the file are no text", "{\\rtf1 one\r\ntwo\\\r\nthree}", QStringLiteral("onetwo\nthree")},
        {"text after the document is ignored", "{\\rtf1 inside} outside", QStringLiteral("inside")},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString fault;
        QTextDocument document;
        read(c.rtf, document, &fault);
        EXPECT_EQ(textOf(document), c.text);
        // None of these inputs is damaged, so a message would be wrong even where the text is
        // right.
        EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    }
}

TEST(RtfReaderTest, RefusesTextThatIsNoRtf)
{
    // The last input contains a valid header, but only after other text. The header has to open
    // the data, with nothing but white space before it.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("Plain text in a file named .rtf"),
                                    QByteArray("{\\rtx1 no}"), QByteArray("rtf1 {\\rtf1 late}")}) {
        QTextDocument document;
        QString error;
        EXPECT_FALSE(RtfReader().read(bytes, document, error)) << bytes.constData();
        EXPECT_FALSE(error.isEmpty());
    }
    // White space and line breaks before the first brace do not disqualify a file.
    EXPECT_TRUE(RtfReader::looksLikeRtf("\r\n  {\\rtf1}"));
}

// The fault flag says whether a message is expected. It does not stand for the return value, which
// is true for each of these cases.
struct MalformedCase {
    const char *name;
    QByteArray rtf;
    QString text; // what was read before the fault
    bool fault;
};

TEST(RtfReaderTest, MalformedInputShowsTheTextSoFar)
{
    // A reader that calls itself for each group could run out of stack here. The expected result
    // is a stop with a message, so the "x" at the bottom never appears.
    const QByteArray deep = "{\\rtf1 start" + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    // Builds font numbers 0 to 9999, then a colour table of an empty first entry and 20000 more,
    // to show that large tables are read without a fault.
    QByteArray manyFonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 10000; ++i)
        manyFonts += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    manyFonts += "}{\\colortbl;" + QByteArray(20000, ';').replace(";", "\\red1;") + "}\\f9999\\cf19999 fonts}";

    const MalformedCase cases[] = {
        {"truncated in the text", "{\\rtf1\\ansi Hello wor", QStringLiteral("Hello wor"), true},
        {"truncated in a control word", "{\\rtf1 a\\b", QStringLiteral("a"), true},
        {"truncated after a backslash", "{\\rtf1 a\\", QStringLiteral("a"), true},
        {"truncated in a hex byte", "{\\rtf1 a\\'", QStringLiteral("a"), true},
        {"groups left open", "{\\rtf1 one{\\b two{\\i three", QStringLiteral("onetwothree"), true},
        {"more closing than opening braces", "{\\rtf1 one}}} two", QStringLiteral("one"), false},
        {"nesting too deep", deep, QStringLiteral("start"), true},
        {"a huge binary length", "{\\rtf1 text\\bin99999999999999999999 rest}", QStringLiteral("text"), true},
        {"a binary length past the end", "{\\rtf1 text{\\pict\\bin100 abc}}", QStringLiteral("text"), true},
        {"a negative binary length", "{\\rtf1 a\\bin-5 b}", QStringLiteral("ab"), false},
        {"a huge unicode value", "{\\rtf1 a\\u99999999999999999999? b}", QStringLiteral(u"a\uFFFD b"), false},
        {"a huge fallback count", "{\\rtf1\\uc999999999 \\u65 abcdefghijklmnopqrstuvwxyz}",
         QStringLiteral("Aqrstuvwxyz"), false},
        {"huge tables and indexes past them", manyFonts, QStringLiteral("fonts"), false},
        {"huge sizes and code pages",
         "{\\rtf1\\ansicpg99999999999\\fs99999999999 big\\fs-5 small\\'e9\\f-99999999999 x}",
         QStringLiteral(u"bigsmalléx"), false},
        {"a control word of any length", "{\\rtf1 " + QByteArray(100000, 'a').prepend('\\') + " ok}",
         QStringLiteral("ok"), false},
    };
    for (const MalformedCase &c : cases) {
        SCOPED_TRACE(c.name);
        QString fault;
        QTextDocument document;
        read(c.rtf, document, &fault);
        EXPECT_EQ(textOf(document), c.text);
        // Compares only whether there is a message, so its wording can change freely.
        EXPECT_EQ(!fault.isEmpty(), c.fault) << fault.toStdString();
    }
}

TEST(RtfReaderTest, ShowsTheUpdateInformationDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Updates.rtf"));
    {
        // The inner block destroys the QFile, which flushes and closes it, before the reader opens
        // the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b New in this version\\b0\\par Faster lists.}");
    }
    QTextDocument document;
    QString error;
    // The checks below depend on a filled document, so a failure ends the test here.
    ASSERT_TRUE(qlGeneral::ReadUpdateInformationFile(path, RtfReader(), document, error)) << error.toStdString();
    EXPECT_EQ(textOf(document), QStringLiteral("New in this version\nFaster lists."));
    EXPECT_TRUE(formatAt(document, 0).fontWeight() > QFont::Medium);

    // A file that does not exist gives false and a message, unlike damaged RTF, which is still
    // shown.
    EXPECT_FALSE(qlGeneral::ReadUpdateInformationFile(dir.filePath(QStringLiteral("Gone.rtf")), RtfReader(),
                                                      document, error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
