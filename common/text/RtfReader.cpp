/*
 * Turns RTF bytes into formatted text in a QTextDocument, in one pass. The parser keeps the
 * formatting of the innermost open group in one state and that of the enclosing groups on a stack,
 * and sends characters to the text, to a font name or nowhere, by the group's destination. Raw
 * bytes wait to be decoded and decoded text waits to be inserted, so a run goes in at once under
 * one format; a change of state or destination must therefore flush first. Font and colour numbers
 * are looked up at insertion, so both tables must precede the text that uses them.
 */
#include "RtfReader.h"

#include "localisation/Localisation.h"

#include <QColor>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <map>
#include <vector>

namespace qlGeneral {

namespace {

constexpr int kMaxWordLength = 32;    // letters of a control word kept
// Ten digits give at most 9999999999, which fits the qint64 they are gathered in; further digits
// are read past without being counted.
constexpr int kMaxParameterDigits = 10; // digits of a parameter read
constexpr int kMaxFallbackCount = 16; // \ucN beyond this is taken as this
constexpr int kDefaultCodePage = 1252;
// RTF counts sizes in half points: 24 is 12 pt.
constexpr int kDefaultHalfPoints = 24;

// Where characters go: into the document, into a font name, or nowhere. In a colour table just the
// ";" between entries matters.
enum class Destination { Text, FontTable, ColourTable, Skip };

// What a group carries and restores when it ends.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1; // -1: the default font (\deff)
    int halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0; // 0: the automatic colour
    Qt::Alignment alignment = Qt::AlignLeft;
    int fallbackCount = 1;
};

struct FontEntry {
    QString name;
    int charset = 1; // 1: the default charset, the file's code page
};

// The Windows code page of a font charset; 0 for the file's own page.
int codePageOfCharset(int charset)
{
    // Both leave the choice to the file's own page, which the caller falls back to on 0.
    if (charset == 0 || charset == 1)
        return 0;
    // The helper maps a page to its charset, so the way back is a search: the first page whose
    // charset matches is taken.
    static const int pages[] = {932, 936, 949, 950, 1250, 1251, 1253, 1254, 1255, 1256, 1257};
    for (int page : pages)
        if (ql::CodePageToCharset(QString::number(page)) == charset)
            return page;
    return 0;
}

// Destinations whose content is no text of the document.
bool isSkippedDestination(const QByteArray &word)
{
    // These are skipped even without a leading \*. The match is exact, case included, and a name
    // added here must not exceed kMaxWordLength letters or it will not match. A field's "fldinst"
    // is listed but its "fldrslt" is not, so the result a reader sees stays in the text.
    static const char *const skipped[] = {
        "pict",     "fldinst",  "info",      "stylesheet", "header",     "headerl",  "headerr",
        "headerf",  "footer",   "footerl",   "footerr",    "footerf",    "footnote", "object",
        "objdata",  "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnsdecl",
        "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "pgdsctbl",
        "ftnsep",   "ftnsepc",  "ftncn",     "aftnsep",    "aftnsepc",   "aftncn",   "annotation",
        "atnid",    "atnauthor", "bkmkstart", "bkmkend",   "shp",        "shpinst",  "nonshppict",
        "template", "userprops", "xe",       "tc",         "txe",        "private",  "mmathPr",
        "background", "listtext", "pntext",  "pntxta",     "pntxtb",
    };
    for (const char *name : skipped)
        if (word == name)
            return true;
    return false;
}

// Good for one run: the position and the tables are not reset. It keeps a reference to the bytes,
// which must outlive it.
class Parser {
public:
    Parser(const QByteArray &bytes, QTextDocument &document) : m_bytes(bytes), m_cursor(&document) {}

    // The fault that ended the reading early, empty when none.
    QString run();

private:
    void flushText();
    void flushBytes();
    void appendText(const QString &text);
    void appendByte(char byte);
    void controlWord(const QByteArray &word, bool hasParameter, qint64 parameter);
    void controlSymbol(char symbol);
    void endParagraph();
    void commitFontName();
    void commitColour();
    QTextCharFormat charFormat() const;
    int codePage() const;
    // Counts one character of a \u fallback; true when it is to be dropped.
    bool skippingFallback();

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
    QTextCursor m_cursor;
    std::vector<GroupState> m_groups;
    // The state of the innermost open group; m_groups holds those of the groups around it.
    GroupState m_state;
    bool m_nextIsIgnorable = false; // after \*
    int m_fallbackPending = 0;

