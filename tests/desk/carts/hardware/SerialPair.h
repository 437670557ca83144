#pragma once
// A serial I/O unit for tests: a pseudo-terminal pair whose slave end the
// hardware manager opens as COM port n (named in the machine's hardware
// configuration), while the test speaks and listens on the master end.

#include "carts/Hardware3_FN.h"
#include "config/RegistryUtility.h"
#include "utility/UtilityObjects.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace hardwaretest {

class SerialPair {
public:
    explicit SerialPair(int port)
    {
        char name[256] = {};
        if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        ql::registryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                          config::kMakerKey + QStringLiteral("\\Hardware"),
                                          QStringLiteral("SerialPort%1").arg(port), QString::fromLocal8Bit(name));
    }
    ~SerialPair()
    {
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    SerialPair(const SerialPair &) = delete;
    SerialPair &operator=(const SerialPair &) = delete;

    bool valid() const { return m_master >= 0; }

    // Everything the manager sent so far, events run for a moment first.
    QString received(int settleMs = 50)
    {
        settle(settleMs);
        QByteArray all;
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(m_master, chunk, sizeof chunk);
            if (got <= 0)
                break;
            all.append(chunk, got);
        }
        return QString::fromLatin1(all);
    }

    // Sends text to the manager, letting it read as the pty fills.
    bool send(const QByteArray &text, int settleMs = 50)
    {
        qsizetype done = 0;
        QElapsedTimer clock;
        clock.start();
        while (done < text.size() && clock.elapsed() < 5000) {
            const ssize_t put = ::write(m_master, text.constData() + done, size_t(text.size() - done));
            if (put > 0)
                done += put;
            else if (put < 0 && errno != EAGAIN)
                return false;
            settle(5);
        }
        settle(settleMs);
        return done == text.size();
    }

    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        do
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (clock.elapsed() < ms);
    }

private:
    int m_master = -1;
    int m_slave = -1;
};

} // namespace hardwaretest
