#pragma once
// A joystick for tests: a FIFO named js<n> in a temporary folder, made the
// joystick folder, into which the test writes js_event records.

#include "hardware/JoystickDevice.h"

#include <QFile>
#include <QTemporaryDir>

#include <linux/joystick.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hardwaretest {

class JoystickFifo {
public:
    explicit JoystickFifo(int number = 0)
        : m_previousFolder(hardware::JoystickDevice::Folder())
    {
        const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("js%1").arg(number)));
        if (::mkfifo(path.constData(), 0600) == 0)
            // Read and write, so the reader never sees the end of the FIFO.
            m_fd = ::open(path.constData(), O_RDWR | O_NONBLOCK);
        hardware::JoystickDevice::SetFolder(m_dir.path());
    }
    ~JoystickFifo()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        hardware::JoystickDevice::SetFolder(m_previousFolder);
    }
    JoystickFifo(const JoystickFifo &) = delete;
    JoystickFifo &operator=(const JoystickFifo &) = delete;

    bool valid() const { return m_fd >= 0; }
    QString folder() const { return m_dir.path(); }

    bool button(uint8_t number, bool pressed) { return send(JS_EVENT_BUTTON, number, pressed ? 1 : 0); }
    bool axis(uint8_t number, int16_t value) { return send(JS_EVENT_AXIS, number, value); }

private:
    bool send(uint8_t type, uint8_t number, int16_t value)
    {
        js_event event{};
        event.type = type;
        event.number = number;
        event.value = value;
        return ::write(m_fd, &event, sizeof event) == ssize_t(sizeof event);
    }

    QTemporaryDir m_dir;
    QString m_previousFolder;
    int m_fd = -1;
};

} // namespace hardwaretest
