/*
 * Ties the cart windows to the window catalogue and brings up the pad. Registration only stores a
 * factory under each kind name; a window is built when the catalogue runs its factory.
 * ShowPadWindow() goes through the main window or, without one, finds or creates the form itself.
 */
#include "CartWindows.h"

#include "frmAudioBrowser.h"
#include "frmInstantCarts.h"
#include "frmPad.h"

#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"

namespace desk {

void RegisterCartWindows()
{
    // Both float beside the main window, each the only one of its kind.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmAudioBrowser),
                               [](QWidget *owner) -> Form * { return new frmAudioBrowser(owner); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmPad),
                               [](QWidget *owner) -> Form * { return new frmPad(owner); });
    RegisterInstantCartsWindow();
}

controls::uPad *ShowPadWindow()
{
    const QString kind = QString::fromLatin1(WindowKinds::frmPad);
    if (frmMain *main = MainWindow()) {
        main->DisplayPad();
    } else {
        Form *pad = Forms::Find(kind);
        // An open pad is reused; Has() is asked before Create() so that an unregistered kind ends
        // in the message below.
        if (!pad && windowCatalogue().Has(kind))
            pad = windowCatalogue().Create(kind, nullptr);
        if (!pad) {
            ql::ShowNotAvailable(QStringLiteral("The pad"));
            return nullptr;
        }
        pad->window().show();
        pad->window().raise();
    }
    // Looked up afresh because the main window's branch yields no form; a missing or differently
    // typed form gives null.
    auto *window = dynamic_cast<frmPad *>(Forms::Find(kind));
    return window ? window->ctlPad : nullptr;
}

} // namespace desk
