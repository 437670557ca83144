#pragma once
// The contact window. In its unload query it may keep itself open and then
// sets the main window's bUnloadCancelled.
namespace desk {

class IfrmContact {
public:
    virtual ~IfrmContact() = default;
    // Prints the contact shown.
    virtual void PrintContact() = 0;
};

} // namespace desk
