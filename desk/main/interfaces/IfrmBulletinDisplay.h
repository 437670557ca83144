#pragma once
// The on-air bulletin display, a single window.
#include <cstdint>
#include <memory>

namespace newscore {
class cNewsBulletin;
}

namespace desk {

class IfrmBulletinDisplay {
public:
    virtual ~IfrmBulletinDisplay() = default;
    // Loads that bulletin into the display (clock, reader page, item buttons).
    virtual void DisplayBulletin(int32_t BulletinReference) = 0;
    // The bulletin shown, or null.
    virtual std::shared_ptr<newscore::cNewsBulletin> NewsBulletin() const = 0;
};

} // namespace desk
