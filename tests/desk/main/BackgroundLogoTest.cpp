// The area behind the item windows: the logo's own background colour
// everywhere, the logo in the lower right corner.
#include "frmMain/BackgroundLogo.h"

#include <QMdiArea>
#include <gtest/gtest.h>

TEST(BackgroundLogo, FillsWithTheLogosCornerColourAndPutsTheLogoBottomRight)
{
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(QColor(10, 120, 200));
    logo.setPixelColor(39, 29, QColor(250, 0, 0)); // the logo's own lower right pixel
    QMdiArea area;
    area.resize(500, 400);
    area.show();
    desk::BackgroundLogo background(area, logo);
    area.viewport()->resize(480, 360);

    const QImage drawn = area.background().texture().toImage();
    ASSERT_EQ(drawn.size(), QSize(480, 360));
    const QPoint corner = desk::BackgroundLogo::LogoPosition(drawn.size(), logo.size());
    EXPECT_EQ(corner, QPoint(480 - 40 - 20, 360 - 30 - 12));
    EXPECT_EQ(drawn.pixelColor(corner + QPoint(39, 29)), QColor(250, 0, 0));
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(10, 120, 200));
    EXPECT_EQ(drawn.pixelColor(479, 359), QColor(10, 120, 200));

    // The built-in logo's corner is the colour of the whole area.
    const QImage builtIn = desk::BackgroundLogo::BuiltInLogo();
    EXPECT_FALSE(builtIn.isNull());
    EXPECT_EQ(builtIn.pixelColor(0, 0), builtIn.pixelColor(builtIn.width() - 1, builtIn.height() - 1));
}
