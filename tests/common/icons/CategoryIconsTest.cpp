#include "icons/CategoryIcons.h"
#include "icons/HourTokens.h"

#include "services/Clock.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace ql;
using directory::DirectoryTree;

namespace {

DirectoryTree::Ptr category(int16_t number, int32_t colour)
{
    auto c = DirectoryTree::create(number, "c");
    c->setBackColour(colour);
    return c;
}

const QColor kMask(255, 0, 255);

} // namespace

TEST(CategoryIcons, SquareIconsWithAndWithoutOutline)
{
    const QImage outlined = DrawCategoryIcon(0x0000FF /* red */, isSquare, 0x000000, kMask);
    EXPECT_EQ(outlined.pixelColor(7, 7), QColor(255, 0, 0));
    EXPECT_EQ(outlined.pixelColor(1, 7), QColor(0, 0, 0));   // outline
    EXPECT_EQ(outlined.pixelColor(2, 2), QColor(0, 0, 0));   // corner in the line colour
    EXPECT_EQ(outlined.pixelColor(1, 1), kMask);             // rounded off
    EXPECT_EQ(outlined.pixelColor(0, 7), kMask);

    // A system colour as line colour is negative: no outline, cut corners.
    const QImage cut = DrawCategoryIcon(0x00FF00, isSquare, int32_t(0x80000008), kMask);
    EXPECT_EQ(cut.pixelColor(7, 7), QColor(0, 255, 0));
    EXPECT_EQ(cut.pixelColor(1, 7), kMask);
    EXPECT_EQ(cut.pixelColor(2, 2), kMask);
    EXPECT_EQ(cut.pixelColor(3, 2), QColor(0, 255, 0));

    // The mask colour itself is drawn one step darker; black on a black mask stays black.
    EXPECT_EQ(DrawCategoryIcon(0xFF00FF, isSquare, 0, kMask).pixelColor(7, 7), QColor(254, 0, 254));
    EXPECT_EQ(DrawCategoryIcon(0, isSquare, int32_t(0x80000008), Qt::black).pixelColor(7, 7), QColor(Qt::black));

    // System colours resolve through the palette.
    EXPECT_EQ(DrawCategoryIcon(int32_t(0x8000000F), isSquare, 0, kMask).pixelColor(7, 7),
              QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
}

TEST(CategoryIcons, CircularIcons)
{
    const QImage circle = DrawCategoryIcon(0xFF0000 /* blue */, isCircle, 0x000000, kMask);
    EXPECT_EQ(circle.pixelColor(10, 6), QColor(0, 0, 255)); // inside, off the diagonal
    EXPECT_EQ(circle.pixelColor(8, 8), QColor(0, 0, 0));    // on the diagonal line
    EXPECT_EQ(circle.pixelColor(0, 0), kMask);
    EXPECT_EQ(circle.pixelColor(15, 8), kMask);
}

TEST(CategoryIcons, ImageListBuiltFromATree)
{
    auto root = category(0, 0xFFFFFF);
    auto news = category(3, 0x0000FF);
    auto sport = category(5, 0x00FF00);
    sport->setIconReference("Filing");
    root->AddChild(news);
    news->AddChild(sport);

    ImageList list;
    list.setMaskColour(kMask);
    list.Add("acat1", QImage(16, 16, QImage::Format_RGB32)); // another tree's icon stays
    list.Add("scat99", QImage(16, 16, QImage::Format_RGB32)); // a stale icon goes
    BuildIconImageList(root, "scat", isSquare, list, 0);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.Contains("acat1"));
    EXPECT_FALSE(list.Contains("scat99"));
    EXPECT_EQ(list.KeyAt(2), "scat0");
    EXPECT_EQ(list.Item("SCAT3").pixelColor(7, 7), QColor(255, 0, 0));
    EXPECT_EQ(qAlpha(list.Item("scat3").pixel(0, 0)), 0); // mask turns transparent

    EXPECT_EQ(GetItemImageKey(sport, "scat", list), "scat5");
    list.Add("Filing", QImage(16, 16, QImage::Format_RGB32));
    EXPECT_EQ(GetItemImageKey(sport, "scat", list), "Filing");
    EXPECT_EQ(GetItemImageKey(nullptr, "scat", list), "");

    // A list bound to a view is left as it was.
    list.setBound(true);
    news->setBackColour(0x00FFFF);
    BuildIconImageList(root, "scat", isSquare, list, 0);
    EXPECT_EQ(list.Item("scat3").pixelColor(7, 7), QColor(255, 0, 0));

    ImageList copy;
    EXPECT_TRUE(CopyCategoryIcons(list, copy));
    EXPECT_EQ(copy.Count(), list.Count());
    EXPECT_FALSE(CopyCategoryIcons(list, copy)); // the keys are held already
}

TEST(HourTokens, ReadTheClockOnce)
{
    struct Case {
        QTime time;
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {QTime(14, 20), "News at <currenthour>", "News at 14"},
        {QTime(23, 30), "<NEXTHOUR12> o'clock", "12 o'clock"},
        {QTime(9, 5), "<CURRENTHOUR24>:00", "09:00"},
        {QTime(23, 30), "<CurrentHour> to <NextHour>", "23 to 00"},
        {QTime(0, 10), "<CURRENTHOUR12>/<NEXTHOUR12>", "12/1"},
        // A boundary between readings must not split the pair.
        {QTime(9, 59, 59, 900), "<CURRENTHOUR> <NEXTHOUR> <CURRENTHOUR12> <NEXTHOUR12>", "09 10 9 10"},
    };
    for (const Case &c : cases) {
        auto previous = services::installClock(
            std::make_shared<services::FakeClock>(QDateTime(QDate(2026, 5, 1), c.time, Qt::UTC), QTimeZone::utc()));
        EXPECT_EQ(ExpandHourTokens(c.text), c.expected) << c.text;
        services::installClock(previous);
    }
}
