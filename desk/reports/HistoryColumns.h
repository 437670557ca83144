#pragma once
// The column widening the history windows share: a column too narrow for its
// texts in the list's font widens, up to twice its design width, never
// narrower than the design. Only the rows holding a column's longest texts
// (by characters) are measured, so a search of thousands of rows costs a
// handful of measurements rather than one per row and column.

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace desk {

// `rows` are the list's top-level rows, in order, just added at its end;
// `designWidth` is in pixels.
void WidenHistoryColumn(QTreeWidget *list, const QList<QTreeWidgetItem *> &rows, int column, int designWidth);

} // namespace desk
