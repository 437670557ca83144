/*
 * Writes a document as RTF with RtfWriter, reads it back with RtfReader and compares the two
 * documents by raw text, by the look of each character and by paragraph alignment. The fixture
 * builds the sample document afresh for each test. Because a round trip cannot notice a mistake
 * that writer and reader share, another test looks at the bytes themselves. The last test covers
 * documents without formats of their own and an empty one.
 */
#include "text/RtfReader.h"
#include "text/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using qlGeneral::RtfReader;
using qlGeneral::RtfWriter;

// How one character looks, as far as a rich-text box shows it.
struct Look {
    QChar ch;
    QString family;
    double points;
    bool bold, italic, underline;
    // 0 cannot be mistaken for black, since QColor::rgb() sets the alpha bits: black is
    // 0xff000000.
    QRgb colour; // 0 for the automatic colour
    bool operator==(const Look &) const = default;
};

// Goes down to single characters because two documents may divide the same text into different
// fragments. A character beyond 16 bits gives two entries.
std::vector<Look> looksOf(const QTextDocument &document)
{
    std::vector<Look> looks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            for (QChar ch : it.fragment().text())
                looks.push_back({ch, format.fontFamilies().toStringList().value(0), format.fontPointSize(),
                                 format.fontWeight() > QFont::Medium, format.fontItalic(), format.fontUnderline(),
                                 format.foreground().style() == Qt::NoBrush ? 0u : format.foreground().color().rgb()});
        }
        // Marks the end of each paragraph, so that empty paragraphs and the places of the breaks
        // are compared too.
        looks.push_back({QChar::ParagraphSeparator, {}, 0, false, false, false, 0});
    }
    return looks;
}

std::vector<Qt::Alignment> alignmentsOf(const QTextDocument &document)
{
    std::vector<Qt::Alignment> alignments;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        alignments.push_back(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    return alignments;
}

// Without a colour the foreground stays unset, which looksOf() reports as 0.
QTextCharFormat look(const QString &family, double points, bool bold = false, bool italic = false,
                     bool underline = false, QColor colour = QColor())
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setFontUnderline(underline);
    if (colour.isValid())
        format.setForeground(colour);
    return format;
}

// A new document already holds one paragraph. The first call formats that one; inserting there
// would leave an empty paragraph at the top.
void addParagraph(QTextCursor &cursor, Qt::Alignment alignment, bool first = false)
{
    QTextBlockFormat block;
    block.setAlignment(alignment);
    if (first)
        cursor.setBlockFormat(block);
    else
        cursor.insertBlock(block);
}

class RtfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QTextCursor cursor(&m_document);
        addParagraph(cursor, Qt::AlignHCenter, true);
        cursor.insertText(QStringLiteral("Plain "), look(QStringLiteral("Arial"), 10));
        cursor.insertText(QStringLiteral("bold"), look(QStringLiteral("Arial"), 10, true));
        // 14.5 points tests the half-point unit of RTF: it is written as the whole number 29.
        cursor.insertText(QStringLiteral(" italic"), look(QStringLiteral("Times New Roman"), 14.5, false, true));
        cursor.insertText(QStringLiteral(" under"), look(QStringLiteral("Arial"), 8, false, false, true));
        cursor.insertText(QStringLiteral(" red"), look(QStringLiteral("Arial"), 10, true, true, true, Qt::red));
        addParagraph(cursor, Qt::AlignRight);
        // Mixes characters that RTF has to spell differently: letters outside ASCII, a pair of
        // surrogates, braces, a backslash, a tab and a line break within the paragraph.
        cursor.insertText(QStringLiteral(u"Grüße € Привет 😀 {braces} \\ back\ttab\u2028line ;"),
                          look(QStringLiteral("Courier New"), 12, false, false, false, QColor(1, 2, 3)));
        // Stays empty: its alignment has to survive without any text to carry it.
        addParagraph(cursor, Qt::AlignLeft);
        addParagraph(cursor, Qt::AlignJustify);
        // The font name holds a semicolon and braces, which have a meaning of their own in the RTF
        // font table.
        cursor.insertText(QStringLiteral("end"), look(QStringLiteral(u"Schrift; {mit} Ümlaut"), 9));
    }

    QTextDocument m_document;
};

TEST_F(RtfWriterTest, WhatItWritesReadsBackWithItsFormatting)
{
    const QByteArray rtf = RtfWriter::write(m_document);
    QTextDocument back;
    QString error;
    ASSERT_TRUE(RtfReader().read(rtf, back, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(back.toRawText(), m_document.toRawText());
    // The RTF is printed on failure, as the lists of looks would be unreadable.
    EXPECT_TRUE(looksOf(back) == looksOf(m_document)) << rtf.constData();
    EXPECT_EQ(alignmentsOf(back), alignmentsOf(m_document));
}

TEST_F(RtfWriterTest, WritesAsciiOnlyWithUnicodeEscapes)
{
    const QByteArray rtf = RtfWriter::write(m_document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
    // the cast.
    for (char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    EXPECT_TRUE(rtf.contains("Gr\\u252?\\u223?e"));
    // U+1F600 is D83D DE00 in UTF-16. As a signed number D83D is 55357 - 65536 = -10179, and DE00
    // is -8704.
    EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")); // a character beyond 16 bits as its two halves
    EXPECT_TRUE(rtf.contains("\\{braces\\} \\\\ back\\tab tab\\line line"));
}

TEST_F(RtfWriterTest, TextWithoutFormatsTakesTheDocumentsFont)
{
    QTextDocument plain;
    plain.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    plain.setPlainText(QStringLiteral("one\ntwo"));
    QTextDocument back;
    QString error;
    ASSERT_TRUE(RtfReader().read(RtfWriter::write(plain), back, error));
    EXPECT_EQ(back.toPlainText(), QStringLiteral("one\ntwo"));
    // The font belonged to the document, not to the text. After reading back it must be found on
    // the characters themselves.
    const QTextCharFormat format = back.begin().begin().fragment().charFormat();
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 11.0);

    QTextDocument empty;
    // back still holds the text read above, so this also shows that reading replaces the old
    // content.
    ASSERT_TRUE(RtfReader().read(RtfWriter::write(empty), back, error));
    EXPECT_TRUE(back.isEmpty());
}

} // namespace
