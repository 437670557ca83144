// The hardware manager's joystick: its buttons and point-of-view directions
// are input lines; with "/AnalogueHardware" its six axes are reported as
// coarse values 0 to 4 as well.
#include "frmHardwareManager3.h"

#include "hardware/JoystickDevice.h"

#include <cmath>

namespace desk {

using namespace Hardware3_FN;

namespace {

// The point-of-view reading of direction lines 1 to 4: forward, backward,
// left, right.
constexpr int32_t kDirections[] = {0, 18000, 27000, 9000};

} // namespace

int16_t frmHardwareManager3::AnalogueValue(int32_t position)
{
    // Halves go to the even number.
    return int16_t(std::nearbyint(position / 16383.75));
}

bool frmHardwareManager3::openJoystick(int16_t card)
{
    m_joysticks[size_t(card)] =
        std::make_unique<hardware::JoystickDevice>(HardwareCards()[size_t(card - 1)].DeviceNumber);
    return hardware::JoystickDevice::Count() > 0;
}

void frmHardwareManager3::pollJoystick(int16_t card, int32_t DoHardware)
{
    hardware::JoystickDevice *device = m_joysticks[size_t(card)].get();
    if (!(DoHardware & 1) || !device)
        return;
    hardware::JoystickReading reading;
    if (!device->Read(reading))
        return;
    HardwareCard &slot = HardwareCards()[size_t(card - 1)];
    if (mbAnalogueHardware) {
        for (size_t axis = 0; axis < reading.axes.size(); ++axis) {
            const int16_t value = AnalogueValue(reading.axes[axis]);
            if (value == slot.AnalogueValues[axis])
                continue;
            slot.AnalogueValues[axis] = value;
            if (IHardware3Callback *callback = HardwareCallback())
                callback->ProcessAnalogueLine(card, int16_t(axis + 1));
        }
    }
    for (int i = 1; i <= slot.NumberInputs && i <= 32 && i <= kLinesPerCard; ++i)
        takeInput(card, int16_t(i), reading.buttons & (1u << (i - 1)));
    for (int j = 1; j <= slot.NumberPOVLines && slot.NumberInputs + j <= kLinesPerCard; ++j) {
        const bool active = j <= 4 && reading.pointOfView == kDirections[j - 1];
        takeInput(card, int16_t(slot.NumberInputs + j), active);
    }
}

} // namespace desk
