/*
 * Turns doubles and typed text into numbers by fixed rules, without consulting the locale. The
 * integer rounding goes through the general one and then clamps, while the text reader strips
 * blanks first and then takes either a prefixed whole-number path or a decimal path. No state is
 * kept between calls.
 */
#include "VbMath.h"

#include <climits>
#include <cmath>

namespace ql {

double vbRound(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    double whole = std::floor(scaled);
    const double diff = scaled - whole;
    // An exact half goes up only from an odd floor: 0.125 to 2 places scales to 12.5, floor 12 is
    // even, giving 0.12. fmod keeps the sign, so -3 yields -1, hence the test against zero rather
    // than one.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0.0))
        whole += 1.0;
    return whole / scale;
}

int32_t vbRoundToInt(double value)
{
    const double r = vbRound(value);
    // Limits are compared as doubles, because casting an out-of-range double to an integer is
    // undefined.
    if (r >= double(INT32_MAX))
        return INT32_MAX;
    if (r <= double(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(r);
}

double vbVal(const QString &text)
{
    QString t;
    for (QChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            t += c;

    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const bool hex = t[1].toUpper() == 'H';
        int i = 2;
        qint64 n = 0;
        for (; i < t.size(); ++i) {
            const int d = hex ? QString(t[i]).toInt(nullptr, 16) : t[i].digitValue();
            const bool isDigit = hex ? QStringLiteral("0123456789abcdefABCDEF").contains(t[i])
                                     : (t[i] >= '0' && t[i] <= '7');
            if (!isDigit)
                break;
            n = n * (hex ? 16 : 8) + d;
            if (n > 0xFFFFFFFFLL)
                break;
        }
        // A hexadecimal literal of up to 16 bits reads as an Integer, up to 32 as a Long.
        if (i - 2 <= 4 && n > 0x7FFF)
            return double(int16_t(n));
        if (n > 0x7FFFFFFF && n <= 0xFFFFFFFFLL)
            return double(int32_t(uint32_t(n)));
        return double(n);
    }

    int i = 0;
    QString number;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        number += t[i++];
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        if (t[i].isDigit() && t[i].unicode() < 128) {
            number += t[i];
            digits = true;
        } else if (t[i] == '.' && !point) {
            number += t[i];
            point = true;
        } else {
            break;
        }
    }
    if (digits && i < t.size() && (t[i].toUpper() == 'E' || t[i].toUpper() == 'D')) {
        QString exponent = QStringLiteral("e");
        int j = i + 1;
        if (j < t.size() && (t[j] == '-' || t[j] == '+'))
            exponent += t[j++];
        const int firstDigit = j;
        while (j < t.size() && t[j].isDigit() && t[j].unicode() < 128)
            exponent += t[j++];
        // An exponent counts only with a digit after it: "1.5D3" is 1500, "2e+" stays 2.
        if (j > firstDigit)
            number += exponent;
    }
    if (!digits)
        return 0;
    return number.toDouble();
}

} // namespace ql
