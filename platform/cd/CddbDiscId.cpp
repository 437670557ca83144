#include "cd/CddbDiscId.h"

namespace cd {

namespace {

int32_t digitSum(int32_t value)
{
    int32_t sum = 0;
    for (; value > 0; value /= 10)
        sum += value % 10;
    return sum;
}

} // namespace

QString CddbDiscId(const TableOfContents &toc)
{
    if (toc.trackStarts.isEmpty())
        return QString();
    int32_t sums = 0;
    for (const int32_t start : toc.trackStarts)
        sums += digitSum(start / kFramesPerSecond);
    const uint32_t seconds = uint32_t(toc.leadOut / kFramesPerSecond - toc.trackStarts.first() / kFramesPerSecond);
    const uint32_t id = (uint32_t(sums % 0xFF) << 24) | ((seconds & 0xFFFF) << 8) | (uint32_t(toc.TrackCount()) & 0xFF);
    return QStringLiteral("%1").arg(id, 8, 16, QLatin1Char('0'));
}

} // namespace cd
