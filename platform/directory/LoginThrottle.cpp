/*
 * Turns a count of failures in a row into a wait: 5 give 1 s, 9 give 16 s, 10 or more give 30 s.
 */
#include "LoginThrottle.h"

#include <algorithm>

namespace directory::LoginThrottle {

int WaitSeconds(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    const int doublings = std::min(failures - kFreeFailures, 5); // 2^5 = 32 is past the longest
    return std::min(1 << doublings, kLongestWaitSeconds);
}

} // namespace directory::LoginThrottle
