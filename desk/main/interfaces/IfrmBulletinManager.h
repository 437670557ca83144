#pragma once
// The single bulletin manager window, shown modeless without owner. It has no
// members of its own beyond Form; its unload query may keep it open and set
// the main window's bUnloadCancelled.
namespace desk {

class IfrmBulletinManager {
public:
    virtual ~IfrmBulletinManager() = default;
};

} // namespace desk
