#include "BulletinWindows.h"

#include "frmBulletinEditor.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterBulletinWindows()
{
    // The dispatcher places the window in the main window's client area, so
    // it is made without a parent.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmBulletinEditor),
                               [](QWidget *) -> Form * { return new frmBulletinEditor(); });
}

} // namespace desk
