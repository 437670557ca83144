#include "AboutBox.h"

#include "forms/ModalShow.h"
#include "startup/NewsProgram.h"
#include "widgets/windows/frmAbout.h"

namespace desk {

void SetAboutVersionInformation()
{
    ql::frmAbout::setVersionInformation({QString::fromUtf8(kProductName), kVersionMajor, kVersionMinor,
                                         kVersionRevision, QString::fromUtf8(kLegalNotice)});
}

void ShowAboutBox(QWidget *owner)
{
    SetAboutVersionInformation();
    ql::frmAbout about(owner);
    ShowModal(about);
}

} // namespace desk
