#include "BrowserWindows.h"

#include "frmQuickWebBrowser.h"
#include "frmWebBrowser.h"

#include "carts/AudioManipulation_FN.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "graphics/ColourRenderer.h"
#include "interfaces/WindowKinds.h"
#include "widgets/windows/MainWindowServices.h"

#include <QPointer>

namespace desk {

namespace {

// The cart routines' web look-ups: a new quick browser window, or the
// program's one (made on first use, made again once it was closed).
void showLookUpPage(const QString &caption, const QString &url, bool newWindow)
{
    static QPointer<frmQuickWebBrowser> shared;
    frmQuickWebBrowser *window = newWindow ? nullptr : shared.data();
    if (!window) {
        window = new frmQuickWebBrowser(ql::mainForm());
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (!newWindow)
            shared = window;
    }
    // The window in the colours of the rest of the program.
    if (const frmMain *main = MainWindow(); main && main->GraphicsRenderer()) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, main->GraphicsRenderer()->BackgroundColour());
        window->setPalette(palette);
    }
    window->show();
    window->raise();
    window->Navigate(caption, url, QString());
    window->setEditable(false);
}

} // namespace

void RegisterBrowserWindows()
{
    // The dispatcher places the window in the main window's client area, so
    // it is made without a parent.
    windowCatalogue().Register(QString::fromLatin1(WindowKinds::frmWebBrowser),
                               [](QWidget *) -> Form * { return new frmWebBrowser(); });
    AudioManipulation_FN::setWebPageShower(showLookUpPage);
}

} // namespace desk