    int m_codePage = kDefaultCodePage;
    int m_defaultFont = 0;
    QHash<int, FontEntry> m_fonts;
    int m_fontId = 0;
    QString m_fontName;
    std::vector<QColor> m_colours; // index 0 is the automatic colour
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourGiven = false;

    // Decoded text not yet in the document. All of it belongs to the present state's format.
    QString m_pendingText;
    // Undecoded bytes, which follow m_pendingText in reading order.
    QByteArray m_pendingBytes;
    // Kept by the page asked for, also when another decoder had to stand in for it.
    std::map<int, QStringDecoder> m_decoders;
};

// Each way out of the loop is a break, so the last flush, the last paragraph's alignment and the
// end of the edit block are reached after a fault too.
QString Parser::run()
{
    m_cursor.document()->clear();
    m_cursor = QTextCursor(m_cursor.document());
    m_cursor.beginEditBlock();
    QString fault;
    bool started = false;
    while (m_pos < m_bytes.size()) {
        const char c = m_bytes.at(m_pos++);
        if (c == '{') {
            flushText();
            // The outermost brace pushes nothing, so 200 saved states mean 201 open braces; one
            // more ends the reading.
            if (started && int(m_groups.size()) >= RtfReader::kMaxGroupDepth) {
                fault = QStringLiteral("The groups are nested too deep.");
                break;
            }
            if (started)
                m_groups.push_back(m_state);
            started = true;
            m_fallbackPending = 0;
            continue;
        }
        if (c == '}') {
            // The text must go in before the outer state comes back, or it would take the outer
            // group's format.
            flushText();
            if (m_state.destination == Destination::FontTable)
                commitFontName();
            if (m_groups.empty()) {
                started = false;
                break; // the document's own group ends: the rest is no RTF
            }
            m_state = m_groups.back();
            m_groups.pop_back();
            m_fallbackPending = 0;
            m_nextIsIgnorable = false;
            continue;
        }
        if (c == '\\') {
            if (m_pos >= m_bytes.size())
                break;
            const char next = m_bytes.at(m_pos);
            const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
            if (!letter) {
                ++m_pos;
                controlSymbol(next);
                continue;
            }
            QByteArray word;
            while (m_pos < m_bytes.size()) {
                const char l = m_bytes.at(m_pos);
                if (!((l >= 'a' && l <= 'z') || (l >= 'A' && l <= 'Z')))
                    break;
                // Letters beyond the limit are dropped but still consumed, so the tail of an
                // overlong word does not turn up as text.
                if (word.size() < kMaxWordLength)
                    word.append(l);
                ++m_pos;
            }
            bool negative = false;
            // A hyphen is a sign just when a digit follows; otherwise it stays in the input and is
            // read as text.
            if (m_pos + 1 < m_bytes.size() && m_bytes.at(m_pos) == '-' && m_bytes.at(m_pos + 1) >= '0' &&
                m_bytes.at(m_pos + 1) <= '9') {
                negative = true;
                ++m_pos;
            }
            bool hasParameter = false;
            qint64 parameter = 0;
            int digits = 0;
            while (m_pos < m_bytes.size() && m_bytes.at(m_pos) >= '0' && m_bytes.at(m_pos) <= '9') {
                if (digits++ < kMaxParameterDigits)
                    parameter = parameter * 10 + (m_bytes.at(m_pos) - '0');
                hasParameter = true;
                ++m_pos;
            }
            if (negative)
                parameter = -parameter;
            // One space after a control word belongs to the word. A second one is text.
            if (m_pos < m_bytes.size() && m_bytes.at(m_pos) == ' ')
                ++m_pos;
            controlWord(word, hasParameter, parameter);
            if (m_pos > m_bytes.size()) { // \bin past the end
                fault = QStringLiteral("The file ends inside binary data.");
                break;
            }
            continue;
        }
        // Line breaks of the file are no text; other control bytes than the tab neither.
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || !started)
            continue;
        if (m_state.destination == Destination::Skip || skippingFallback())
            continue;
        if (m_state.destination == Destination::ColourTable) {
            if (c == ';')
                commitColour();
            continue;
        }
        if (m_state.destination == Destination::FontTable && c == ';') {
            commitFontName();
            continue;
        }
        appendByte(c);
    }
    // A break in mid-group leaves text pending; after a proper closing brace there is none left.
    flushText();
    // `started` is cleared just by the brace that closes the outermost group, so if it is still
    // set the input ran out first.
    if (fault.isEmpty() && started)
        fault = QStringLiteral("The file ends before its groups are closed.");
    endParagraph();
    m_cursor.endEditBlock();
    return fault;
}

