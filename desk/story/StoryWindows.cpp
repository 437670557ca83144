#include "StoryWindows.h"

#include "frmStory.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterStoryWindows()
{
    // The dispatcher places the window in the main window's client area, so
    // it is made without a parent.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmStory),
                               [](QWidget *) -> Form * { return new frmStory(); });
}

} // namespace desk
