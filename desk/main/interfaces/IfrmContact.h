#pragma once
// The contact window. In its unload query it may keep itself open and then
// sets the main window's bUnloadCancelled.
#include <memory>

namespace directory {
class DirectoryUser;
}

namespace desk {

class IfrmContact {
public:
    virtual ~IfrmContact() = default;
    // Prints the contact shown.
    virtual void PrintContact() = 0;
    // The directory entry the window's contact control shows; empty in a
    // window that has none. The dispatcher finds an open contact again by
    // its Reference.
    virtual std::shared_ptr<directory::DirectoryUser> Contact() const = 0;
    virtual void setContact(std::shared_ptr<directory::DirectoryUser> contact) = 0;
};

} // namespace desk
