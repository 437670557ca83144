#include "LoginThrottle.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <utility>

namespace directory::LoginThrottle {

namespace {

QMutex &waiterLock()
{
    static QMutex lock;
    return lock;
}

Waiter &currentWaiter()
{
    static Waiter waiter;
    return waiter;
}

} // namespace

int WaitSeconds(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    const int doublings = std::min(failures - kFreeFailures, 5); // 2^5 = 32 is past the longest
    return std::min(1 << doublings, kLongestWaitSeconds);
}

Waiter InstallWaiter(Waiter waiter)
{
    QMutexLocker locked(&waiterLock());
    return std::exchange(currentWaiter(), std::move(waiter));
}

void Wait(int seconds)
{
    if (seconds <= 0)
        return;
    Waiter waiter;
    {
        QMutexLocker locked(&waiterLock());
        waiter = currentWaiter();
    }
    if (waiter)
        waiter(seconds);
    else
        QThread::sleep(static_cast<unsigned long>(seconds));
}

} // namespace directory::LoginThrottle
