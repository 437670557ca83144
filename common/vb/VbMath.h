#pragma once
// Numbers as the stored settings and texts of the system expect them.

#include <QString>
#include <cstdint>

namespace ql {

// Rounds to the nearest whole number, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as stored values were rounded.
double vbRound(double value, int decimals = 0);
// The same, as a 32-bit whole number (saturating at its limits).
int32_t vbRoundToInt(double value);

// The number at the start of a text: blanks, tabs and line feeds anywhere are
// skipped; reading stops at the first character that cannot continue a
// number; "&H" and "&O" prefixes read hexadecimal and octal; 0 when the text
// does not start with a number. The decimal separator is always a point.
double vbVal(const QString &text);

} // namespace ql
