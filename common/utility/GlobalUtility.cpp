/*
 * Answers small questions about text, numbers, colours and keys, and holds the trace settings and
 * program title. Those three settings are the only state, and one mutex guards them; the other
 * methods work from their arguments alone, so they need no call before them. The parsing methods
 * build on each other: a caller passes the same position back into the token reader until it lies
 * past the end of the text, and the field clean-up ends in the value clean-up.
 */
#include "GlobalUtility.h"

#include "TimeText.h"
#include "vb/OleColour.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace ql {

int32_t GlobalUtility::TraceLevel() const
{
    std::lock_guard lock(m_mutex);
    return m_traceLevel;
}

void GlobalUtility::setTraceLevel(int32_t level)
{
    std::lock_guard lock(m_mutex);
    m_traceLevel = level;
}

// The returned copy is made while the lock is still held, so a concurrent setter can't change the
// text halfway through. Level and folder lock separately, so a reader may see a new level with the
// old folder.
QString GlobalUtility::TraceFolder() const
{
    std::lock_guard lock(m_mutex);
    return m_traceFolder;
}

void GlobalUtility::setTraceFolder(const QString &folder)
{
    std::lock_guard lock(m_mutex);
    m_traceFolder = folder;
}

void GlobalUtility::RegisterApplication(const QString &title)
{
    std::lock_guard lock(m_mutex);
    m_title = title;
}

QString GlobalUtility::ApplicationTitle() const
{
    std::lock_guard lock(m_mutex);
    return m_title;
}

bool GlobalUtility::WriteTextFile(const QString &path, bool append, const QString &text) const
{
    QFile file(path);
    if (!file.open(append ? QIODevice::Append : (QIODevice::WriteOnly | QIODevice::Truncate)))
        return false;
    const QByteArray bytes = text.toUtf8();
    // Compares bytes, not characters, since an accented letter takes more than one byte in UTF-8.
    return file.write(bytes) == bytes.size();
}

bool GlobalUtility::IsCharacterOfClass(QChar c, int characterClass) const
{
    switch (characterClass) {
    case ccDigit:
        return c >= '0' && c <= '9';
    case ccFileName:
        return c.unicode() >= 32 && !QStringLiteral("\\/:*?\"<>|").contains(c);
    case ccLetterOrDigit:
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    default:
        // An unknown class accepts every character, so FilterKeyAscii then lets every key through.
        return true;
    }
}

int GlobalUtility::FilterKeyAscii(int keyAscii, int characterClass) const
{
    if (keyAscii < 32)
        return keyAscii;
    return IsCharacterOfClass(QChar(keyAscii), characterClass) ? keyAscii : 0;
}

double GlobalUtility::UnsignedToDouble(uint32_t low, uint32_t high) const
{
    // The high half counts in units of 2^32: high 1 and low 5 give 4294967301. The result is exact
    // up to 2^53.
    return double(high) * 4294967296.0 + double(low);
}

double GlobalUtility::TimeTextToSeconds(const QString &text, int format) const
{
    return timeTextToSeconds(text, format);
}

int32_t GlobalUtility::ContrastColour(int32_t background) const
{
    const QColor c = oleColourToQColor(background);
    // Perceived brightness (ITU-R BT.601 weights).
    const int luma = (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
    // Pure green gives 587 * 255 / 1000 = 149, so black text; pure red gives 76, so white.
    return luma >= 128 ? 0x000000 : 0xFFFFFF;
}

QString GlobalUtility::HTMLColour(int32_t colour) const
{
    return oleColourToQColor(colour).name(QColor::HexRgb);
}

bool GlobalUtility::IsNullValue(const QVariant &value) const
{
    return !value.isValid() || value.isNull();
}

bool GlobalUtility::IsEmptyValue(const QVariant &value) const
{
    if (IsNullValue(value))
        return true;
    // Text is tested by length before the number test, so the text "0" isn't empty while the
    // number 0 is.
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    bool isNumber = false;
    const double n = value.toDouble(&isNumber);
    return isNumber && n == 0;
}

QString GlobalUtility::PadLeft(const QString &text, int width, QChar pad) const
{
    return text.rightJustified(width, pad, false);
}

QString GlobalUtility::HexText(int64_t number, int width) const
{
    // The width is a minimum and cuts nothing. A negative number shows its 64-bit pattern: -1
    // gives sixteen F digits even for width 8.
    return QString::number(static_cast<quint64>(number), 16).toUpper().rightJustified(width, '0');
}

QString GlobalUtility::NewGUID(bool) const
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

int32_t GlobalUtility::WordCount(const QString &text) const
{
    return static_cast<int32_t>(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
}

namespace {

QChar soundExDigit(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'B': case 'F': case 'P': case 'V': return '1';
    case 'C': case 'G': case 'J': case 'K': case 'Q': case 'S': case 'X': case 'Z': return '2';
    case 'D': case 'T': return '3';
    case 'L': return '4';
    case 'M': case 'N': return '5';
    case 'R': return '6';
    default: return '0'; // vowels, H, W, Y and anything else
    }
}

QString soundExWord(const QString &word)
{
    // Letters only, accents folded (É codes as E).
    QString letters;
    // Decomposing turns É into E and a combining mark, which the ASCII test then drops.
    for (QChar c : word.normalized(QString::NormalizationForm_D))
        if (c.isLetter() && c.unicode() < 128)
            letters += c.toUpper();
    if (letters.isEmpty())
        return {};
    QString code(letters[0]);
    // The first letter's own digit counts as the last one, so an equal code right after it is
    // skipped: "Pfister" gives P236, not P123.
    QChar last = soundExDigit(letters[0]);
    for (int i = 1; i < letters.size() && code.size() < 4; ++i) {
        const QChar c = letters[i];
        const QChar digit = soundExDigit(c);
        if (digit != '0' && digit != last)
            code += digit;
        // H and W do not separate equal codes; vowels do.
        if (c != 'H' && c != 'W')
            last = digit;
    }
    return code.leftJustified(4, '0');
}

} // namespace

QString GlobalUtility::SoundEx(const QString &text, bool perWord) const
{
    if (!perWord)
        return soundExWord(text);
    QStringList codes;
    // Unicode properties make \w cover accented letters, which would otherwise split a word. An
    // apostrophe does split: "O'Brien" gives "O000 B650". A word of digits has no code and is left
    // out.
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("[^\\w]+"), QRegularExpression::UseUnicodePropertiesOption), Qt::SkipEmptyParts)) {
        const QString code = soundExWord(word);
        if (!code.isEmpty())
            codes += code;
    }
    return codes.join(' ');
}

