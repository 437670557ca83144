/*
 * Registers a maker for the directory history and the item edit history in the window catalogue,
 * then lets the audio reports register theirs; a maker runs when its window is asked for.
 */
#include "ReportWindows.h"

#include "AudioReportWindows.h"
#include "frmDirectoryHistory.h"
#include "frmEditHistory.h"

#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/WindowKinds.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace desk {

namespace {

// A new window in the main window's client area.
template <class Window> Form *inClientArea()
{
    // Without a main window or its MDI area the window is returned unframed and not shown.
    // Otherwise the frame owns it, and closing the frame deletes both, so a kept pointer must not
    // outlive the frame.
    auto *window = new Window();
    if (frmMain *main = MainWindow(); main && main->MdiArea()) {
        QMdiSubWindow *frame = main->MdiArea()->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->show();
    }
    return window;
}

} // namespace

void RegisterReportWindows()
{
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmDirectoryHistory),
                               [](QWidget *) { return inClientArea<frmDirectoryHistory>(); });
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmEditHistory),
                               [](QWidget *) { return inClientArea<frmEditHistory>(); });
    RegisterAudioReportWindows();
}

} // namespace desk
