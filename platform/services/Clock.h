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
};

// A clock standing still at a set moment, in a set zone, moved by hand.
class FakeClock : public Clock {
public:
    explicit FakeClock(const QDateTime &nowUtc, const QTimeZone &zone = QTimeZone::utc());
    QDateTime nowUtc() const override;
    QTimeZone zone() const override;
    void setNowUtc(const QDateTime &now);
    void setZone(const QTimeZone &zone);
    void advanceMs(qint64 ms);

private:
    QDateTime m_now;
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
QDateTime toLocal(const QDateTime &utc);
QDateTime toUtc(const QDateTime &local); // a zone-less time counts as local

} // namespace services
