#pragma once
// A joystick through the Linux joystick interface: "/dev/input/js<n>" (the
// folder can be changed, so tests feed a FIFO), its js_event records read
// without blocking. A reading gives the buttons as bits (button 1 is bit 0),
// the six axes X, Y, Z, R, U and V as positions 0 to 65535 (centred
// 32768), and the point of view in hundredths of a degree clockwise from
// forward (0 forward, 9000 right, 18000 backward, 27000 left), -1 when the
// hat is centred.
//
// The device's own axis map names its axes where it answers; otherwise
// (a FIFO, an old driver) axes 0 to 5 are X, Y, Z, R, U, V and the next two
// the hat.

#include <QString>
#include <array>
#include <cstdint>

namespace hardware {

struct JoystickReading {
    uint32_t buttons = 0;
    std::array<int32_t, 6> axes{32768, 32768, 32768, 32768, 32768, 32768};
    int32_t pointOfView = -1;
};

class JoystickDevice {
public:
    explicit JoystickDevice(int32_t number);
    ~JoystickDevice();
    JoystickDevice(const JoystickDevice &) = delete;
    JoystickDevice &operator=(const JoystickDevice &) = delete;

    // Takes every event waiting and answers the state; false when the
    // device cannot be opened or read (it is opened again next time).
    bool Read(JoystickReading &reading);

    // The number of joysticks: the "js" devices of the folder.
    static int Count();
    static QString Folder();
    static void SetFolder(const QString &folder);

    // -32767..32767 to 0..65535.
    static int32_t Position(int32_t value);
    // The point of view of a hat's two axes.
    static int32_t PointOfView(int32_t x, int32_t y);

private:
    bool open();
    void close();
    void readAxisMap();

    int32_t m_number;
    int m_fd = -1;
    // What each of the device's axes is: 0..5 the six axes, 6 hat x, 7 hat y,
    // -1 unused.
    std::array<int8_t, 64> m_role{};
    std::array<int32_t, 8> m_values{};
    uint32_t m_buttons = 0;
};

} // namespace hardware
