#include "RealTimeGuard.h"

#include <atomic>
#include <set>

namespace playout::realtime {

namespace {

thread_local bool t_callbackThread = false;
std::atomic<int> g_faults{0};

std::mutex &faultTextMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString &faultText()
{
    static QString text;
    return text;
}

// Every GuardedMutex alive. The registry's own lock is taken only when a
// mutex is made or destroyed and by AllMutexesHeld, never by the engine's
// work.
struct Registry {
    std::mutex mutex;
    std::set<GuardedMutex *> all;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void markCallbackThread(bool marked)
{
    t_callbackThread = marked;
}

bool onCallbackThread()
{
    return t_callbackThread;
}

void checkNotCallback(const char *what)
{
#ifdef NEWSROOM_REALTIME_CHECKS
    if (!t_callbackThread)
        return;
    // Only the first fault's text is kept; the count is lock-free. Taking a
    // lock here is the fault already being reported.
    if (g_faults.fetch_add(1) == 0) {
        std::lock_guard<std::mutex> lock(faultTextMutex());
        faultText() = QString::fromLatin1(what);
    }
#else
    (void)what;
#endif
}

int faults()
{
    return g_faults.load();
}

QString firstFault()
{
    std::lock_guard<std::mutex> lock(faultTextMutex());
    return faultText();
}

void resetFaults()
{
    std::lock_guard<std::mutex> lock(faultTextMutex());
    faultText().clear();
    g_faults = 0;
}

GuardedMutex::GuardedMutex()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().all.insert(this);
}

GuardedMutex::~GuardedMutex()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().all.erase(this);
}

void GuardedMutex::lock()
{
    checkNotCallback("lock");
    m_mutex.lock();
}

bool GuardedMutex::try_lock()
{
    checkNotCallback("lock");
    return m_mutex.try_lock();
}

AllMutexesHeld::AllMutexesHeld() : m_registry(registry().mutex)
{
    for (GuardedMutex *mutex : registry().all)
        mutex->lock();
}

AllMutexesHeld::~AllMutexesHeld()
{
    for (GuardedMutex *mutex : registry().all)
        mutex->unlock();
}

} // namespace playout::realtime
