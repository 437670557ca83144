/*
 * Writes a QTextDocument as RTF made of plain ASCII bytes. The body is built first, block by block
 * and fragment by fragment, because walking it is what fills the font and colour lists; the header
 * and both tables are then written ahead of it. Numbers given out during the walk are positions in
 * those tables, so their order must not change afterwards.
 */
#include "RtfWriter.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>

namespace qlGeneral {

namespace {

// The largest size RTF readers take, in half points.
constexpr int kMaxHalfPoints = 3276;

void appendEscapedChar(QByteArray &out, QChar ch, bool inFontName)
{
    const char16_t unit = ch.unicode();
    if (unit == '\\' || unit == '{' || unit == '}') {
        out.append('\\').append(char(unit));
    } else if (!inFontName && unit == '\t') {
        out.append("\\tab ");
    } else if (!inFontName && unit == QChar::LineSeparator) {
        out.append("\\line ");
    } else if (unit >= 0x20 && unit < 0x7F && !(inFontName && unit == ';')) {
        out.append(char(unit));
    } else {
        // A signed 16-bit value, as RTF writes it, with "?" for readers that know no Unicode.
        out.append("\\u").append(QByteArray::number(int(int16_t(unit)))).append('?');
    }
}

void appendEscaped(QByteArray &out, const QString &text, bool inFontName = false)
{
    for (QChar ch : text)
        appendEscapedChar(out, ch, inFontName);
}

QString familyOf(const QTextCharFormat &format, const QTextDocument &document)
{
    // Just the first family is written; a fragment that names none takes the document's.
    const QString family = format.fontFamilies().toStringList().value(0).trimmed();
    return family.isEmpty() ? document.defaultFont().family() : family;
}

double pointSizeOf(const QTextCharFormat &format, const QTextDocument &document)
{
    const double size = format.fontPointSize();
    return size > 0 ? size : document.defaultFont().pointSizeF();
}

const char *alignmentWord(Qt::Alignment alignment)
{
    // Left, and a block with no horizontal alignment, come out as \ql.
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter:
        return "\\qc";
    case Qt::AlignRight:
        return "\\qr";
    case Qt::AlignJustify:
        return "\\qj";
    default:
        return "\\ql";
    }
}

} // namespace

QByteArray RtfWriter::write(const QTextDocument &document)
{
    QList<QString> fonts;
    QHash<QString, int> fontIndex;
    QList<QRgb> colours;
    QHash<QRgb, int> colourIndex;
    const auto fontOf = [&](const QString &family) {
        auto found = fontIndex.constFind(family);
        if (found != fontIndex.constEnd())
            return *found;
        fonts.append(family);
        return fontIndex[family] = int(fonts.size() - 1);
    };
    const auto colourOf = [&](QRgb rgb) {
        auto found = colourIndex.constFind(rgb);
        if (found != colourIndex.constEnd())
            return *found;
        colours.append(rgb);
        return colourIndex[rgb] = int(colours.size()); // entry 0 is the automatic colour
    };
    // Entered first so that it gets number 0, the one \deff0 names.
    fontOf(document.defaultFont().family());

    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Written between blocks and not after the last, so reading it back adds no empty
        // paragraph.
        if (block != document.begin())
            body.append("\\par\n");
        // Paragraph settings carry over in RTF, so \pard clears the previous block's.
        body.append("\\pard").append(alignmentWord(block.blockFormat().alignment())).append(' ');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // 11.5 pt gives 23.
            const int halfPoints = qBound(1, qRound(pointSizeOf(format, document) * 2), kMaxHalfPoints);
            // Each fragment has its own group, whose closing brace undoes its formatting, so
            // nothing needs switching off.
            body.append("{\\f").append(QByteArray::number(fontOf(familyOf(format, document))));
            body.append("\\fs").append(QByteArray::number(halfPoints));
            // Weights above Medium all become plain bold.
            if (format.fontWeight() > QFont::Medium)
                body.append("\\b");
            if (format.fontItalic())
                body.append("\\i");
            if (format.fontUnderline())
                body.append("\\ul");
            // No brush means no colour was set, and the text keeps the automatic one.
            if (format.foreground().style() != Qt::NoBrush)
                body.append("\\cf").append(QByteArray::number(colourOf(format.foreground().color().rgb())));
            // Ends the last control word: without it, \fs24 before the text "7" would read as
            // \fs247.
            body.append(' ');
            appendEscaped(body, fragment.text());
            body.append('}');
        }
    }

    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out.append("{\\f").append(QByteArray::number(i)).append("\\fnil ");
        appendEscaped(out, fonts.at(i), true);
        out.append(";}");
    }
    // The lone ";" is the empty entry 0, so the first listed colour is number 1, as colourOf
    // counts.
    out.append("}\n{\\colortbl;");
    for (QRgb rgb : colours)
        out.append("\\red").append(QByteArray::number(qRed(rgb)))
            .append("\\green").append(QByteArray::number(qGreen(rgb)))
            .append("\\blue").append(QByteArray::number(qBlue(rgb))).append(';');
    out.append("}\n").append(body).append("}\n");
    return out;
}

} // namespace qlGeneral
