// What the clock draws, read back from the picture's pixels. Shapes are
// checked where they cover whole pixels; edges, which antialiasing blends,
// where a one-pixel outline lies on a pixel boundary and so covers half of
// each pixel beside it.

#include "SpinnerFixture.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>
#include <limits>

namespace spinnertest {
namespace {

const QColor kWhite(255, 255, 255);

// Points well inside each quarter of the clock, radius 50.
struct Quarters {
    bool ne, se, sw, nw;
};

TEST_F(SpinnerTest, FaceIsWhiteUnderAGreyToWhiteBandOf99Rows)
{
    drawn();
    EXPECT_TRUE(isNear(at(120, 200), kWhite, 0));
    EXPECT_TRUE(isNear(at(5, 0), QColor(191, 191, 191), 2));
    EXPECT_TRUE(isNear(at(230, 49), QColor(223, 223, 223), 2));
    EXPECT_TRUE(isNear(at(5, 98), QColor(254, 254, 254), 2));
    EXPECT_TRUE(isNear(at(5, 99), kWhite, 0));

    clock->put_BackgroundWidth(100);
    drawn();
    EXPECT_TRUE(isNear(at(99, 10), QColor(197, 197, 197), 2));
    EXPECT_TRUE(isNear(at(100, 10), kWhite, 0));

    for (int width : {0, -5}) {
        clock->put_BackgroundWidth(width);
        drawn();
        EXPECT_TRUE(isNear(at(5, 0), kWhite, 0)) << "width " << width;
    }
}

TEST_F(SpinnerTest, PositionArcGrowsClockwiseFromTwelve)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char *name;
        std::vector<std::pair<float, float>> steps; // (length, position) puts in turn
        Quarters red;
    };
    const Case cases[] = {
        {"position 0 draws no arc", {{100, 0}}, {false, false, false, false}},
        {"a quarter", {{100, 25}}, {true, false, false, false}},
        {"a half", {{100, 50}}, {true, true, false, false}},
        {"the whole length is a full disc", {{100, 100}}, {true, true, true, true}},
        {"beyond the length is ignored", {{100, 25}, {100, 150}}, {true, false, false, false}},
        {"a position that does not compare is ignored", {{100, 25}, {100, nan}}, {true, false, false, false}},
        {"a negative position runs counter-clockwise", {{100, -25}}, {false, false, false, true}},
        {"a shorter length turns past a full circle", {{100, 50}, {40, 50}}, {true, true, true, true}},
        {"no length, no arc", {{100, 50}, {0, 50}}, {false, false, false, false}},
        {"a negative length, no arc", {{100, 50}, {-100, -150}}, {false, false, false, false}},
    };
    clock->put_BackgroundWidth(0); // the band would cover the northern quarters
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clock->put_CurrentPosition(0);
        for (const auto &[length, position] : c.steps) {
            clock->put_BulletinLength(length);
            clock->put_CurrentPosition(position);
        }
        drawn();
        const QColor red(255, 0, 0);
        EXPECT_TRUE(isNear(at(polar(45, 50)), c.red.ne ? red : kWhite, 0)) << "north-east";
        EXPECT_TRUE(isNear(at(polar(135, 50)), c.red.se ? red : kWhite, 0)) << "south-east";
        EXPECT_TRUE(isNear(at(polar(225, 50)), c.red.sw ? red : kWhite, 0)) << "south-west";
        EXPECT_TRUE(isNear(at(polar(315, 50)), c.red.nw ? red : kWhite, 0)) << "north-west";
    }
}

TEST_F(SpinnerTest, PositionShowsAsARedRingAroundTheWedges)
{
    clock->AddWedge(0, 100, kGrey, kGreen, 1);
    clock->put_CurrentPosition(50);
    drawn();
    EXPECT_TRUE(isNear(at(polar(90, 105)), QColor(255, 0, 0), 0));
    EXPECT_TRUE(isNear(at(polar(45, 105)), QColor(255, 0, 0), 0));
    EXPECT_TRUE(isNear(at(polar(225, 105)), kWhite, 0));
    EXPECT_TRUE(isNear(at(polar(90, 116)), kWhite, 0));
    EXPECT_TRUE(isNear(at(polar(90, 50)), colourOf(kGrey), 0));
    // The ring's outer edge, the half-bright red outline, lies on the circle of
    // 110: at three o'clock between columns 229 and 230.
    EXPECT_TRUE(isNear(at(kCentre + 109, kCentre - 1), mix(QColor(255, 0, 0), halfBrightOf(kRed)), 12));
    EXPECT_TRUE(isNear(at(kCentre + 110, kCentre - 1), mix(kWhite, halfBrightOf(kRed)), 12));
}

TEST_F(SpinnerTest, WedgeIsFilledAndOutlinedInItsHalfBrightColour)
{
    clock->AddWedge(0, 25, kSky, kGreen, 1);
    drawn();
    EXPECT_TRUE(isNear(at(polar(45, 50)), colourOf(kSky), 0));
    EXPECT_TRUE(isNear(at(polar(135, 50)), kWhite, 0));
    // The edge at twelve o'clock runs between columns 119 and 120, the one at
    // three o'clock between rows 119 and 120: inside, the outline mixes with
    // the fill; outside, with the white face.
    const QColor edge = halfBrightOf(kSky);
    EXPECT_TRUE(isNear(at(kCentre, 110), mix(colourOf(kSky), edge)));
    EXPECT_TRUE(isNear(at(kCentre - 1, 110), mix(kWhite, edge)));
    EXPECT_TRUE(isNear(at(170, kCentre - 1), mix(colourOf(kSky), edge)));
    EXPECT_TRUE(isNear(at(170, kCentre), mix(kWhite, edge)));
}

