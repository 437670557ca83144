#include "audiofile/WaveDevices.h"

#include <gtest/gtest.h>

using audiofile::WaveDevices;

// Whatever sound devices this machine has (none on a build server), each
// direction numbers its own devices from 1, and 0 names the default of that
// direction or nothing.
TEST(WaveDevices, NamesDevicesPerDirection)
{
    struct Direction {
        QStringList names;
        QString (*nameOf)(int);
    };
    const Direction directions[] = {
        {WaveDevices::InputDeviceNames(), &WaveDevices::InputDeviceName},
        {WaveDevices::OutputDeviceNames(), &WaveDevices::OutputDeviceName},
    };
    for (const Direction &d : directions) {
        for (int i = 0; i < d.names.size(); ++i)
            EXPECT_EQ(d.nameOf(i + 1), d.names.at(i));
        EXPECT_EQ(d.nameOf(int(d.names.size()) + 1), QString());
        EXPECT_EQ(d.nameOf(-1), QString());
        const QString defaultName = d.nameOf(0);
        EXPECT_TRUE(defaultName.isEmpty() ? true : d.names.contains(defaultName));
        if (d.names.isEmpty()) {
            EXPECT_TRUE(defaultName.isEmpty());
        }
    }
}
