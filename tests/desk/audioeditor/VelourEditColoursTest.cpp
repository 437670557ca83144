// The editor's tints from the renderer's factors and the part read-out.
#include "audioeditor/VelourEditColours.h"

#include <gtest/gtest.h>

using namespace desk::velourcolours;

// Runs EditorTints on three sets of factors and feeds the result to SurfaceColours, so the nine
// surface colours are checked against the same dark and light pair; a second test reads
// AudioPartOf. Each factor scales its own channel: at 0.5 the blue 207 gives 103.5 and becomes
// 104, and at 2 the light red 226 gives 452 and is held at 255.
TEST(VelourEditColoursTest, TintsFollowTheFactorsRoundedToEvenAndHeld)
{
    struct Case {
        double r, g, b;
        QColor dark, light;
    };
    for (const Case &c : {Case{1, 1, 1, QColor(124, 118, 207), QColor(226, 215, 207)},
                          Case{0.5, 0.5, 0.5, QColor(62, 59, 104), QColor(113, 108, 104)},
                          Case{2, 1, 1, QColor(248, 118, 207), QColor(255, 215, 207)}}) {
        const Tints tints = EditorTints(c.r, c.g, c.b);
        EXPECT_EQ(tints.dark, c.dark) << c.r;
        EXPECT_EQ(tints.light, c.light) << c.r;
        const auto nine = SurfaceColours(tints);
        const QColor black(0, 0, 0);
        const std::array<QColor, 9> expected = {c.light, kPureBlue, c.light, black, c.dark,
                                                black,   c.light,   c.dark,  kLilac};
        EXPECT_EQ(nine, expected);
    }
}

TEST(VelourEditColoursTest, PositionPartFirstMatchWins)
{
    struct Case {
        double position, introStart, introEnd, extro;
        const char *part;
    };
    // The intro takes in its start but not its end: with 10, 20 and 80, position 10 is Intro, 20
    // is already Main, and the extro begins at exactly 80. With the marks at zero even 500 is
    // Main, so an extro of 0 counts as none.
    for (const Case c : {Case{5, 0, 0, 0, "Main"}, Case{500, 0, 0, 0, "Main"}, Case{20, 10, 20, 80, "Main"},
                         Case{10, 10, 20, 80, "Intro"}, Case{80, 10, 20, 80, "Extro"}, Case{5, 10, 20, 80, "Pre-Intro"},
                         Case{79.9, 10, 20, 80, "Main"}})
        EXPECT_EQ(AudioPartOf(c.position, c.introStart, c.introEnd, c.extro).text.toStdString(), c.part)
            << c.position;
    EXPECT_EQ(AudioPartOf(90, 10, 20, 80).colour, QColor(255, 0, 0));
    EXPECT_EQ(AudioPartOf(15, 10, 20, 80).colour, QColor(0, 255, 0));
}
