#pragma once
// The cart browser window: the start-up makes one (AudioBrowserWindow) and
// loads it hidden; other windows show it to pick a cart
// (AudioManipulation_FN::BrowseForCart).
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
    // Shows it modally; back when the person is done.
    virtual void ShowModal() = 0;
    virtual bool Visible() const = 0;
    // Closed without a choice.
    virtual bool Cancelled() const = 0;
    // The chosen cart; setting it makes that cart the browser's current one.
    virtual QString HDReference() const = 0;
    virtual void setHDReference(const QString &cart) = 0;
    // The browser's display mode: 1 the list with the cart's details, 2 the
    // list, 3 the report layout.
    virtual int DisplayMode() const = 0;
    virtual void setDisplayMode(int mode) = 0;
    // The current user of its browser control.
    virtual void setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &user) = 0;
    // Set while a caller waits for a choice: a double click or Enter on a
    // cart then chooses it (the window hides); otherwise they open the cart
    // in the audio editor, as F2 does. ShowModal chooses whatever is set.
    virtual void setChoosing(bool choosing) { static_cast<void>(choosing); }
};

} // namespace desk
