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

namespace AudioManipulation_FN {

QString BrowseForCart(QString &InitialHDRef, int32_t ShowModal)
{
    using namespace desk;
    qlGeneral::TraceScope trace(QStringLiteral("AudioManipulation_FN:BrowseForCart"),
                                QStringLiteral("Start AudioManipulation_FN:BrowseForCart InitialHDRef=") +
                                    InitialHDRef + QStringLiteral(",ShowModal=") + QString::number(ShowModal));
    InitialHDRef = InitialHDRef.trimmed();
    const QList<Form *> browsers = ItemWindows::OfKind<IfrmAudioBrowser>();
    if (browsers.isEmpty()) {
        ql::ShowNotAvailable(QStringLiteral("The cart browser window"));
        qlGeneral::WriteTrace(QStringLiteral("Cancelled"), qlGeneral::kTraceEntryLevel);
        return {};
    }
    Form *form = browsers.first();
    auto &browser = dynamic_cast<IfrmAudioBrowser &>(*form);
    if (browser.DisplayMode() == 3)
        browser.setDisplayMode(2);
    browser.setCurrentUser(loggedOnUser());
    if (!InitialHDRef.isEmpty())
        browser.setHDReference(InitialHDRef);
    const QPointer<QWidget> window(&form->window());
    // Enter and a double click choose while this waits.
    browser.setChoosing(true);
    if (ShowModal == 1) {
        browser.ShowModal();
    } else {
        browser.Show();
        while (window && browser.Visible())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    if (window && Forms::All().contains(form))
        browser.setChoosing(false);
    // A window unloaded meanwhile (the program ending) chose nothing.
    if (!window || !Forms::All().contains(form) || browser.Cancelled()) {
        qlGeneral::WriteTrace(QStringLiteral("Cancelled"), qlGeneral::kTraceEntryLevel);
        return {};
    }
    const QString cart = browser.HDReference();
    qlGeneral::WriteTrace(QStringLiteral("Selected ") + cart, qlGeneral::kTraceEntryLevel);
    return cart;
}

} // namespace AudioManipulation_FN

namespace desk {

bool HasCartBrowser()
{
    if (!ItemWindows::OfKind<IfrmAudioBrowser>().isEmpty())
        return true;
    ql::ShowNotAvailable(QStringLiteral("The cart browser window"));
    return false;
}

} // namespace desk
