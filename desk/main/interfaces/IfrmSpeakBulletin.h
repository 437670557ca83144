#pragma once
// The speak-bulletin dialog, a single window shown modeless over the main
// window: speaks the bulletin it is given into a cart.
#include <memory>

namespace newscore {
class cNewsBulletin;
}

namespace desk {

class IfrmSpeakBulletin {
public:
    virtual ~IfrmSpeakBulletin() = default;
    virtual void setBulletin(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) = 0;
};

} // namespace desk
