#pragma once
// The bulletin editor, a single window for the whole program. In its unload
// query it may keep itself open and then sets the main window's
// bUnloadCancelled.
#include <memory>

namespace newscore {
class cNewsBulletin;
}

namespace desk {

class IfrmBulletinEditor {
public:
    virtual ~IfrmBulletinEditor() = default;
    // Loads the bulletin (a locked bulletin offers an unlocked copy).
    virtual void setNewsBulletin(const std::shared_ptr<newscore::cNewsBulletin> &bulletin) = 0;
};

} // namespace desk
