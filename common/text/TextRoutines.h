#pragma once
// Small text, date and array routines of the general module.

#include "utility/DayAndTime.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qlGeneral {

// "YYYY-MM-DDThh:mm:ss" of a day and time; "" when the time is missing
// (-1 in either field).
QString FormatISODateTime(const ql::DayAndTime &dayAndTime);

// Fills every byte of the (already sized) array with the Windows-1252 code of
// the text's character at the same offset, or 0 once the text is used up;
// characters beyond the array are dropped, and a character the code page
// lacks gives "?". The five bytes the code page leaves unused come from the
// control characters of the same number (as Windows1252ToString reads them),
// so that every byte reads and writes back as itself.
void StringToByteArray(QByteArray &bytes, const QString &text);
// The text of Windows-1252 bytes, one character a byte, whatever the bytes
// are (no byte-order mark or UTF-8 is looked for): the unused bytes 0x81,
// 0x8D, 0x8F, 0x90 and 0x9D become the control characters U+0081 ...
QString Windows1252ToString(const QByteArray &bytes);

// Keeps every character that IsCharacterOfClass accepts for the class and
// replaces each other one by the replacement (an empty replacement drops it).
// Class 2 keeps the characters allowed in a file name.
QString ReplaceInvalidCharacters(const QString &text, int characterClass, const QString &replacement);

// True when centre - tolerance <= value <= centre + tolerance.
bool IsWithinTolerance(double value, double centre, double tolerance);

// True when the array has no element.
template <typename T>
bool ArrayIsEmpty(const QList<T> &array)
{
    return array.isEmpty();
}

} // namespace qlGeneral
