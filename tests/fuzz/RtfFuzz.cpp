// The RTF reader and writer. Two halves, chosen by the first byte:
// - reading any bytes (also behind an RTF opening, so the parser sees them):
//   never a crash or a hang, and never more characters than the input has
//   bytes (each escape yields at most one character, a \u at most two with
//   its fallback skipped);
// - writing a document made from the input: the reader reads back the same
//   text, paragraphs, alignment, fonts, sizes (in half points), bold,
//   italic, underline and colours.

#include "FuzzSupport.h"

#include "text/RtfReader.h"
#include "text/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using qlGeneral::RtfReader;
using qlGeneral::RtfWriter;

void readAny(const QByteArray &bytes)
{
    for (const QByteArray &input : {bytes, QByteArray("{\\rtf1 ") + bytes}) {
        QTextDocument document;
        QString error;
        if (!RtfReader().read(input, document, error)) {
            FUZZ_CHECK(!RtfReader::looksLikeRtf(input), QStringLiteral("RTF refused: ") + error);
            continue;
        }
        FUZZ_CHECK(document.characterCount() <= input.size() + 1,
                   QStringLiteral("%1 characters from %2 bytes").arg(document.characterCount()).arg(input.size()));
    }
}

// Every character with how it looks, paragraphs as U+2029 with their alignment.
QStringList describe(const QTextDocument &document)
{
    QStringList looks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString look = QStringLiteral("%1/%2/%3%4%5/%6")
                                     .arg(format.fontFamilies().toStringList().value(0))
                                     .arg(qRound(format.fontPointSize() * 2))
                                     .arg(format.fontWeight() > QFont::Medium ? 'b' : '-')
                                     .arg(format.fontItalic() ? 'i' : '-')
                                     .arg(format.fontUnderline() ? 'u' : '-')
                                     .arg(format.foreground().style() == Qt::NoBrush
                                              ? QStringLiteral("auto")
                                              : QString::number(format.foreground().color().rgb() & 0xFFFFFF, 16));
            for (QChar ch : it.fragment().text())
                looks.append(QString::number(ch.unicode(), 16) + u' ' + look);
        }
        looks.append(QStringLiteral("par %1").arg(int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask)));
    }
    return looks;
}

QString textFrom(FuzzedDataProvider &input)
{
    const std::string raw = input.ConsumeRandomLengthString(40);
    QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    // A paragraph break is the writer's business, not text of a fragment;
    // Qt's own markers and the object character are no text a box holds.
    for (QChar &ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\r' || u == '\n' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC ||
            u == QChar::Nbsp || u == 0)
            ch = QLatin1Char('x');
    }
    return text;
}

void writeAndReadBack(FuzzedDataProvider &input)
{
    static const char *const families[] = {"Arial", "Times New Roman", "Courier; New", "Sch\xc3\xb6n {x}", "\\z"};
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextDocument document;
    QTextCursor cursor(&document);
    bool first = true;
    while (input.remaining_bytes() > 0 && document.blockCount() < 20) {
        QTextBlockFormat block;
        block.setAlignment(alignments[input.ConsumeIntegralInRange<int>(0, 3)]);
        if (first)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        first = false;
        const int fragments = input.ConsumeIntegralInRange<int>(0, 4);
        for (int f = 0; f < fragments; ++f) {
            QTextCharFormat format;
            format.setFontFamilies(QStringList{QString::fromUtf8(families[input.ConsumeIntegralInRange<int>(0, 4)])});
            format.setFontPointSize(input.ConsumeIntegralInRange<int>(2, 200) / 2.0);
            const uint8_t style = input.ConsumeIntegral<uint8_t>();
            format.setFontWeight(style & 1 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(style & 2);
            format.setFontUnderline(style & 4);
            if (style & 8)
                format.setForeground(QColor(QRgb(input.ConsumeIntegral<uint32_t>() & 0xFFFFFF)));
            cursor.insertText(textFrom(input), format);
        }
    }
    const QByteArray rtf = RtfWriter::write(document);
    QTextDocument back;
    QString error;
    FUZZ_CHECK(RtfReader().read(rtf, back, error) && error.isEmpty(),
               QStringLiteral("refused: %1\n%2").arg(error, QString::fromLatin1(rtf)));
    const QStringList wrote = describe(document);
    const QStringList read = describe(back);
    FUZZ_CHECK(wrote == read, QStringLiteral("wrote:\n%1\nread:\n%2\nfile:\n%3")
                                  .arg(wrote.join(u'\n'), read.join(u'\n'), QString::fromLatin1(rtf)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint8_t mode = input.ConsumeIntegral<uint8_t>();
    if (mode < 128) {
        const std::string rest = input.ConsumeRemainingBytesAsString();
        readAny(QByteArray::fromStdString(rest));
        return 0;
    }
    writeAndReadBack(input);
    return 0;
}
