#include "frmVelourEdit.h"

namespace desk {

// Being built: the whole-file conversions.
void frmVelourEdit::ConvertCartAudioFormat() {}
void frmVelourEdit::RMSNormaliseCart() {}

} // namespace desk
