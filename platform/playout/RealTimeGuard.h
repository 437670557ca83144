#pragma once
// The audio callback must never wait. Every lock the engine takes and every
// file call it makes goes through the helpers below; in a build with the
// tests they check the calling thread and count a call made on a thread
// marked as an audio callback, so the tests can prove there is none.

#include <QString>
#include <mutex>

namespace playout::realtime {

// Marks (or unmarks) the calling thread as running an audio callback.
void markCallbackThread(bool marked);
bool onCallbackThread();

// Counts the call as a fault when made on a callback thread (checked
// builds only). `what` names the call in the fault's text.
void checkNotCallback(const char *what);
// Before every file call of the engine.
inline void fileCall(const char *what)
{
    checkNotCallback(what);
}

// Faults counted so far, the first one's text, and a fresh count.
int faults();
QString firstFault();
void resetFaults();

// The engine's one kind of mutex. Every one of them can be held at once by
// a test (holdAll) to show that the callback does not depend on them.
class GuardedMutex {
public:
    GuardedMutex();
    ~GuardedMutex();
    GuardedMutex(const GuardedMutex &) = delete;
    GuardedMutex &operator=(const GuardedMutex &) = delete;

    void lock();
    void unlock() { m_mutex.unlock(); }
    bool try_lock();

private:
    std::mutex m_mutex;
};

// Holds every GuardedMutex that exists while it lives (for tests).
class AllMutexesHeld {
public:
    AllMutexesHeld();
    ~AllMutexesHeld();
    AllMutexesHeld(const AllMutexesHeld &) = delete;
    AllMutexesHeld &operator=(const AllMutexesHeld &) = delete;

private:
    std::unique_lock<std::mutex> m_registry;
};

} // namespace playout::realtime
