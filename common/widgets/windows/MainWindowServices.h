#pragma once
// What the common windows ask of the main program's main window: the owner
// of modal windows, the list of open windows on the open-items bar, the
// global keys, the recent web sites, and the category icons of the run's news
// database. The main program implements it and installs it once for its own
// windows; tests install a small host. Each deliverable has its own
// installation, as it has its own copy of these windows.

#include "icons/ImageList.h"

#include <QString>
#include <cstdint>
#include <memory>

class QWidget;

namespace directory {
class Directory;
}

namespace audiostore {
class DuzoRazAudio;
}

namespace ql {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // The main window, owner of the modal windows; null while there is none.
    virtual QWidget *MainForm() const = 0;
    // Adds the window to the open windows with a button of that caption.
    virtual void WindowOpened(const QString &Caption, QWidget *Form) = 0;
    // Removes the window and its button.
    virtual void WindowClosed(QWidget *Form) = 0;
    // Changes the caption of the window's button.
    virtual void UpdateWindowCaption(const QString &Caption, QWidget *Form) = 0;
    // The main window's global keys (players, instant carts when allowed,
    // quick recording): the key code left for the window, 0 when it was used.
    virtual int16_t ProcessGlobalKey(int16_t KeyCode, int16_t Shift, const QString &Cart,
                                     bool AllowInstantCarts, bool Flag) = 0;
    // Puts the web site first in the person's recent web sites.
    virtual void AddToMRUWebsites(int32_t &Reference) = 0;
    // Adds every category icon of the run's news database to `target` under
    // its own key; false at the first key the target already holds.
    virtual bool CopyCategoryIcons(ImageList &target) const = 0;
    // The run's directory (users, rights, preferences, web sites); null
    // while none is open.
    virtual std::shared_ptr<directory::Directory> Directory() const { return nullptr; }
    // The run's audio store of carts; null while none is open.
    virtual std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio() const { return nullptr; }
};

// The installed services of this deliverable, null when none is installed.
MainWindowServices *mainWindowServices();
// Installs the services and gives back the ones they replace.
std::shared_ptr<MainWindowServices> installMainWindowServices(std::shared_ptr<MainWindowServices> services);
// The owner of modal windows: the main window when there is one, else null.
QWidget *mainForm();

} // namespace ql
