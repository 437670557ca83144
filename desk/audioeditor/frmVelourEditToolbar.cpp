#include "frmVelourEdit.h"

namespace desk {

// Being built: the audio toolbar's clicks and menus.
void frmVelourEdit::connectToolbarHandlers() {}

} // namespace desk
