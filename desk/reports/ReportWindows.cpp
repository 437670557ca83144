#include "ReportWindows.h"

#include "frmDirectoryHistory.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace desk {

void RegisterReportWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmDirectoryHistory), [](QWidget *) -> Form * {
        auto *window = new frmDirectoryHistory();
        if (frmMain *main = MainWindow(); main && main->MdiArea()) {
            QMdiSubWindow *frame = main->MdiArea()->addSubWindow(window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
        }
        return window;
    });
}

} // namespace desk
