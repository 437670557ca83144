/*
 * Registers a factory for the frmVelourEdit kind in the window catalogue; it makes a new editor
 * with the given owner.
 */
#include "AudioEditorWindows.h"

#include "frmVelourEdit.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"

namespace desk {

void RegisterAudioEditorWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmVelourEdit),
                               [](QWidget *owner) -> Form * { return new frmVelourEdit(owner); });
}

} // namespace desk
