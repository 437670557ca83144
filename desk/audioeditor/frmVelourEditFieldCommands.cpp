#include "frmVelourEdit.h"

namespace desk {

// Being built: the cart details fields.
void frmVelourEdit::connectFieldHandlers() {}

} // namespace desk
