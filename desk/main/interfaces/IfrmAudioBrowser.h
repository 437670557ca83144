#pragma once
// The cart browser window: the start-up makes one (AudioBrowserWindow) and
// loads it hidden; other windows show it to pick a cart.
#include <QString>
#include <memory>

namespace directory {
class DirectoryUser;
}

namespace desk {

class IfrmAudioBrowser {
public:
    virtual ~IfrmAudioBrowser() = default;
    // Shows it modeless; Visible turns false when the person is done.
    virtual void Show() = 0;
    virtual bool Visible() const = 0;
    // Closed without a choice.
    virtual bool Cancelled() const = 0;
    // The chosen cart.
    virtual QString HDReference() const = 0;
    // The current user of its browser control.
    virtual void setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &user) = 0;
};

} // namespace desk
