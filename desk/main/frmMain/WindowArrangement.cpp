#include "WindowArrangement.h"

#include <algorithm>

namespace desk::arrange {

namespace {

// `total` cut into `count` parts, the last taking what is left over.
QList<QPair<int, int>> Split(int total, int count)
{
    QList<QPair<int, int>> parts;
    if (count <= 0)
        return parts;
    const int each = total / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * each;
        parts.append({start, i == count - 1 ? total - start : each});
    }
    return parts;
}

} // namespace

QList<QRect> FullWidth(const QSize &area, int count)
{
    QList<QRect> rects;
    for (const auto &[top, height] : Split(area.height(), count))
        rects.append(QRect(0, top, area.width(), height));
    return rects;
}

QList<QRect> SideBySide(const QSize &area, int count)
{
    QList<QRect> rects;
    for (const auto &[left, width] : Split(area.width(), count))
        rects.append(QRect(left, 0, width, area.height()));
    return rects;
}

QList<QRect> IconRow(const QSize &area, const QSize &icon, int count)
{
    QList<QRect> rects;
    const int perRow = std::max(1, icon.width() > 0 ? area.width() / icon.width() : 1);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        rects.append(QRect(QPoint(column * icon.width(), area.height() - (row + 1) * icon.height()), icon));
    }
    return rects;
}

} // namespace desk::arrange
