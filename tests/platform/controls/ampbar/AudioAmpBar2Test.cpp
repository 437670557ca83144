// The level meter: values held within 0 to 100, and the bar lit exactly up
// to the value in the colour of its zone.

#include "ampbar/AudioAmpBar2.h"

#include <QImage>
#include <gtest/gtest.h>

using controls::AudioAmpBar2;

namespace {

// The meter drawn at 102 by 12 pixels: the inner track is 100 pixels wide,
// one pixel a percent.
QImage drawn(int value)
{
    AudioAmpBar2 meter;
    meter.resize(102, 12);
    meter.setValue(value);
    return meter.grab().toImage();
}

bool lit(const QImage &image, int percent)
{
    const QColor pixel = image.pixelColor(1 + percent, 6);
    return pixel.red() > 100 || pixel.green() > 100;
}

} // namespace

TEST(AudioAmpBar2, HoldsItsValueWithinZeroAndAHundred)
{
    AudioAmpBar2 meter;
    const struct {
        int given, kept;
    } cases[] = {{42, 42}, {-5, 0}, {100, 100}, {250, 100}, {0, 0}};
    for (const auto &c : cases) {
        meter.setValue(c.given);
        EXPECT_EQ(meter.Value(), c.kept) << c.given;
    }
}

TEST(AudioAmpBar2, LightsTheTrackUpToTheValueInTheColourOfItsZone)
{
    const QImage idle = drawn(0);
    EXPECT_FALSE(lit(idle, 0));
    EXPECT_FALSE(lit(idle, 50));

    const QImage half = drawn(42);
    EXPECT_TRUE(lit(half, 0));
    EXPECT_TRUE(lit(half, 41));
    EXPECT_FALSE(lit(half, 43));
    EXPECT_GT(half.pixelColor(21, 6).green(), half.pixelColor(21, 6).red());

    const QImage loud = drawn(95);
    EXPECT_TRUE(lit(loud, 94));
    EXPECT_FALSE(lit(loud, 96));
    const QColor red = loud.pixelColor(1 + 93, 6);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 100);
    const QColor amber = loud.pixelColor(1 + 75, 6);
    EXPECT_GT(amber.red(), 200);
    EXPECT_GT(amber.green(), 150);
}
