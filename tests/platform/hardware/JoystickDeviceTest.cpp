// Joysticks through the Linux joystick interface, fed through a FIFO of
// js_event records: the count of devices, buttons, axes and the hat.

#include "JoystickFifo.h"

#include <QDir>
#include <gtest/gtest.h>

using hardware::JoystickDevice;
using hardware::JoystickReading;

TEST(JoystickDevicePositions, AxisValuesSpanTheWholeRange)
{
    const std::pair<int32_t, int32_t> cases[] = {{-32767, 0}, {-32768, 0}, {0, 32768}, {32767, 65535}};
    for (const auto &[value, position] : cases)
        EXPECT_EQ(JoystickDevice::Position(value), position) << value;
}

TEST(JoystickDevicePositions, HatDirectionsInHundredthsOfADegree)
{
    const struct {
        int32_t x, y, pov;
    } cases[] = {{0, 0, -1},          {0, -32767, 0},       {32767, 0, 9000},     {0, 32767, 18000},
                 {-32767, 0, 27000}, {32767, -32767, 4500}, {-32767, 32767, 22500}};
    for (const auto &c : cases)
        EXPECT_EQ(JoystickDevice::PointOfView(c.x, c.y), c.pov) << c.x << "," << c.y;
}

TEST(JoystickDeviceFifo, CountsJsDevicesAndReadsEventsWithoutBlocking)
{
    hardwaretest::JoystickFifo fifo(0);
    ASSERT_TRUE(fifo.valid());
    QFile other(QDir(fifo.folder()).filePath(QStringLiteral("event0")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    EXPECT_EQ(JoystickDevice::Count(), 1);

    JoystickDevice stick(0);
    JoystickReading reading;
    ASSERT_TRUE(stick.Read(reading));
    EXPECT_EQ(reading.buttons, 0u);
    EXPECT_EQ(reading.pointOfView, -1);

    ASSERT_TRUE(fifo.button(2, true));
    ASSERT_TRUE(fifo.axis(1, -32767));
    ASSERT_TRUE(fifo.axis(6, 32767));
    ASSERT_TRUE(stick.Read(reading));
    EXPECT_EQ(reading.buttons, 0b100u);
    EXPECT_EQ(reading.axes[1], 0);
    EXPECT_EQ(reading.axes[0], 32768);
    EXPECT_EQ(reading.pointOfView, 9000);

    ASSERT_TRUE(fifo.button(2, false));
    ASSERT_TRUE(stick.Read(reading));
    EXPECT_EQ(reading.buttons, 0u);
    EXPECT_FALSE(JoystickDevice(1).Read(reading));
}
