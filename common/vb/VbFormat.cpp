#include "VbFormat.h"

#include <cmath>
#include <cstdint>

namespace ql {

QString vbFormatNumber(double value, const QString &pattern, const QLocale &locale)
{
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString wholePattern = point < 0 ? pattern : pattern.left(point);
    const QString decimalPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouped = wholePattern.contains(QLatin1Char(','));
    const int minWhole = int(wholePattern.count(QLatin1Char('0')));
    int decimals = 0;
    int minDecimals = 0;
    for (const QChar c : decimalPattern) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            ++decimals;
            if (c == QLatin1Char('0'))
                minDecimals = decimals;
        }
    }

    // Rounded in long double and held as a whole count of the smallest
    // decimal place, so byte totals of many gigabytes keep every digit.
    const long double scale = std::pow(10.0L, decimals);
    const long double scaled = std::round(std::fabs(static_cast<long double>(value)) * scale);
    if (!std::isfinite(static_cast<double>(scaled)))
        return QString::number(value);
    const auto units = static_cast<uint64_t>(scaled);
    const uint64_t factor = static_cast<uint64_t>(scale);
    const uint64_t whole = units / factor;
    QString fraction = decimals > 0 ? QString::number(units % factor).rightJustified(decimals, QLatin1Char('0'))
                                    : QString();
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    QString digits = whole == 0 ? QString() : QString::number(whole);
    if (digits.size() < minWhole)
        digits = digits.rightJustified(minWhole, QLatin1Char('0'));
    if (grouped) {
        const QString separator = locale.groupSeparator();
        for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
            digits.insert(at, separator);
    }
    QString text = digits;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    if (value < 0 && units != 0)
        text.prepend(locale.negativeSign());
    return text;
}

} // namespace ql
