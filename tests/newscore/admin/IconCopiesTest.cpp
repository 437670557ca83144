// The dialogs' own copies of the category icons.

#include "newscore/admin/IconCopies.h"

#include "icons/ImageList.h"

#include <gtest/gtest.h>

namespace {

// Checks that CopyStockIcons fills a list with eleven icons in a fixed order, counted from 1, and
// passes over keys the list already holds.
TEST(IconCopiesTest, CopyKeepsTheStoreOrderAndKeysAndLacksUnknownKeys)
{
    ql::ImageList list;
    ASSERT_EQ(newscore::admin::CopyStockIcons(list), 11);
    ASSERT_EQ(list.Count(), 11);
    EXPECT_EQ(list.KeyAt(1), "Page");
    EXPECT_EQ(list.KeyAt(3), "CD");
    EXPECT_EQ(list.KeyAt(5), "RSS");
    EXPECT_EQ(list.KeyAt(11), "Filing");
    EXPECT_FALSE(list.Item(QStringLiteral("RSS")).isNull());
    // Position and key must reach the same image.
    EXPECT_EQ(list.Item(5), list.Item(QStringLiteral("RSS")));
    EXPECT_TRUE(list.Item(QStringLiteral("NoSuchIcon")).isNull());
}

TEST(IconCopiesTest, AListHoldingAKeyAlreadyKeepsItsOwnImage)
{
    ql::ImageList list;
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::green);
    ASSERT_TRUE(list.Add(QStringLiteral("CD"), own));
    // Ten, not eleven: "CD" is skipped, and the list's own entry stays first, ahead of the copies.
    EXPECT_EQ(newscore::admin::CopyStockIcons(list), 10);
    EXPECT_EQ(list.KeyAt(1), "CD");
    EXPECT_EQ(list.Item(QStringLiteral("CD")).pixelColor(8, 8), QColor(Qt::green));
}

} // namespace
