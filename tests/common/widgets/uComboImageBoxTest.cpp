// The image combo box: entries carry a text, an item number and a picture;
// the host chooses an entry by its item number and reads the item number of
// the chosen entry; key searching jumps to the entry typed, and only then.

#include "widgets/controls/uComboImageBox.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

QImage square(Qt::GlobalColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(uComboImageBox, ChoosesByItemNumberAndReadsItBack)
{
    ql::ImageList images;
    images.Add(QStringLiteral("scat5"), square(Qt::red));
    ql::uComboImageBox box;
    box.setImageList(&images);
    box.AddItem(QStringLiteral("All"), 0);
    box.AddItem(QStringLiteral("--News"), 5, QStringLiteral("scat5"));
    box.AddItem(QStringLiteral("--Sport"), 9, square(Qt::blue));
    box.AddItem(QStringLiteral("--Weather"), 12, QStringLiteral("missing"));
    ASSERT_EQ(box.count(), 4);
    EXPECT_TRUE(box.itemIcon(0).isNull());
    EXPECT_FALSE(box.itemIcon(1).isNull());
    EXPECT_FALSE(box.itemIcon(2).isNull());
    EXPECT_TRUE(box.itemIcon(3).isNull());

    box.SelectItemNumber(9);
    EXPECT_EQ(box.ChosenIndex(), 2);
    EXPECT_EQ(box.SelectedItemNumber(), 9);
    EXPECT_EQ(box.ItemNumber(1), 5);
    EXPECT_EQ(box.ItemNumber(4), -1);
    EXPECT_EQ(box.ItemNumber(-1, 0), 0);
    // An item number no entry holds chooses nothing.
    box.SelectItemNumber(7);
    EXPECT_EQ(box.ChosenIndex(), -1);
    EXPECT_EQ(box.SelectedItemNumber(-2), -2);

    box.Tag = QStringLiteral("priority");
    box.Clear();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.Tag, "priority");
}

TEST(uComboImageBox, KeySearchingJumpsToTheTypedEntryOnlyWhenOn)
{
    for (const bool searching : {true, false}) {
        SCOPED_TRACE(searching);
        ql::uComboImageBox box;
        box.AddItem(QStringLiteral("Local"), 3);
        box.AddItem(QStringLiteral("National"), 4);
        box.AddItem(QStringLiteral("Sport"), 8);
        box.setKeysearching(searching);
        box.SelectItemNumber(3);
        box.show();
        QTest::keyClicks(&box, QStringLiteral("sp"));
        EXPECT_EQ(box.SelectedItemNumber(), searching ? 8 : 3);
        // The arrow keys move either way.
        QTest::keyClick(&box, Qt::Key_Up);
        EXPECT_EQ(box.SelectedItemNumber(), searching ? 4 : 3);
    }
}
