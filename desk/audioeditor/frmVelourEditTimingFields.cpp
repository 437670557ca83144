#include "frmVelourEdit.h"

namespace desk {

// Being built: the timing-point set buttons and typed fields.
void frmVelourEdit::connectTimingFieldHandlers() {}
void frmVelourEdit::mtxtLoopStart_Change() {}
void frmVelourEdit::mtxtLoopEnd_Change() {}

} // namespace desk
