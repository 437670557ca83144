#include "JoystickDevice.h"

#include <QDir>
#include <QFile>

#include <linux/input-event-codes.h>
#include <linux/joystick.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace hardware {

namespace {

QString &folder()
{
    static QString path = QStringLiteral("/dev/input");
    return path;
}

constexpr int kHatX = 6;
constexpr int kHatY = 7;

// The role of an axis the device names by its input code.
int8_t roleOfCode(uint8_t code)
{
    switch (code) {
    case ABS_X:
        return 0;
    case ABS_Y:
        return 1;
    case ABS_Z:
    case ABS_THROTTLE:
        return 2;
    case ABS_RZ:
    case ABS_RUDDER:
        return 3;
    case ABS_RX:
        return 4;
    case ABS_RY:
        return 5;
    case ABS_HAT0X:
        return kHatX;
    case ABS_HAT0Y:
        return kHatY;
    default:
        return -1;
    }
}

} // namespace

JoystickDevice::JoystickDevice(int32_t number) : m_number(number)
{
    m_role.fill(-1);
}

JoystickDevice::~JoystickDevice()
{
    close();
}

QString JoystickDevice::Folder()
{
    return folder();
}

void JoystickDevice::SetFolder(const QString &path)
{
    folder() = path;
}

int JoystickDevice::Count()
{
    return int(QDir(folder()).entryList({QStringLiteral("js*")}, QDir::System | QDir::Files).size());
}

int32_t JoystickDevice::Position(int32_t value)
{
    const int32_t clamped = std::clamp(value, -32767, 32767);
    return int32_t(std::lround((clamped + 32767) * 65535.0 / 65534.0));
}

int32_t JoystickDevice::PointOfView(int32_t x, int32_t y)
{
    const int sx = x < 0 ? -1 : (x > 0 ? 1 : 0);
    const int sy = y < 0 ? -1 : (y > 0 ? 1 : 0);
    // Up the y axis is negative: forward.
    static const int32_t table[3][3] = {
        // sx: -1, 0, 1
        {31500, 0, 4500},      // sy -1 (forward)
        {27000, -1, 9000},     // sy 0
        {22500, 18000, 13500}, // sy 1 (backward)
    };
    return table[sy + 1][sx + 1];
}

bool JoystickDevice::open()
{
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(folder() + QStringLiteral("/js") + QString::number(m_number));
    m_fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_values.fill(0);
    m_buttons = 0;
    readAxisMap();
    return true;
}

void JoystickDevice::readAxisMap()
{
    m_role.fill(-1);
    uint8_t count = 0;
    std::array<uint8_t, ABS_CNT> map{};
    if (::ioctl(m_fd, JSIOCGAXES, &count) == 0 && ::ioctl(m_fd, JSIOCGAXMAP, map.data()) >= 0) {
        for (size_t axis = 0; axis < count && axis < m_role.size(); ++axis)
            m_role[axis] = roleOfCode(map[axis]);
        return;
    }
    for (int8_t axis = 0; axis < 8; ++axis)
        m_role[size_t(axis)] = axis;
}

void JoystickDevice::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool JoystickDevice::Read(JoystickReading &reading)
{
    if (!open())
        return false;
    js_event event{};
    for (;;) {
        const ssize_t got = ::read(m_fd, &event, sizeof event);
        if (got == ssize_t(sizeof event)) {
            const uint8_t type = event.type & uint8_t(~JS_EVENT_INIT);
            if (type == JS_EVENT_BUTTON && event.number < 32) {
                const uint32_t bit = 1u << event.number;
                m_buttons = event.value ? (m_buttons | bit) : (m_buttons & ~bit);
            } else if (type == JS_EVENT_AXIS && event.number < m_role.size()) {
                const int8_t role = m_role[event.number];
                if (role >= 0)
                    m_values[size_t(role)] = event.value;
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno != EAGAIN) {
            // Unplugged: open again at the next reading.
            close();
            return false;
        }
        // Nothing more waiting (or a FIFO without a writer).
        break;
    }
    reading.buttons = m_buttons;
    for (size_t axis = 0; axis < reading.axes.size(); ++axis)
        reading.axes[axis] = Position(m_values[axis]);
    reading.pointOfView = PointOfView(m_values[kHatX], m_values[kHatY]);
    return true;
}

} // namespace hardware
