#include "CartBrowsing.h"

#include "dispatch/ItemWindows.h"
#include "interfaces/IfrmAudioBrowser.h"
#include "interfaces/WindowKinds.h"

#include "errors/NotAvailable.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace desk {

QString BrowseForCartInBrowser()
{
    const QList<Form *> browsers = ItemWindows::OfKind<IfrmAudioBrowser>();
    if (browsers.isEmpty()) {
        ql::ShowNotAvailable(QStringLiteral("The cart browser window"));
        return {};
    }
    auto &browser = dynamic_cast<IfrmAudioBrowser &>(*browsers.first());
    const QPointer<QWidget> window(&browsers.first()->window());
    browser.Show();
    while (window && browser.Visible())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    if (!window || browser.Cancelled())
        return {};
    return browser.HDReference();
}

} // namespace desk
