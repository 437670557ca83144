// The joystick card, fed through a FIFO of js_event records: buttons and
// point-of-view directions as input lines, and with "/AnalogueHardware" its
// axes as coarse values.

#include "HardwareManagerRun.h"
#include "JoystickFifo.h"

using namespace Hardware3_FN;

namespace {

// Feeds joystick events through a FIFO and checks that the manager turns them into input lines and
// coarse axis values. load() sets the command line and card 1 and then loads the manager. Each
// test writes events, runs a cycle by hand and reads the callback's calls. Buttons and axes count
// from 0 in the FIFO but from 1 in lines and callbacks.
class JoystickCard : public hardwaretest::HardwareManagerRun {
protected:
    // Card 1: buttons 1 to 4 on lines 1 to 4, directions on lines 5 to 8.
    void load(const QString &commandLine)
    {
        // A failed assertion returns only from load(), so the calling test carries on although it
        // is marked as failed.
        ASSERT_TRUE(fifo.valid());
        desk::frmHardwareManager3::setCommandLine(commandLine);
        setCard(1, hctJoystick, 8, hltInput);
        // Four button lines and four direction lines make up the eight set above.
        card(1).NumberInputs = 4;
        card(1).NumberPOVLines = 4;
        manager().LoadSettings(true);
    }
    QStringList analogueCalls() const { return callback.calls.filter(QStringLiteral("Analogue")); }

    hardwaretest::JoystickFifo fifo{0};
};

} // namespace

TEST_F(JoystickCard, AxisPositionsBecomeValuesZeroToFour)
{
    // The range is split into five values rounded to the nearest quarter: a quarter is 16384, so
    // the step from 0 to 1 comes at half of it, between 8191 and 8192.
    const std::pair<int32_t, int16_t> cases[] = {{0, 0}, {8191, 0}, {8192, 1}, {32767, 2}, {65535, 4}};
    for (const auto &[position, value] : cases)
        EXPECT_EQ(desk::frmHardwareManager3::AnalogueValue(position), value) << position;
}

TEST_F(JoystickCard, FirstCycleReportsEveryAxisAwayFromZeroThenOnlyChanges)
{
    load(QStringLiteral("/DEBUG=MAX /AnalogueHardware=1"));
    EXPECT_TRUE(manager().AnalogueHardware());
    EXPECT_EQ(row("c1")->text(2), "(Joystick/Gameport)");
    EXPECT_TRUE(manager().hwTimer->isActive());
    // Pushing the second axis to its lowest end gives it value 0, so it is missing below, while
    // the other five rest at the centre, value 2, and are reported.
    ASSERT_TRUE(fifo.axis(1, -32767));
    manager().UpdateHardware(3);
    EXPECT_EQ(analogueCalls(), (QStringList{"Analogue 1 1", "Analogue 1 3", "Analogue 1 4", "Analogue 1 5",
                                            "Analogue 1 6"}));
    callback.calls.clear();
    ASSERT_TRUE(fifo.axis(2, 32767));
    manager().UpdateHardware(3);
    EXPECT_EQ(analogueCalls(), QStringList{"Analogue 1 3"});
    // Index 2 is the third axis, and full deflection gives the top value, 4.
    EXPECT_EQ(card(1).AnalogueValues[2], 4);
}

TEST_F(JoystickCard, ButtonsAndDirectionsAreInputLines)
{
    load(QString());
    ASSERT_TRUE(fifo.axis(6, 32767));
    ASSERT_TRUE(fifo.button(2, true));
    // Three cycles but one call per line: a held button or direction is announced only when it
    // changes.
    for (int cycle = 0; cycle < 3; ++cycle)
        manager().UpdateHardware(3);
    EXPECT_EQ(callback.calls, (QStringList{"Process 1 3", "Process 1 8"}));
    EXPECT_TRUE(line(1, 8).State);
    EXPECT_FALSE(line(1, 5).State || line(1, 6).State || line(1, 7).State);
    callback.calls.clear();
    ASSERT_TRUE(fifo.axis(6, 0));
    ASSERT_TRUE(fifo.button(2, false));
    manager().UpdateHardware(1);
    EXPECT_EQ(callback.calls, (QStringList{"Process 1 3", "Process 1 8"}));
    // Only a cycle that reads inputs reads the joystick.
    ASSERT_TRUE(fifo.button(0, true));
    // The argument picks the parts of a cycle: 1 reads the inputs, 2 does not, and 3 does both
    // reading and writing.
    manager().UpdateHardware(2);
    EXPECT_FALSE(line(1, 1).State);
}

TEST_F(JoystickCard, WithoutTheSwitchNoAxisIsReported)
{
    for (const QString &commandLine : {QString(), QStringLiteral("/AnalogueHardware=0")}) {
        load(commandLine);
        ASSERT_TRUE(fifo.axis(0, 32767));
        manager().UpdateHardware(3);
        EXPECT_TRUE(analogueCalls().isEmpty()) << commandLine.toStdString();
        // Without this the second load would go on with the window created under the first command
        // line.
        desk::frmHardwareManager3::UnloadInstance();
    }
}
