// Stands in for the plain-file save until that work is merged.
#include "frmVelourEdit.h"

namespace desk {

bool frmVelourEdit::SaveAsFile(QString &, bool)
{
    return false;
}

} // namespace desk
