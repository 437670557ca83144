#pragma once
// A bulletin clock made through the library's own factory, set up as the
// on-air display sets it up, drawing into a 240 x 240 picture with its centre
// at (120, 120): a bulletin of 100 seconds, wedges of radius 100, a red
// position arc of radius 110, the band across the whole width.

#include "spinner/ISpinner.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

namespace spinnertest {

using namespace WhirletLib;

// OLE colours (0x00BBGGRR) used by the tests.
inline constexpr OLE_COLOR kRed = 0x000000FF;
inline constexpr OLE_COLOR kGreen = 0x0000FF00;
inline constexpr OLE_COLOR kBlue = 0x00FF0000;
inline constexpr OLE_COLOR kGrey = 0x00A0A0A0;
inline constexpr OLE_COLOR kSky = 0x00FF8000; // RGB (0, 128, 255)

// A new object from the library's class factory, with one reference.
ISpinner *newSpinner();

// The colour of an OLE colour, and of its half-bright outline.
QColor colourOf(OLE_COLOR colour);
QColor halfBrightOf(OLE_COLOR colour);
// The even mix of two colours: a pixel half covered by an edge.
QColor mix(const QColor &a, const QColor &b);

// Whether a pixel is within `tolerance` of a colour in every channel.
::testing::AssertionResult isNear(const QColor &actual, const QColor &expected, int tolerance = 8);

class SpinnerTest : public ::testing::Test {
protected:
    static constexpr int kSize = 240;
    static constexpr int kCentre = 120;

    void SetUp() override;
    void TearDown() override;

    // The pixel that holds the point `radius` from the centre, `degrees`
    // clockwise from twelve o'clock.
    static QPoint polar(double degrees, double radius);
    QColor at(QPoint p) const { return picture.pixelColor(p); }
    QColor at(int x, int y) const { return picture.pixelColor(x, y); }
    QImage drawn();

    QImage picture{kSize, kSize, QImage::Format_ARGB32_Premultiplied};
    ISpinner *clock = nullptr;
};

} // namespace spinnertest
