#pragma once
// Routines for list views and combo boxes shared by many windows.

#include <cstdint>

class QComboBox;
class QTreeView;
class QTreeWidgetItem;

namespace qlGeneral {

// Enables or disables the combo box, its background the window background
// colour when enabled and the button face colour when disabled.
void EnableComboBox(QComboBox *combo, bool enabled);

// The sum of the widths of the list's columns 1 to the last (1-based),
// leaving out the excepted column (0 leaves out none); 0 without a list.
// Callers size the remaining column to the list's width minus this sum.
int32_t SumColumnWidths(const QTreeView *list, int16_t exceptColumn);

// Sets the text colour (an OLE colour) of the item and every one of its columns.
void SetListItemForeColor(QTreeWidgetItem *item, int32_t colour);

} // namespace qlGeneral