// Uses up one pending character per call, so it must be called once for each thing that counts as
// one: a plain byte, a \'hh, another symbol, a control word or a \bin block. Callers test for a
// skipped destination first.
bool Parser::skippingFallback()
{
    if (m_fallbackPending <= 0)
        return false;
    --m_fallbackPending;
    return true;
}

// The charset of the current font decides, and the file's page serves when the font is not in the
// table or its charset names no page.
int Parser::codePage() const
{
    const int font = m_state.font < 0 ? m_defaultFont : m_state.font;
    const auto entry = m_fonts.constFind(font);
    if (entry != m_fonts.constEnd()) {
        const int page = codePageOfCharset(entry->charset);
        if (page != 0)
            return page;
    }
    return m_codePage;
}

void Parser::appendByte(char byte)
{
    // An ASCII byte is taken as it is unless bytes are waiting: in a double-byte page it may be
    // the second half of a character. In page 932, 0x83 followed by 0x41 is one character and not
    // a byte and an "A".
    if (static_cast<unsigned char>(byte) < 0x80 && m_pendingBytes.isEmpty()) {
        appendText(QString(QLatin1Char(byte)));
        return;
    }
    m_pendingBytes.append(byte);
}

void Parser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    const int page = codePage();
    auto decoder = m_decoders.find(page);
    if (decoder == m_decoders.end()) {
        // Stateless, so that half a character left at the end of one run cannot spoil the start of
        // the next.
        QStringDecoder made(QByteArray("windows-" + QByteArray::number(page)).constData(),
                            QStringDecoder::Flag::Stateless);
        // A page the converter does not know is read as Windows-1252, and as Latin-1 if that is
        // not available either.
        if (!made.isValid())
            made = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
        decoder = m_decoders.emplace(page, std::move(made)).first;
    }
    QString text = decoder->second.isValid() ? decoder->second.decode(m_pendingBytes)
                                             : QString::fromLatin1(m_pendingBytes);
    m_pendingBytes.clear();
    if (m_state.destination == Destination::FontTable)
        m_fontName += text;
    else
        m_pendingText += text;
}

void Parser::appendText(const QString &text)
{
    // Waiting bytes come earlier in the file, so they are decoded first to keep the order.
    flushBytes();
    if (m_state.destination == Destination::FontTable)
        m_fontName += text;
    else if (m_state.destination == Destination::Text)
        m_pendingText += text;
}

// Inserts the pending run with the format of the present state, and must run before that state
// changes.
void Parser::flushText()
{
    flushBytes();
    if (m_pendingText.isEmpty())
        return;
    m_cursor.insertText(m_pendingText, charFormat());
    m_pendingText.clear();
}

QTextCharFormat Parser::charFormat() const
{
    QTextCharFormat format;
    const auto font = m_fonts.constFind(m_state.font < 0 ? m_defaultFont : m_state.font);
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies(QStringList{font->name});
    // Half points to points: \fs23 gives 11.5.
    format.setFontPointSize(m_state.halfPoints / 2.0);
    if (m_state.bold)
        format.setFontWeight(QFont::Bold);
    if (m_state.italic)
        format.setFontItalic(true);
    if (m_state.underline)
        format.setFontUnderline(true);
    // Colour 0, a number past the table and an empty entry all leave the foreground unset.
    if (m_state.colour > 0 && m_state.colour < int(m_colours.size()) && m_colours[m_state.colour].isValid())
        format.setForeground(m_colours[m_state.colour]);
    return format;
}

// Alignment is set when a paragraph ends, so the one in force at its \par decides, wherever in the
// paragraph it was given.
void Parser::endParagraph()
{
    QTextBlockFormat block = m_cursor.blockFormat();
    block.setAlignment(m_state.alignment);
    m_cursor.setBlockFormat(block);
}

