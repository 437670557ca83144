#include "BrowserWindows.h"

#include "frmWebBrowser.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterBrowserWindows()
{
    // The dispatcher places the window in the main window's client area, so
    // it is made without a parent.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmWebBrowser),
                               [](QWidget *) -> Form * { return new frmWebBrowser(); });
}

} // namespace desk