TEST_F(SpinnerTest, WedgeEndingBeforeItsStartRunsCounterClockwise)
{
    clock->put_BackgroundWidth(0);
    clock->AddWedge(25, 0, kSky, kGreen, 1);
    drawn();
    EXPECT_TRUE(isNear(at(polar(45, 50)), colourOf(kSky), 0));
    EXPECT_TRUE(isNear(at(polar(135, 50)), kWhite, 0));
    EXPECT_TRUE(isNear(at(polar(315, 50)), kWhite, 0));
}

TEST_F(SpinnerTest, SelectedWedgesLieOnTopInTheirHighlightColour)
{
    // Tag 1 twice, both drawn under the later wedge of tag 2 until selected.
    clock->AddWedge(0, 50, kGrey, kGreen, 1);
    clock->AddWedge(60, 70, kGrey, kGreen, 1);
    clock->AddWedge(25, 75, kBlue, kRed, 2);
    const QPoint overlap = polar(135, 50), inside = polar(234, 50), firstOnly = polar(45, 50);

    const QImage unselected = drawn();
    EXPECT_TRUE(isNear(at(overlap), colourOf(kBlue), 0));
    EXPECT_TRUE(isNear(at(inside), colourOf(kBlue), 0));
    EXPECT_TRUE(isNear(at(firstOnly), colourOf(kGrey), 0));

    clock->SelectWedge(99);
    EXPECT_EQ(drawn(), unselected);

    clock->SelectWedge(1);
    drawn();
    EXPECT_TRUE(isNear(at(overlap), colourOf(kGreen), 0));
    EXPECT_TRUE(isNear(at(inside), colourOf(kGreen), 0));
    EXPECT_TRUE(isNear(at(firstOnly), colourOf(kGreen), 0));

    clock->UnselectWedge(1);
    EXPECT_EQ(drawn(), unselected);
}

TEST_F(SpinnerTest, DrawsNothingWhereThereIsNoShape)
{
    const QImage empty = drawn();
    const std::vector<std::pair<const char *, std::function<void(ISpinner *)>>> cases = {
        {"a wedge starting where it ends", [](ISpinner *s) { s->AddWedge(10, 10, kGrey, kGreen, 1); }},
        {"no bulletin length",
         [](ISpinner *s) {
             s->AddWedge(0, 50, kGrey, kGreen, 1);
             s->put_CurrentPosition(50);
             s->put_BulletinLength(0);
         }},
        {"a negative bulletin length",
         [](ISpinner *s) {
             s->AddWedge(0, 50, kGrey, kGreen, 1);
             s->put_BulletinLength(-100);
         }},
        {"a zero radius",
         [](ISpinner *s) {
             s->AddWedge(0, 50, kGrey, kGreen, 1);
             s->put_InnerRadius(0);
             s->put_OuterRadius(0);
             s->put_CurrentPosition(50);
         }},
        {"a negative radius",
         [](ISpinner *s) {
             s->AddWedge(0, 50, kGrey, kGreen, 1);
             s->put_InnerRadius(-100);
         }},
        {"wedges cleared", [](ISpinner *s) { s->AddWedge(0, 50, kGrey, kGreen, 1); s->Clear(); }},
    };
    for (const auto &[name, arrange] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        arrange(clock);
        EXPECT_EQ(drawn(), empty);
    }
}

TEST_F(SpinnerTest, ArcNeedsAColourOtherThanTheFirstBlack)
{
    ISpinner *fresh = newSpinner();
    VARIANT_BOOL ready = 0;
    fresh->Initialise(&picture, &ready);
    fresh->put_BulletinLength(100);
    fresh->put_OuterRadius(110);
    fresh->put_CentreX(kCentre);
    fresh->put_CentreY(kCentre);
    fresh->put_CurrentPosition(50);
    fresh->put_OuterColour(0); // the colour it already has: makes no brush
    fresh->Draw();
    EXPECT_TRUE(isNear(at(polar(90, 50)), kWhite, 0));
    fresh->put_OuterColour(kBlue);
    fresh->Draw();
    EXPECT_TRUE(isNear(at(polar(90, 50)), colourOf(kBlue), 0));
    fresh->Release();
}

// A bulletin of five items as the on-air display adds them, the third being
// read, a third of the way through; saved for a person to look at.
TEST_F(SpinnerTest, SampleBulletin)
{
    picture = QImage(237, 237, QImage::Format_ARGB32_Premultiplied);
    clock->put_CentreX(118);
    clock->put_CentreY(118);
    clock->put_BackgroundWidth(237);
    clock->put_BulletinLength(180);
    const int ends[] = {0, 30, 75, 100, 140, 180};
    for (int item = 1; item <= 5; ++item)
        clock->AddWedge(ends[item - 1], ends[item], 0x00A0A0A0, 0x0000FF00, item);
    clock->SelectWedge(3);
    clock->put_CurrentPosition(60);
    drawn();

    const QString path = QStringLiteral(SPINNER_SAMPLE_PNG);
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(picture.save(path, "PNG"));

    auto pixel = [&](double degrees, double radius) {
        const double a = degrees * M_PI / 180.0;
        return picture.pixelColor(int(std::floor(118 + radius * std::sin(a))),
                                  int(std::floor(118 - radius * std::cos(a))));
    };
    EXPECT_TRUE(isNear(pixel(170, 60), QColor(0, 255, 0), 0));   // item 3: 150 to 200 degrees
    EXPECT_TRUE(isNear(pixel(30, 60), QColor(160, 160, 160), 0)); // item 1
    EXPECT_TRUE(isNear(pixel(60, 105), QColor(255, 0, 0), 0));   // the ring, up to 120 degrees
    EXPECT_TRUE(isNear(pixel(200, 105), kWhite, 0));
}

} // namespace
} // namespace spinnertest
