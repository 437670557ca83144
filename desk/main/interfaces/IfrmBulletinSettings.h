#pragma once
// The bulletin settings dialog, a single window: the bulletin's kind, time,
// recording cart, task list, station database and pad list.
#include <memory>

namespace newscore {
class cNewsBulletin;
}

namespace desk {

class IfrmBulletinSettings {
public:
    virtual ~IfrmBulletinSettings() = default;
    // Shows the bulletin's settings modally; true when the person pressed OK
    // and the bulletin took the changes.
    virtual bool DisplayBulletinSettings(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) = 0;
};

} // namespace desk
