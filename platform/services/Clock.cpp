#include "Clock.h"

#include <QElapsedTimer>

#include <mutex>

namespace services {

namespace {

class SystemClock : public Clock {
public:
    QDateTime nowUtc() const override { return QDateTime::currentDateTimeUtc(); }
    QTimeZone zone() const override { return QTimeZone::systemTimeZone(); }
    qint64 tickMs() const override { return m_steady.elapsed(); }

private:
    QElapsedTimer m_steady = startedTimer();
    static QElapsedTimer startedTimer()
    {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }
};

std::mutex g_mutex;
std::shared_ptr<Clock> g_clock;

std::shared_ptr<Clock> current()
{
    std::lock_guard lock(g_mutex);
    if (!g_clock)
        g_clock = std::make_shared<SystemClock>();
    return g_clock;
}

} // namespace

FakeClock::FakeClock(const QDateTime &nowUtc, const QTimeZone &zone)
    : m_now(nowUtc.toUTC())
    , m_zone(zone)
{
}

QDateTime FakeClock::nowUtc() const { return m_now; }
QTimeZone FakeClock::zone() const { return m_zone; }
qint64 FakeClock::tickMs() const { return m_tick; }
void FakeClock::setNowUtc(const QDateTime &now) { m_now = now.toUTC(); }
void FakeClock::setZone(const QTimeZone &zone) { m_zone = zone; }
void FakeClock::advanceMs(qint64 ms)
{
    m_now = m_now.addMSecs(ms);
    m_tick += ms;
}

Clock &clock()
{
    return *current();
}

std::shared_ptr<Clock> installClock(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(g_mutex);
    std::shared_ptr<Clock> previous = g_clock;
    g_clock = std::move(clock);
    return previous;
}

QDateTime nowUtc() { return current()->nowUtc(); }
QTimeZone localZone() { return current()->zone(); }
qint64 tickMs() { return current()->tickMs(); }
QDateTime nowLocal()
{
    const std::shared_ptr<Clock> c = current();
    return c->nowUtc().toTimeZone(c->zone());
}

QDateTime toLocal(const QDateTime &utc)
{
    return utc.toTimeZone(localZone());
}

QDateTime toUtc(const QDateTime &local)
{
    if (local.timeSpec() == Qt::LocalTime)
        return QDateTime(local.date(), local.time(), localZone()).toUTC();
    return local.toUTC();
}

} // namespace services
