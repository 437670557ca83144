#include "ServerLock.h"

#include <atomic>

namespace WhirletLib::ServerLock {

namespace {
// Objects live on their client's thread, but the count is the library's, so
// it is shared between threads.
std::atomic<int> g_locks{0};
} // namespace

void lock()
{
    g_locks.fetch_add(1, std::memory_order_relaxed);
}

void unlock()
{
    g_locks.fetch_sub(1, std::memory_order_acq_rel);
}

bool inUse()
{
    return g_locks.load(std::memory_order_acquire) > 0;
}

} // namespace WhirletLib::ServerLock
