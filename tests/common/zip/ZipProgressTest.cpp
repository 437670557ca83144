// The zip status window's counters: the item and the count read from the
// overall status, and the overall bar they give with the item's percentage.
#include "zip/ZipProgress.h"

#include <gtest/gtest.h>

TEST(ZipProgress, ItemCountsAndTheOverallBar)
{
    int16_t current = 0;
    int16_t total = 0;
    EXPECT_TRUE(ql::zipprogress::ReadMajorStatus(QStringLiteral("Item 3 of 12"), current, total));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(total, 12);
    EXPECT_EQ(ql::zipprogress::OverallPercent(current, total, 50), 20) << "Int(2/12*100) + Int(50/12) = 16 + 4";
    EXPECT_FALSE(ql::zipprogress::ReadMajorStatus(QStringLiteral("Unpacking news.zip"), current, total));
    EXPECT_EQ(current, 3);
    EXPECT_EQ(total, 12);
    EXPECT_TRUE(ql::zipprogress::ReadMajorStatus(QStringLiteral("File 2 OF 4"), current, total));
    EXPECT_EQ(total, 4);

    struct Case {
        int16_t current, total;
        int32_t percent;
        int16_t overall;
    };
    for (const Case &c : {Case{0, 0, 40, 40}, Case{0, 0, 250, 100}, Case{0, 0, -5, 0}, Case{0, 12, 50, 0},
                          Case{20, 12, 100, 100}, Case{12, 12, 100, 99}, Case{1, 1, 100, 100}})
        EXPECT_EQ(ql::zipprogress::OverallPercent(c.current, c.total, c.percent), c.overall)
            << c.current << " of " << c.total << " at " << c.percent;
}
