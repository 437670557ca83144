/*
 * Small helpers that restyle or measure list and combo widgets passed in by pointer. Each one
 * tolerates a null pointer, and none keeps state or takes ownership.
 */
#include "ListControls.h"

#include "vb/OleColour.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidgetItem>

namespace qlGeneral {

namespace {
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005u);
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000Fu);
} // namespace

void EnableComboBox(QComboBox *combo, bool enabled)
{
    if (!combo)
        return;
    combo->setEnabled(enabled);
    QPalette palette = combo->palette();
    const QColor background = ql::oleColourToQColor(enabled ? kWindowBackground : kButtonFace);
    // A palette holds separate colours for each group, so all three are set to keep the background
    // the same whether or not the window has focus. Base and Button are both set because styles
    // differ in which one they paint.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Button, background);
    }
    combo->setPalette(palette);
}

int32_t SumColumnWidths(const QTreeView *list, int16_t exceptColumn)
{
    if (!list)
        return 0;
    const QHeaderView *header = list->header();
    int64_t sum = 0;
    for (int column = 1; column <= header->count(); ++column)
        if (column != exceptColumn)
            sum += header->sectionSize(column - 1);
    return static_cast<int32_t>(sum);
}

void SetListItemForeColor(QTreeWidgetItem *item, int32_t colour)
{
    if (!item)
        return;
    const QBrush brush(ql::oleColourToQColor(colour));
    // An item without any columns yet still gets its colour on column 0.
    for (int column = 0; column < qMax(1, item->columnCount()); ++column)
        item->setForeground(column, brush);
}

} // namespace qlGeneral
