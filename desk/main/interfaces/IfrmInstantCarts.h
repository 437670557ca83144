#pragma once
// The instant-cart window as the main window's set commands and the on-air
// display use it.
#include <cstdint>

namespace desk {

class IfrmInstantCarts {
public:
    virtual ~IfrmInstantCarts() = default;
    // 0 a user logged in (restores the user's set), 5 new set, 6 delete set,
    // 7 rename set (index 0, no wait for the timer) ...
    virtual bool ProcessAction(int32_t action, int32_t index, bool WaitForTimer) = 0;
    // The compact arrangement the on-air display shows in its pane.
    virtual void setSkinnyMode(bool) {}
};

} // namespace desk
