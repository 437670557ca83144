#include "StoryWindows.h"

#include "frmAudio.h"
#include "frmStory.h"
#include "frmStoryTicker.h"

#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterStoryWindows()
{
    // The dispatcher places the window in the main window's client area, so
    // it is made without a parent.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmStory),
                               [](QWidget *) -> Form * { return new frmStory(); });
    // A new audio item window for every item opened.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmAudio),
                               [](QWidget *) -> Form * { return new frmAudio(); });
    // One floating ticker at a time. It floats on its own, so minimising the
    // main window does not take it along.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmStoryTicker), [](QWidget *) -> Form * {
        for (Form *form : Forms::All())
            if (auto *ticker = dynamic_cast<frmStoryTicker *>(form))
                return ticker;
        return new frmStoryTicker();
    });
}

} // namespace desk