void Parser::commitFontName()
{
    flushBytes();
    // A name already stored by its ";" leaves nothing here for the closing brace, which must not
    // blank the entry.
    if (m_fontName.isEmpty())
        return;
    // A full table takes no new number but can still name those it has.
    if (m_fonts.size() < RtfReader::kMaxTableEntries || m_fonts.contains(m_fontId))
        m_fonts[m_fontId].name = m_fontName.trimmed();
    m_fontName.clear();
}

void Parser::commitColour()
{
    // An entry without components is stored as an invalid colour to keep the numbering. In
    // "{\colortbl;\red255;}" the first ";" makes entry 0 and \cf1 finds the red.
    if (int(m_colours.size()) < RtfReader::kMaxTableEntries)
        m_colours.push_back(m_colourGiven ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colourGiven = false;
}

void Parser::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        m_nextIsIgnorable = true;
        return;
    case '\'': {
        // Two hex digits; fewer or bad ones are taken as far as they go.
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_pos < m_bytes.size()) {
            const int digit = QChar::fromLatin1(m_bytes.at(m_pos)).digitValue();
            // Setting bit 0x20 makes a letter lower case, so "E9" and "e9" both give 14 * 16 + 9 =
            // 233.
            const char h = m_bytes.at(m_pos) | 0x20;
            const int letter = (h >= 'a' && h <= 'f') ? h - 'a' + 10 : -1;
            if (digit < 0 && letter < 0)
                break;
            value = value * 16 + (digit >= 0 ? digit : letter);
            ++digits;
            ++m_pos;
        }
        // Tested after the digits are consumed; otherwise the "97" of a dropped \'97 would show as
        // text.
        if (m_state.destination == Destination::Skip || skippingFallback())
            return;
        if (digits > 0 && m_state.destination != Destination::ColourTable)
            appendByte(char(value));
        return;
    }
    case '\r':
    case '\n':
        // A backslash at a line end means \par, and goes through controlWord so that skipping and
        // fallback apply to it.
        controlWord("par", false, 0);
        return;
    default:
        break;
    }
    if (m_state.destination == Destination::Skip || skippingFallback())
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        appendText(QString(QLatin1Char(symbol)));
        break;
    case '~':
        appendText(QString(QChar(0x00A0)));
        break;
    case '_':
        appendText(QString(QChar(0x2011)));
        break;
    case '-': // an optional hyphen: nothing shown
    default:
        break;
    }
}

