#include "ContactWindows.h"

#include "frmContact.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace desk {

void RegisterContactWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmContact), [](QWidget *) -> Form * {
        auto *window = new frmContact();
        if (frmMain *main = MainWindow(); main && main->MdiArea()) {
            QMdiSubWindow *frame = main->MdiArea()->addSubWindow(window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
        }
        return window;
    });
}

} // namespace desk
