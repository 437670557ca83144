/*
 * Turns status texts and item percentages into a 16-bit overall percentage, clamping before each
 * narrowing so that large numbers cannot wrap.
 */
#include "ZipProgress.h"

#include "vb/VbMath.h"

#include <algorithm>
#include <cmath>

namespace ql::zipprogress {

namespace {

int16_t asInt16(double value)
{
    return int16_t(ql::vbRoundToInt(std::clamp(value, -32768.0, 32767.0)));
}

} // namespace

bool ReadMajorStatus(const QString &status, int16_t &current, int16_t &total)
{
    const qsizetype of = status.indexOf(QStringLiteral(" of "), 0, Qt::CaseInsensitive);
    if (of < 0)
        return false;
    // In "Item 3 of 12" the separator is at 6: the count is read from 10, the item from 5.
    total = asInt16(ql::vbVal(status.mid(of + 4)));
    current = asInt16(ql::vbVal(status.mid(5, std::max<qsizetype>(0, of - 5))));
    return true;
}

int16_t OverallPercent(int16_t current, int16_t total, int32_t percent)
{
    double overall = percent;
    // Item 3 of 12 at 50 percent gives 16 + 4 = 20.
    if (total > 0)
        overall = std::floor((current - 1) * 100.0 / total) + std::floor(double(percent) / total);
    return int16_t(std::clamp(overall, 0.0, 100.0));
}

} // namespace ql::zipprogress
