#pragma once
// How a run of wrong passwords holds back the next check of that name: the
// first five cost nothing more than the hash itself; then the next check may
// be made only 1 s after the last one, and the wait doubles with each further
// failure up to 30 s. A good password ends the run. Nobody sleeps: a check
// made too soon is answered at once with the time left, which the login
// window counts down.

namespace directory::LoginThrottle {

inline constexpr int kFreeFailures = 5;
inline constexpr int kLongestWaitSeconds = 30;

// The seconds after the last check that the next may be made, after that
// many failures in a row.
int WaitSeconds(int failures);

} // namespace directory::LoginThrottle