QString GlobalUtility::PasswordCoding(const QString &text, bool) const
{
    // ROT47 over printable ASCII: its own inverse, and it never makes a
    // character (a line end, a quote) that would break the text's storage.
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if (u >= 33 && u <= 126)
            c = QChar(33 + (u - 33 + 47) % 94);
    }
    return out;
}

int32_t GlobalUtility::ClampLong(int32_t value, int32_t lowest, int32_t highest) const
{
    return value < lowest ? lowest : (value > highest ? highest : value);
}

double GlobalUtility::ClampDouble(double value, double lowest, double highest) const
{
    // NaN fails both comparisons and comes back unchanged.
    return value < lowest ? lowest : (value > highest ? highest : value);
}

bool GlobalUtility::WithinDistance(float x, float y, float x0, float y0, float tolerance) const
{
    return std::abs(x - x0) <= tolerance && std::abs(y - y0) <= tolerance;
}

// With "a,b" and a comma, start 1 returns "a", found 2 and start 3; the next call returns "b",
// found 0 and start 4. An empty delimiter is never found, so the whole rest comes back.
QString GlobalUtility::TextUpTo(const QString &text, int &start, const QString &delimiter, int &found,
                                bool, bool) const
{
    const int from = qMax(start, 1) - 1;
    if (from >= text.size()) {
        found = 0;
        start = text.size() + 1;
        return {};
    }
    const int at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter, from, Qt::CaseInsensitive);
    if (at < 0) {
        found = 0;
        start = text.size() + 1;
        return text.mid(from);
    }
    found = at + 1;
    start = at + 1 + delimiter.size();
    return text.mid(from, at - from);
}

QString GlobalUtility::GetToken(const QString &text, int &start, const QString &delimiter) const
{
    int found = 0;
    return TextUpTo(text, start, delimiter, found);
}

QString GlobalUtility::AppendPair(const QString &text, const QString &name, const QString &value,
                                  const QString &separator, bool, const QString &delimiter) const
{
    QString v = value;
    // The isEmpty guards matter because contains() is true for an empty text, which would quote
    // every value.
    const bool quoted = v.isEmpty() || (!delimiter.isEmpty() && v.contains(delimiter)) || v.contains(u' ') ||
                        v.contains(u'"') || (!separator.isEmpty() && v.contains(separator));
    if (quoted)
        v = u'"' + v.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return (text.isEmpty() ? QString() : text + delimiter) + name + separator + v;
}

QString GlobalUtility::CleanUpValue(const QString &value) const
{
    QString v = value.trimmed();
    // The length test keeps a lone quote from counting as both ends of a pair. Blanks just inside
    // the quotes go too, but doubled quotes within stay doubled.
    if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
        v = v.mid(1, v.size() - 2).trimmed();
    return v;
}

QString GlobalUtility::CleanUpFieldValue(const QString &value) const
{
    QString v = value;
    // Each character is replaced singly, so a CR LF inside the value leaves two spaces.
    v.replace('\t', ' ').replace('\r', ' ').replace('\n', ' ');
    return CleanUpValue(v);
}

} // namespace ql
