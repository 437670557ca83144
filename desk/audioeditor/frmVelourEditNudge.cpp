#include "frmVelourEdit.h"

namespace desk {

// Being built: the timing-point nudge and play buttons.
void frmVelourEdit::connectNudgeHandlers() {}

} // namespace desk
