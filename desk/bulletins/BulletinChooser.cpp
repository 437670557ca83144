#include "BulletinChooser.h"

#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmSelectBulletin.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"
#include "vb/VbMath.h"
#include "widgets/windows/MainWindowServices.h"

#include <QDialog>
#include <algorithm>

namespace desk {

int32_t ChooseStoredBulletin()
{
    const QString name = QString::fromLatin1(WindowKinds::frmSelectBulletin);
    Form *chooser = Forms::Find(name);
    if (!chooser)
        chooser = windowCatalogue().Create(name, ql::mainForm());
    auto *select = dynamic_cast<IfrmSelectBulletin *>(chooser);
    if (!select) {
        ql::ShowNotAvailable(QStringLiteral("The bulletin chooser"));
        return 0;
    }
    select->setLargeMode(true);
    if (auto *dialog = qobject_cast<QDialog *>(&chooser->window())) {
        ShowModal(*dialog);
    } else {
        chooser->window().setWindowModality(Qt::ApplicationModal);
        chooser->window().show();
    }
    const int32_t reference = ql::vbRoundToInt(ql::vbVal(chooser->Tag));
    chooser->Unload(vbFormCode);
    return std::max(reference, 0);
}

} // namespace desk
