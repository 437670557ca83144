// The running-order clock's picture on its own: the key of its colours and
// where the disc and the key go in the box.
#include "bulletins/RunningOrderClockPicture.h"
#include "bulletins/clsClock.h"

#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

using namespace desk;

namespace {

QStringList labels(const QList<ClockKeyEntry> &key)
{
    QStringList out;
    for (const ClockKeyEntry &entry : key)
        out << entry.label;
    return out;
}

} // namespace

TEST(RunningOrderClockPicture, TheKeySaysWhichItemsEachColourIsAndWhichIsSelected)
{
    const struct {
        const char *what;
        QList<int> wedges;
        QStringList labels;
    } cases[] = {
        {"no wedge, no key", {}, {}},
        {"one item", {1}, {"Item 1", "Selected"}},
        {"an item without a wedge keeps its colour from the key", {1, 3}, {"Item 1", "Item 3", "Selected"}},
        {"seven items share the first colour",
         {1, 2, 3, 4, 5, 6, 7},
         {"Items 1, 7", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Selected"}},
        {"first seen first", {2, 7, 8}, {"Items 2, 8", "Item 7", "Selected"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<ClockKeyEntry> key = ClockKey(c.wedges);
        EXPECT_EQ(labels(key), c.labels);
        for (int i = 0; i + 1 < key.size(); ++i)
            EXPECT_EQ(key[i].colour, RunningOrderItemColour(key[i].label.section(' ', 1, 1).remove(',').toInt()));
        if (!key.isEmpty())
            EXPECT_EQ(key.last().colour, clsClock::HighlightColour());
    }
    EXPECT_EQ(RunningOrderItemColour(1), QColor(0, 255, 0));
    EXPECT_EQ(RunningOrderItemColour(6), QColor(0, 0, 255));
    EXPECT_EQ(RunningOrderItemColour(13), QColor(0, 255, 0));
}

TEST(RunningOrderClockPicture, TheDiscAndItsKeyAreCentredInTheBox)
{
    // A box wider than the disc with room for the key: two rows of entries.
    const QList<int> widths{40, 40, 40, 40, 50};
    ClockPictureLayout l = LayOutClockPicture({300, 290}, 212, widths, 16);
    EXPECT_EQ(l.disc, QRect(44, (290 - (212 + 8 + 32)) / 2, 212, 212));
    ASSERT_EQ(l.swatches.size(), widths.size());
    const int firstRow = l.disc.bottom() + 1 + 8;
    for (int i = 0; i < widths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.labels[i].left(), l.swatches[i].right() + 1 + 4) << "beside its swatch";
        EXPECT_EQ(l.labels[i].width(), widths[i]);
        EXPECT_GE(l.swatches[i].left(), 4);
        EXPECT_LE(l.labels[i].right(), 300 - 4);
        EXPECT_EQ(l.labels[i].top(), i < 4 ? firstRow : firstRow + 16);
    }
    // Each row is centred: as much room left of it as right of it.
    EXPECT_NEAR(l.swatches[0].left(), 300 - 1 - l.labels[3].right(), 1);
    EXPECT_NEAR(l.swatches[4].left(), 300 - 1 - l.labels[4].right(), 1);

    // Without a key the disc sits in the middle; in a box too low for both,
    // the disc stays whole at the top.
    l = LayOutClockPicture({260, 260}, 212, {}, 16);
    EXPECT_EQ(l.disc, QRect(24, 24, 212, 212));
    l = LayOutClockPicture({212, 220}, 212, widths, 16);
    EXPECT_EQ(l.disc.topLeft(), QPoint(0, 0));
}

TEST(RunningOrderClockPicture, TheDrawnPictureHoldsTheDiscWhereTheLayoutPutsIt)
{
    QImage disc(212, 212, QImage::Format_RGB32);
    disc.fill(Qt::white);
    disc.setPixelColor(106, 106, Qt::black);
    QRect at;
    const QImage picture =
        DrawClockPicture({300, 300}, Qt::gray, disc, ClockKey({1, 2}), QApplication::font(), &at);
    EXPECT_EQ(picture.size(), QSize(300, 300));
    EXPECT_EQ(at.size(), QSize(212, 212));
    EXPECT_EQ(at.left(), 44);
    EXPECT_EQ(picture.pixelColor(at.topLeft() + QPoint(106, 106)), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(at.topLeft() + QPoint(5, 5)), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::gray));
    // Below the disc: the first entry's green swatch somewhere on its row.
    bool green = false;
    for (int x = 0; x < 300 && !green; ++x)
        for (int y = at.bottom() + 1; y < 300 && !green; ++y)
            green = picture.pixelColor(x, y) == RunningOrderItemColour(1);
    EXPECT_TRUE(green);
}
