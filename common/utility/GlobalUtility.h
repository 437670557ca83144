#pragma once
// String and number routines, and the trace settings of this deliverable.
// One instance per deliverable (globalUtility()), so the main program and the
// core engine keep their own trace level and folder in one process.

#include <QString>
#include <QVariant>
#include <cstdint>
#include <mutex>

namespace ql {

// Character classes of IsCharacterOfClass and FilterKeyAscii.
enum CharacterClass : int {
    ccDigit = 1,    // 0 to 9
    ccFileName = 2, // may stand in a file name
    ccLetterOrDigit = 3, // A to Z, a to z, 0 to 9 (an ISRC's characters)
};

class GlobalUtility {
public:
    // Trace settings: 0 until set.
    int32_t TraceLevel() const;
    void setTraceLevel(int32_t level);
    QString TraceFolder() const;
    void setTraceFolder(const QString &folder);

    // The running program: its title is the caption of this deliverable's boxes.
    void RegisterApplication(const QString &title);
    QString ApplicationTitle() const;

    // Writes text into a file as UTF-8 (append False: the file is replaced).
    bool WriteTextFile(const QString &path, bool append, const QString &text) const;

    bool IsCharacterOfClass(QChar c, int characterClass) const;
    // The key code when the key belongs to the class, else 0. Control keys
    // (below 32: backspace, enter, ...) are not characters and always pass.
    int FilterKeyAscii(int keyAscii, int characterClass) const;

    double UnsignedToDouble(uint32_t low, uint32_t high) const;
    double TimeTextToSeconds(const QString &text, int format) const;

    int16_t RedOf(int32_t colour) const { return colour & 0xFF; }
    int16_t GreenOf(int32_t colour) const { return (colour >> 8) & 0xFF; }
    int16_t BlueOf(int32_t colour) const { return (colour >> 16) & 0xFF; }
    // A readable text colour (black or white) on a background colour.
    int32_t ContrastColour(int32_t background) const;
    // "#rrggbb" of an OLE colour (system colours resolved), a valid CSS colour.
    QString HTMLColour(int32_t colour) const;

    bool IsNullValue(const QVariant &value) const;
    // True for a null, empty or zero value.
    bool IsEmptyValue(const QVariant &value) const;

    QString PadLeft(const QString &text, int width, QChar pad = ' ') const;
    QString HexText(int64_t number, int width) const;
    QString NewGUID(bool plain = true) const;
    int32_t WordCount(const QString &text) const;
    // American SoundEx of each word, the codes joined by single spaces; the
    // same coding fills the news database's SoundEx columns and the search.
    QString SoundEx(const QString &text, bool perWord = true) const;
    // A reversible coding of a stored password: applying it twice gives the
    // first text back. It only keeps the text from being read at a glance.
    QString PasswordCoding(const QString &text, bool encode = true) const;

    int32_t MinLong(int32_t a, int32_t b) const { return a < b ? a : b; }
    int32_t MaxLong(int32_t a, int32_t b) const { return a > b ? a : b; }
    int32_t Smaller(int32_t a, int32_t b) const { return MinLong(a, b); }
    int32_t Larger(int32_t a, int32_t b) const { return MaxLong(a, b); }
    double LargerReal(double a, double b) const { return a > b ? a : b; }
    int32_t ClampLong(int32_t value, int32_t lowest, int32_t highest) const;
    double ClampDouble(double value, double lowest, double highest) const;
    int32_t Clamp(int32_t value, int32_t lowest, int32_t highest) const { return ClampLong(value, lowest, highest); }
    double ClampReal(double value, double lowest, double highest) const { return ClampDouble(value, lowest, highest); }
    // True while (x, y) lies within the tolerance of (x0, y0) on both axes.
    bool WithinDistance(float x, float y, float x0, float y0, float tolerance) const;

    // The text from 1-based `start` up to, not including, the first `delimiter`
    // at or after it (matched without regard to case). `found` receives the
    // delimiter's position and `start` moves past it; when none follows, the
    // rest of the text with `found` 0 and `start` past the end.
    QString TextUpTo(const QString &text, int &start, const QString &delimiter, int &found,
                     bool option1 = true, bool option2 = true) const;
    // The token from `start` up to the next delimiter (all the rest when
    // none); `start` moves past the delimiter.
    QString GetToken(const QString &text, int &start, const QString &delimiter = QStringLiteral(" ")) const;

    // Appends the delimiter (when the text is not empty), the name, the
    // separator and the value. A value that is empty or holds the delimiter,
    // a space, a double quote or the separator is written between double
    // quotes, a quote inside it doubled, so that qlGeneral::ExtractParameter
    // reads it back as itself and never finds a name inside it.
    QString AppendPair(const QString &text, const QString &name, const QString &value,
                       const QString &separator = QStringLiteral("="), bool option = false,
                       const QString &delimiter = QStringLiteral(" ")) const;

    // Clean-up of an extracted value: surrounding blanks and one pair of
    // surrounding double quotes go.
    QString CleanUpValue(const QString &value) const;
    // The same for a field of a list or description: tabs and line ends
    // become spaces first.
    QString CleanUpFieldValue(const QString &value) const;

private:
    mutable std::mutex m_mutex;
    int32_t m_traceLevel = 0;
    QString m_traceFolder;
    QString m_title;
};

} // namespace ql
