#include "ImportWizard.h"

#include "forms/Form.h"
#include "forms/WindowCatalogue.h"
#include "interfaces/IfrmImportAudio.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"

namespace desk {

bool DisplayImportWizard(QWidget *owner, int32_t source, const QString &firstCart, const QStringList &files,
                         const QString &pathToScan)
{
    Form *form = windowCatalogue().Create(QString::fromLatin1(WindowKinds::frmImportAudio), owner);
    auto *wizard = dynamic_cast<IfrmImportAudio *>(form);
    if (!wizard) {
        ql::ShowNotAvailable(QStringLiteral("The audio import wizard"));
        return false;
    }
    wizard->DisplayWizard(owner, source, firstCart, files, pathToScan, 1);
    return true;
}

} // namespace desk
