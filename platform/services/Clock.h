#pragma once
// The process-wide clock and time zone. Everything that asks for "now" or
// converts between local time and UTC goes through here, so a test can
// install a fake clock once and every deliverable in the process sees it.

#include <QDateTime>
#include <QTimeZone>
#include <memory>

namespace services {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime nowUtc() const = 0;
    virtual QTimeZone zone() const = 0;
    // Milliseconds of a steady count that never goes back (a wall-clock
    // change does not move it); only differences between two readings mean
    // anything. Throttles and elapsed times use it, never nowUtc().
    virtual qint64 tickMs() const = 0;
};

// A clock standing still at a set moment, in a set zone, moved by hand.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &nowUtc, const QTimeZone &zone = QTimeZone::utc());
    QDateTime nowUtc() const override;
    QTimeZone zone() const override;
    qint64 tickMs() const override;
    void setNowUtc(const QDateTime &now);
    void setZone(const QTimeZone &zone);
    // Moves the moment and the tick together.
    void advanceMs(qint64 ms);

private:
    QDateTime m_now;
    qint64 m_tick = 0;
    QTimeZone m_zone;
};

Clock &clock();
// Installs a clock for the whole process and gives back the one it replaces;
// nullptr restores the system clock.
std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock);

// Shortcuts.
QDateTime nowUtc();
QDateTime nowLocal();       // now, in the clock's zone
QTimeZone localZone();
qint64 tickMs();
QDateTime toLocal(const QDateTime &utc);
QDateTime toUtc(const QDateTime &local); // a zone-less time counts as local

} // namespace services