// The order of the tests matters: \bin first, then skipping, destinations, fallback, the two
// tables, and formatting last.
void Parser::controlWord(const QByteArray &word, bool hasParameter, qint64 parameter)
{
    const bool ignorable = m_nextIsIgnorable;
    m_nextIsIgnorable = false;

    // Handled even in a skipped group, because the raw data may hold braces that would upset the
    // group count.
    if (word == "bin") {
        // Binary data of the given length: skipped whole (and counted as one
        // fallback character). A length past the end ends the reading.
        const qint64 length = qMax<qint64>(0, parameter);
        if (length > m_bytes.size() - m_pos) {
            // One past the end is the sign by which run() tells this fault from an ordinary end.
            m_pos = m_bytes.size() + 1;
            return;
        }
        m_pos += length;
        skippingFallback();
        return;
    }
    if (m_state.destination == Destination::Skip)
        return;

    // Destinations.
    if (word == "fonttbl") {
        // flushBytes picks its target by destination, so waiting bytes must leave before it
        // changes.
        flushText();
        m_state.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        flushText();
        m_state.destination = Destination::ColourTable;
        return;
    }
    if (ignorable || isSkippedDestination(word)) {
        flushText();
        // Lasts until the group's closing brace restores the outer state.
        m_state.destination = Destination::Skip;
        return;
    }

    if (skippingFallback())
        return;

    const int value = int(qBound(qint64(-1000000), parameter, qint64(1000000)));
    if (m_state.destination == Destination::ColourTable) {
        const int component = qBound(0, value, 255);
        if (word == "red")
            m_red = component, m_colourGiven = true;
        else if (word == "green")
            m_green = component, m_colourGiven = true;
        else if (word == "blue")
            m_blue = component, m_colourGiven = true;
        return;
    }
    if (m_state.destination == Destination::FontTable) {
        if (word == "f") {
            // A name not closed by ";" is stored under its own number before the next one begins.
            commitFontName();
            m_fontId = value;
            // The entry is made before its name is known, so that \fcharset has a place to write
            // to.
            if (m_fonts.size() < RtfReader::kMaxTableEntries && !m_fonts.contains(m_fontId))
                m_fonts.insert(m_fontId, FontEntry{});
        } else if (word == "fcharset" && m_fonts.contains(m_fontId)) {
            m_fonts[m_fontId].charset = value;
        } else if (word == "u") {
            appendText(QString(QChar(char16_t(value < 0 ? value + 65536 : value))));
            m_fallbackPending = m_state.fallbackCount;
        }
        return;
    }

    if (word == "u") {
        // A signed 16-bit value; anything outside shows as the replacement character.
        const char16_t unit = (value < -32768 || value > 65535) ? char16_t(0xFFFD)
                                                                 : char16_t(value < 0 ? value + 65536 : value);
        appendText(QString(QChar(unit)));
        m_fallbackPending = m_state.fallbackCount;
        return;
    }

    // Character and paragraph formatting: the text so far keeps its own.
    static const QHash<QByteArray, QString> symbols = {
        {"tab", QStringLiteral("\t")},          {"line", QString(QChar::LineSeparator)},
        {"emdash", QString(QChar(0x2014))},     {"endash", QString(QChar(0x2013))},
        {"bullet", QString(QChar(0x2022))},     {"lquote", QString(QChar(0x2018))},
        {"rquote", QString(QChar(0x2019))},     {"ldblquote", QString(QChar(0x201C))},
        {"rdblquote", QString(QChar(0x201D))},  {"emspace", QString(QChar(0x2003))},
        {"enspace", QString(QChar(0x2002))},
    };
    // These are text, not formatting, so they join the run without a flush.
    const auto symbol = symbols.constFind(word);
    if (symbol != symbols.constEnd()) {
        appendText(*symbol);
        return;
    }
    flushText();
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !hasParameter || parameter != 0;
    if (word == "par") {
        endParagraph();
        // The new block starts with a plain block format and gets its alignment when it ends.
        m_cursor.insertBlock(QTextBlockFormat(), charFormat());
    } else if (word == "pard") {
        m_state.alignment = Qt::AlignLeft;
    } else if (word == "plain") {
        m_state.font = -1;
        m_state.halfPoints = kDefaultHalfPoints;
        m_state.bold = m_state.italic = m_state.underline = false;
        m_state.colour = 0;
    } else if (word == "ql") {
        m_state.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        m_state.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        m_state.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        m_state.alignment = Qt::AlignJustify;
    } else if (word == "b") {
        m_state.bold = on;
    } else if (word == "i") {
        m_state.italic = on;
    } else if (word == "ul") {
        m_state.underline = on;
    } else if (word == "ulnone") {
        m_state.underline = false;
    } else if (word == "f") {
        m_state.font = value;
    } else if (word == "fs") {
        // A missing, zero or negative size gives 12 pt.
        m_state.halfPoints = hasParameter && value > 0 ? qMin(value, 3276) : kDefaultHalfPoints;
    } else if (word == "cf") {
        m_state.colour = qMax(0, value);
    } else if (word == "uc") {
        m_state.fallbackCount = qBound(0, value, kMaxFallbackCount);
    } else if (word == "ansicpg") {
        if (value > 0 && value <= 65535)
            m_codePage = value;
    } else if (word == "deff") {
        m_defaultFont = value;
    }
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray &bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && (bytes.at(start) == ' ' || bytes.at(start) == '\t' || bytes.at(start) == '\r' ||
                                    bytes.at(start) == '\n'))
        ++start;
    // mid() gives fewer bytes when the input is short, so the comparison just fails.
    return bytes.mid(start, 5) == "{\\rtf";
}

bool RtfReader::read(const QByteArray &rtf, QTextDocument &document, QString &error) const
{
    error.clear();
    // Checked before the parser clears anything, so a text that is no RTF leaves the document as
    // it was.
    if (!looksLikeRtf(rtf)) {
        error = QStringLiteral("The text is no RTF document.");
        return false;
    }
    Parser parser(rtf, document);
    error = parser.run();
    return true;
}

} // namespace qlGeneral
