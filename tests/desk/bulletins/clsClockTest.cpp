// The running-order clock drawn into an image, checked pixel by pixel away
// from the wedges' edges.
#include "clsClock.h"

#include "vb/OleColour.h"

#include <QImage>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

const QColor kGreen(0, 255, 0), kCyan(0, 255, 255), kRed(255, 0, 0), kBackground(Qt::white);

int32_t ole(const QColor &colour)
{
    return ql::qColorToOleColour(colour);
}

// The colour at an angle clockwise from 12 o'clock, 80 pixels from the
// centre of the disc.
QColor at(const QImage &image, double degrees, double radius = 80)
{
    const double a = qDegreesToRadians(degrees);
    const int x = qRound(106 + radius * std::sin(a));
    const int y = qRound(106 - radius * std::cos(a));
    return image.pixelColor(x, y);
}

QImage drawn(const QList<QPair<double, QColor>> &segments, int16_t highlight = 0)
{
    desk::clsClock clock;
    for (const auto &[value, colour] : segments)
        clock.AddSegment(value, ole(colour));
    QImage image(212, 212, QImage::Format_RGB32);
    image.fill(kBackground);
    clock.DrawClock(image, highlight);
    return image;
}

struct Probe {
    double degrees;
    QColor colour;
};
struct ClockCase {
    const char *name;
    QList<QPair<double, QColor>> segments;
    int16_t highlight;
    QList<Probe> probes;
};

TEST(clsClock, WedgesRunClockwiseFromTwelveByTheirShare)
{
    const QColor orange = desk::clsClock::HighlightColour();
    const ClockCase cases[] = {
        {"one item is a whole disc", {{42, kGreen}}, 0, {{10, kGreen}, {100, kGreen}, {190, kGreen}, {350, kGreen}}},
        {"30 s and 90 s: 12 to 3 o'clock, then the rest",
         {{30, kGreen}, {90, kCyan}},
         0,
         {{45, kGreen}, {85, kGreen}, {95, kCyan}, {180, kCyan}, {355, kCyan}}},
        // 1 of 8 is 12.5 percent, which rounds to 12 (43.2 degrees).
        {"a share of 12.5 percent ends at 12", {{1, kGreen}, {7, kCyan}}, 0, {{39, kGreen}, {47, kCyan}}},
        {"the highlighted wedge", {{30, kGreen}, {90, kCyan}}, 2, {{45, kGreen}, {180, orange}}},
        {"a highlight no segment has", {{30, kGreen}, {90, kCyan}}, 3, {{45, kGreen}, {180, kCyan}}},
        // Placeholders of 0 s at the top hide nothing of what follows.
        {"two leading placeholders of 0 s",
         {{0, kGreen}, {0, kCyan}, {30, kRed}, {90, kGreen}},
         0,
         {{45, kRed}, {180, kGreen}}},
        {"all lengths 0 draw nothing", {{0, kGreen}, {0, kCyan}}, 0, {{45, kBackground}, {180, kBackground}}},
        {"no segments draw nothing", {}, 0, {{45, kBackground}}},
    };
    for (const ClockCase &c : cases) {
        const QImage image = drawn(c.segments, c.highlight);
        for (const Probe &probe : c.probes)
            EXPECT_EQ(at(image, probe.degrees), probe.colour) << c.name << " at " << probe.degrees << " degrees";
        // Nothing outside the disc's square corner.
        EXPECT_EQ(image.pixelColor(2, 2), kBackground) << c.name;
    }
}

TEST(clsClock, SegmentsAreRoundedWholeNumbersAndClearEmptiesTheList)
{
    desk::clsClock clock;
    // 0.5 rounds to 0 (halves to even): the first segment adds nothing.
    clock.AddSegment(0.5, ole(kGreen));
    clock.AddSegment(2.5, ole(kCyan));
    EXPECT_EQ(clock.Count(), 2);
    QImage image(212, 212, QImage::Format_RGB32);
    image.fill(kBackground);
    clock.DrawClock(image, 0);
    EXPECT_EQ(at(image, 45), kCyan);
    clock.Clear();
    EXPECT_EQ(clock.Count(), 0);
}

} // namespace
