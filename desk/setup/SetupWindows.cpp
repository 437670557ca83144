#include "SetupWindows.h"

#include "frmCustomise.h"
#include "frmStatistics.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterSetupWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmCustomise),
                               [](QWidget *owner) -> Form * { return new setup::frmCustomise(owner); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmStatistics),
                               [](QWidget *owner) -> Form * { return new setup::frmStatistics(owner); });
}

} // namespace desk
