#pragma once
// The Window menu's arrangements of the item windows in the client area, as
// pure geometry: rectangles for `count` windows in an area of `area` size,
// first window first. Any part of the area a whole division leaves over goes
// to the last window, so the windows always fill the area exactly.
#include <QList>
#include <QRect>
#include <QSize>

namespace desk::arrange {

// Stacked from the top, each the full width of the area.
QList<QRect> FullWidth(const QSize &area, int count);
// Side by side from the left, each the full height of the area.
QList<QRect> SideBySide(const QSize &area, int count);
// Minimised windows of size `icon`, in a row from the bottom left corner;
// a row that is full carries on in the row above it.
QList<QRect> IconRow(const QSize &area, const QSize &icon, int count);

} // namespace desk::arrange
