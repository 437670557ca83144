// Where new item windows go, and the dispatcher's state for the run.
#include "Desk4_FN.h"
#include "DispatcherState.h"
#include "ItemWindows.h"
#include "WindowPlacement.h"

#include "frmMain/frmMain.h"
#include "interfaces/IfrmAudio.h"
#include "interfaces/IfrmContact.h"
#include "interfaces/IfrmStory.h"
#include "interfaces/IfrmVelourEdit.h"
#include "interfaces/IfrmWebBrowser.h"

#include "run/ProgramObjects.h"

#include "vb/Twips.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace desk::Desk4_FN {

DispatcherState &dispatcherState()
{
    static DispatcherState state;
    return state;
}

void ResetDispatcher()
{
    dispatcherState() = DispatcherState();
}

namespace {
// The item windows that follow the person's tiling preference; bulletin
// windows always fill the area.
bool followsTiling(Form *window)
{
    return dynamic_cast<IfrmVelourEdit *>(window) || dynamic_cast<IfrmAudio *>(window) ||
           dynamic_cast<IfrmContact *>(window) || dynamic_cast<IfrmStory *>(window) ||
           dynamic_cast<IfrmWebBrowser *>(window);
}

bool tilingPreferred()
{
    const auto user = loggedOnUser();
    return user && user->Preferences().GetValue(QStringLiteral("OpenWindowsTiled"), false).toBool();
}
} // namespace

void PositionNewWindow(Form *window)
{
    if (!window)
        return;
    const bool tiled = followsTiling(window) && tilingPreferred();
    QWidget *frame = ItemWindows::SubWindow(*window);
    QWidget *client = frame && ItemWindows::SubWindow(*window)->mdiArea()
                          ? ItemWindows::SubWindow(*window)->mdiArea()->viewport()
                          : nullptr;
    if (!frame)
        frame = &window->window();
    if (!client) {
        frmMain *main = MainWindow();
        client = main && main->MdiArea() ? main->MdiArea()->viewport() : nullptr;
    }
    if (!client)
        return;
    const double dpi = client->logicalDpiX();
    const TwipsRect place =
        PlaceItemWindow(int32_t(ql::pixelsToTwips(client->width(), dpi)),
                        int32_t(ql::pixelsToTwips(client->height(), dpi)), tiled, dispatcherState().TileLeftNext);
    frame->setGeometry(ql::twipsToPixels(place.left, dpi), ql::twipsToPixels(place.top, dpi),
                       ql::twipsToPixels(place.width, dpi), ql::twipsToPixels(place.height, dpi));
}

} // namespace desk::Desk4_FN
