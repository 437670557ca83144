#include "AboutBox.h"

#include "forms/ModalShow.h"
#include "widgets/windows/frmAbout.h"

namespace desk {

void ShowAboutBox(QWidget *owner)
{
    ql::frmAbout about(owner);
    ShowModal(about);
}

} // namespace desk
