#include "widgets/lists/ListControls.h"

#include "vb/OleColour.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace qlGeneral;

TEST(ListControlsTest, ColumnWidthsComboBoxesAndItemColours)
{
    QTreeWidget list;
    list.setColumnCount(3);
    list.header()->setStretchLastSection(false);
    list.header()->resizeSection(0, 100);
    list.header()->resizeSection(1, 50);
    list.header()->resizeSection(2, 30);
    EXPECT_EQ(SumColumnWidths(&list, 0), 180);
    EXPECT_EQ(SumColumnWidths(&list, 2), 130);
    EXPECT_EQ(SumColumnWidths(nullptr, 1), 0);

    auto *item = new QTreeWidgetItem(&list, QStringList{"a", "b", "c"});
    SetListItemForeColor(item, 0x0000FF); // red, as &HBBGGRR
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(item->foreground(column).color(), QColor(255, 0, 0)) << column;
    SetListItemForeColor(nullptr, 0);

    QComboBox combo;
    EnableComboBox(&combo, false);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(combo.palette().color(QPalette::Disabled, QPalette::Base),
              ql::oleColourToQColor(static_cast<int32_t>(0x8000000Fu)));
    EnableComboBox(&combo, true);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(combo.palette().color(QPalette::Active, QPalette::Base),
              ql::oleColourToQColor(static_cast<int32_t>(0x80000005u)));
    EnableComboBox(nullptr, true);
}

} // namespace
