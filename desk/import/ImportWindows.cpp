#include "ImportWindows.h"

#include "frmImportAudio.h"

#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterImportWindows()
{
    // One wizard: a caller reaches the one on screen, which refuses a second
    // showing.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmImportAudio), [](QWidget *owner) -> Form * {
        for (Form *form : Forms::All())
            if (auto *wizard = dynamic_cast<frmImportAudio *>(form))
                return wizard;
        return new frmImportAudio(owner);
    });
}

} // namespace desk
