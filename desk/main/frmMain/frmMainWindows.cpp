// The Window menu: the arrangements of the item windows in the client area,
// closing every story window, and the list of open windows to switch to.
#include "frmMain.h"

#include "WindowArrangement.h"

#include "dispatch/DispatcherState.h"
#include "forms/Form.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace desk {

namespace {

// The windows an arrangement moves: shown and not minimised, in the order
// they were opened.
QList<QMdiSubWindow *> arrangedWindows(const QMdiArea &area, bool minimised)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : area.subWindowList(QMdiArea::CreationOrder))
        if (!sub->isHidden() && sub->isMinimized() == minimised)
            windows.append(sub);
    return windows;
}

void placeAll(const QList<QMdiSubWindow *> &windows, const QList<QRect> &places)
{
    for (int i = 0; i < windows.size() && i < places.size(); ++i) {
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(places[i]);
    }
}

const char *const kWindowListEntry = "windowListEntry";

} // namespace

void frmMain::connectWindowMenu()
{
    const QList<QPair<const char *, void (frmMain::*)()>> commands = {
        {"mnuWindowCascade", &frmMain::mnuWindowCascade_Click},
        {"mnuWindowSideBySide", &frmMain::mnuWindowSideBySide_Click},
        {"mnuWindowFullWidth", &frmMain::mnuWindowFullWidth_Click},
        {"mnuWindowArrange", &frmMain::mnuWindowArrange_Click},
        {"mnuWindowCloseAll", &frmMain::mnuWindowCloseAll_Click},
    };
    for (const auto &[name, handler] : commands)
        connect(mnu(QString::fromLatin1(name)), &QAction::triggered, this, handler);

    // Below the commands, the open windows: a click brings one forward, the
    // active one is ticked.
    QMenu *menu = m_menus.menu(QStringLiteral("mnuWindow"));
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *action : menu->actions())
            if (action->property(kWindowListEntry).toBool())
                delete action;
        const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
        int number = 0;
        for (QMdiSubWindow *sub : windows) {
            if (sub->isHidden())
                continue;
            if (number == 0)
                menu->addSeparator()->setProperty(kWindowListEntry, true);
            ++number;
            const QString title = sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
            QAction *entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(title));
            entry->setProperty(kWindowListEntry, true);
            entry->setCheckable(true);
            entry->setChecked(sub == mdiArea->currentSubWindow());
            connect(entry, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
                if (!sub)
                    return;
                if (sub->isMinimized())
                    sub->showNormal();
                mdiArea->setActiveSubWindow(sub);
            });
        }
    });
}

void frmMain::mnuWindowCascade_Click()
{
    mdiArea->cascadeSubWindows();
}

void frmMain::mnuWindowFullWidth_Click()
{
    const QList<QMdiSubWindow *> windows = arrangedWindows(*mdiArea, false);
    placeAll(windows, arrange::FullWidth(mdiArea->viewport()->size(), int(windows.size())));
}

void frmMain::mnuWindowSideBySide_Click()
{
    const QList<QMdiSubWindow *> windows = arrangedWindows(*mdiArea, false);
    placeAll(windows, arrange::SideBySide(mdiArea->viewport()->size(), int(windows.size())));
}

void frmMain::mnuWindowArrange_Click()
{
    const QList<QMdiSubWindow *> icons = arrangedWindows(*mdiArea, true);
    if (icons.isEmpty())
        return;
    // A minimised sub-window keeps the size its frame gives it.
    const QList<QRect> places = arrange::IconRow(mdiArea->viewport()->size(), icons.first()->size(), int(icons.size()));
    for (int i = 0; i < icons.size(); ++i)
        icons[i]->move(places[i].topLeft());
}

void frmMain::mnuWindowCloseAll_Click()
{
    StorySlots &stories = Desk4_FN::dispatcherState().Stories;
    for (int slot = 1; slot <= stories.Count(); ++slot) {
        if (!stories.InUse(slot))
            continue;
        Form *window = stories.Window(slot);
        // A story window that keeps its unsaved work stops the command, as
        // the person asked by answering Cancel.
        if (window && !window->Unload(vbFormCode))
            return;
    }
}

} // namespace desk
