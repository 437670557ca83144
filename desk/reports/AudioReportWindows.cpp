#include "AudioReportWindows.h"

#include "frmAudioReport.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace desk {

void RegisterAudioReportWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmAudioReport), [](QWidget *) -> Form * {
        auto *window = new frmAudioReport();
        if (frmMain *main = MainWindow(); main && main->MdiArea()) {
            QMdiSubWindow *frame = main->MdiArea()->addSubWindow(window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            frame->show();
        }
        return window;
    });
}

} // namespace desk
