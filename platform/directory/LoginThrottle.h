#pragma once
// How a run of wrong passwords slows the next check of that name: the first
// five cost nothing more than the hash itself; then each check first waits
// 1 s, and the wait doubles with each further failure up to 30 s. A good
// password ends the run. The wait is the process's waiter, which tests
// replace so they never sleep.

#include <functional>

namespace directory::LoginThrottle {

inline constexpr int kFreeFailures = 5;
inline constexpr int kLongestWaitSeconds = 30;

// The seconds the next check waits after that many failures in a row.
int WaitSeconds(int failures);

using Waiter = std::function<void(int seconds)>;
// Installs the process's waiter and gives back the one it replaces; an empty
// one restores the default, which sleeps.
Waiter InstallWaiter(Waiter waiter);
void Wait(int seconds);

} // namespace directory::LoginThrottle
