/*
 * Formats dates as ISO text, converts between strings and Windows-1252 bytes, filters characters
 * by class and compares numbers within a tolerance. One table serves both byte conversions: it is
 * indexed for reading and searched for writing, so a change to it affects both directions.
 */
#include "TextRoutines.h"

#include "utility/UtilityObjects.h"

namespace qlGeneral {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks a byte the code page leaves unused.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// U+20AC is found in slot 0 and gives 0x80; U+0081 meets the empty slot 1 and gives 0x81. U+0080
// matches neither test, since slot 0 is taken, and becomes "?".
char windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QString FormatISODateTime(const ql::DayAndTime &dayAndTime)
{
    if (!dayAndTime.isValid())
        return {};
    return ql::dateOfDayNumber(dayAndTime.Day).toString(QStringLiteral("yyyy-MM-dd")) + 'T' +
           ql::formatSeconds(dayAndTime.Seconds, ql::tsHMS);
}

QString Windows1252ToString(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const char16_t high = b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : 0;
        text[i] = QChar(high ? high : char16_t(b));
    }
    return text;
}

void StringToByteArray(QByteArray &bytes, const QString &text)
{
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = i < text.size() ? windows1252Byte(text[i]) : '\0';
}

QString ReplaceInvalidCharacters(const QString &text, int characterClass, const QString &replacement)
{
    const ql::GlobalUtility &g = ql::globalUtility();
    QString out;
    out.reserve(text.size());
    // The test runs on UTF-16 units: a surrogate pair is judged half by half and, if both halves
    // are rejected, yields the replacement twice.
    for (const QChar c : text)
        if (g.IsCharacterOfClass(c, characterClass))
            out += c;
        else
            out += replacement;
    return out;
}

bool IsWithinTolerance(double value, double centre, double tolerance)
{
    return centre - tolerance <= value && value <= centre + tolerance;
}

} // namespace qlGeneral
