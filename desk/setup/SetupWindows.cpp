#include "SetupWindows.h"

#include "frmCustomise.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterSetupWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmCustomise),
                               [](QWidget *owner) -> Form * { return new setup::frmCustomise(owner); });
}

} // namespace desk
