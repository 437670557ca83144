// Stand-ins for members that arrive with the file, external-editing and
// import/export work; deleted when those land.
#include "frmVelourEdit.h"

namespace desk {

bool frmVelourEdit::OpenFile(const QString &)
{
    return false;
}

bool frmVelourEdit::SaveFile()
{
    return false;
}

bool frmVelourEdit::SaveAsFile(QString &, bool)
{
    return false;
}

void frmVelourEdit::EditWithExternalEditor()
{
}

} // namespace desk
