// The clock's monotonic tick: a fake clock moves it only by advanceMs, the
// system clock's never goes back.

#include "services/Clock.h"

#include <gtest/gtest.h>

TEST(ClockTest, FakeTickMovesWithAdvanceOnlyAndSettingTheMomentLeavesIt)
{
    services::FakeClock fake(QDateTime(QDate(2024, 5, 1), QTime(14, 30), QTimeZone::utc()));
    const qint64 start = fake.tickMs();
    fake.advanceMs(250);
    EXPECT_EQ(fake.tickMs() - start, 250);
    EXPECT_EQ(fake.nowUtc(), QDateTime(QDate(2024, 5, 1), QTime(14, 30, 0, 250), QTimeZone::utc()));
    // A wall-clock change (the zone or the moment set by hand) is no tick.
    fake.setNowUtc(QDateTime(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(fake.tickMs() - start, 250);
}

TEST(ClockTest, InstalledClockGivesTheTickAndTheSystemTickNeverGoesBack)
{
    auto fake = std::make_shared<services::FakeClock>(QDateTime(QDate(2024, 5, 1), QTime(0, 0), QTimeZone::utc()));
    auto previous = services::installClock(fake);
    const qint64 before = services::tickMs();
    fake->advanceMs(1000);
    EXPECT_EQ(services::tickMs() - before, 1000);
    services::installClock(nullptr);
    qint64 last = services::tickMs();
    for (int i = 0; i < 1000; ++i) {
        const qint64 now = services::tickMs();
        ASSERT_GE(now, last);
        last = now;
    }
    services::installClock(previous);
}
