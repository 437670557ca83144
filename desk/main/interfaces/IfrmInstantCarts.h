#pragma once
// The instant-cart window as the main window's set commands use it.
#include <cstdint>

namespace desk {

class IfrmInstantCarts {
public:
    virtual ~IfrmInstantCarts() = default;
    // 5 new set, 6 delete set, 7 rename set (index 0, no wait for the timer).
    virtual bool ProcessAction(int32_t action, int32_t index, bool WaitForTimer) = 0;
};

} // namespace desk
