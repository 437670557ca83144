/*
 * Works on cart numbers as trimmed text: AllDigits tells whole numbers from other text, and
 * SignificantDigits cuts a whole number to the digits whose count and order decide padding and
 * comparison.
 */
#include "audiostore/CartNumber.h"

namespace audiostore {

namespace {

// The significant digits of a whole number ("0" for zero).
QString SignificantDigits(const QString &trimmed)
{
    qsizetype first = 0;
    // Stopping one short of the end keeps the last digit, so "000" gives "0" and not an empty
    // text.
    while (first < trimmed.size() - 1 && trimmed.at(first) == QLatin1Char('0'))
        ++first;
    return trimmed.mid(first);
}

bool AllDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

bool CartNumberIsWhole(const QString &cart)
{
    return AllDigits(cart.trimmed());
}

QString NormaliseCartNumber(const QString &cart, int width)
{
    const QString trimmed = cart.trimmed();
    if (!AllDigits(trimmed))
        return trimmed.toUpper();
    const QString digits = SignificantDigits(trimmed);
    // In width 5, "0123" becomes "123" and gets two zeros in front.
    if (width > 0 && digits.size() < width)
        return QString(width - digits.size(), QLatin1Char('0')) + digits;
    return digits;
}

int CompareCartNumbers(const QString &a, const QString &b)
{
    const QString ta = a.trimmed();
    const QString tb = b.trimmed();
    if (!AllDigits(ta) || !AllDigits(tb))
        return 0;
    const QString da = SignificantDigits(ta);
    const QString db = SignificantDigits(tb);
    // Without leading zeros the longer number is the larger: 1000 is above 999, though as plain
    // text it would sort first.
    if (da.size() != db.size())
        return da.size() < db.size() ? -1 : 1;
    return da.compare(db);
}

bool CartInRange(const QString &cart, const QString &from, const QString &to)
{
    if (!CartNumberIsWhole(cart) || !CartNumberIsWhole(from) || !CartNumberIsWhole(to))
        return false;
    return CompareCartNumbers(from, cart) <= 0 && CompareCartNumbers(cart, to) <= 0;
}

} // namespace audiostore
