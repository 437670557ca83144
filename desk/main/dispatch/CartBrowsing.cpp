#include "CartBrowsing.h"

#include "dispatch/ItemWindows.h"
#include "forms/Forms.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "run/ProgramObjects.h"

#include "errors/NotAvailable.h"
#include "trace/Trace.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace desk {

IfrmAudioBrowser *CartBrowserWindow()
{
    const QList<Form *> browsers = ItemWindows::OfKind<IfrmAudioBrowser>();
    if (browsers.isEmpty()) {
        ql::ShowNotAvailable(QStringLiteral("The cart browser window"));
        return nullptr;
    }
    return dynamic_cast<IfrmAudioBrowser *>(browsers.first());
}

bool WaitForCartBrowser(IfrmAudioBrowser &browser)
{
    auto *form = dynamic_cast<Form *>(&browser);
    const QPointer<QWidget> window(form ? &form->window() : nullptr);
    browser.setCurrentUser(loggedOnUser());
    browser.Show();
    while (window && browser.Visible())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return window && Forms::All().contains(form) && !browser.Cancelled();
}

QString BrowseForCartInBrowser(const QString &initialCart)
{
    const QString initial = initialCart.trimmed();
    qlGeneral::TraceScope scope(QStringLiteral("AudioManipulation_FN:BrowseForCart"),
                                QStringLiteral("Start AudioManipulation_FN:BrowseForCart InitialHDRef=") + initial +
                                    QStringLiteral(",ShowModal=False"));
    IfrmAudioBrowser *browser = CartBrowserWindow();
    if (!browser || !WaitForCartBrowser(*browser)) {
        qlGeneral::WriteTrace(QStringLiteral("Cancelled"), qlGeneral::kTraceEntryLevel);
        return {};
    }
    const QString cart = browser->HDReference();
    qlGeneral::WriteTrace(QStringLiteral("Selected ") + cart, qlGeneral::kTraceEntryLevel);
    return cart;
}

} // namespace desk
