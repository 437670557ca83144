// The pad on the Audio tab, which shows all the story's carts: a slot opened
// in the audio editor, the slot's menu (Edit, Play, Remove) on the main
// window's options pop-up, and the story's list made equal to the pad after
// every change of it.
#include "frmStory.h"

#include "frmMain/frmMain.h"

#include "trace/Trace.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "audiostore/Players.h"
#include "newscore/items/cNewsStory.h"
#include "pad/uPad.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace desk {

namespace {

enum PadChoice : int { pcEdit = 1, pcPlay = 3, pcRemove = 5 };

void trace(const QString &text)
{
    qlGeneral::WriteTrace(text, qlGeneral::kTraceEntryLevel);
}

// Pops up the main window's options menu with these captions ("-" a
// separator), option 1 its default entry, and answers the option chosen
// (from 1), 0 for none. Afterwards every option is empty, and every option
// but the first is gone or hidden.
int popUpOptions(QMenu &menu, QAction &first, const QStringList &captions)
{
    const QList<QAction *> others = menu.actions();
    for (QAction *action : others) {
        if (action == &first)
            continue;
        action->setText(QString());
        action->setData(QString());
        action->setVisible(false);
    }
    first.setText(captions.value(0));
    first.setVisible(true);
    QList<QAction *> loaded;
    for (int i = 1; i < captions.size(); ++i) {
        auto *option = new QAction(&menu);
        if (captions.at(i) == QLatin1String("-"))
            option->setSeparator(true);
        else
            option->setText(captions.at(i));
        QObject::connect(option, &QAction::triggered, &menu,
                         [&menu, i] { menu.setProperty("Tag", QString::number(i + 1)); });
        menu.addAction(option);
        loaded << option;
    }
    menu.setDefaultAction(&first);
    menu.setProperty("Tag", QStringLiteral("0"));
    trace(QStringLiteral("Popping up PopupOptions Menu"));
    menu.exec(QCursor::pos());
    const int chosen = menu.property("Tag").toString().toInt();

    qDeleteAll(loaded);
    menu.setDefaultAction(nullptr);
    first.setText(QString());
    first.setData(QString());
    return chosen;
}

} // namespace

void frmStory::ctlPad_HDItemActivate(int Index, bool &Cancel)
{
    Cancel = false;
    RunCartHandler("opening a cart of the pad", [&] {
        if (const auto item = ctlPad->Item(Index))
            OpenCartInEditor(item->HDReference());
    });
}

void frmStory::ctlPad_HDItemMouseUp(int Index, int Button, int, float, float)
{
    qlGeneral::TraceScope scope("frmStory", "ctlPad_HDItemMouseUp");
    if (Button != 2) {
        scope.exit(QStringLiteral("Not right mouse button"));
        return;
    }
    const auto item = ctlPad->Item(Index);
    if (!item) {
        scope.exit(QStringLiteral("No HDItem on Pad"));
        return;
    }
    if (bLocked) {
        scope.exit(QStringLiteral("Locked"));
        return;
    }
    frmMain *main = MainWindow();
    QMenu *menu = main ? main->Menus().menu(QStringLiteral("mnuPopupOptions")) : nullptr;
    QAction *first = main ? main->mnu(QStringLiteral("mnuPopupOptionsOption")) : nullptr;
    if (!menu || !first) {
        scope.exit(QStringLiteral("No PopupOptions Menu"));
        return;
    }
    RunCartHandler("acting on a cart of the pad", [&] {
        // The menu runs its own loop, in which the window may be closed.
        const QPointer<frmStory> alive(this);
        const int choice = popUpOptions(*menu, *first,
                                        {QStringLiteral("Edit"), QStringLiteral("-"), QStringLiteral("Play"),
                                         QStringLiteral("-"), QStringLiteral("Remove")});
        if (!alive)
            return;
        if (choice != 0)
            trace(QStringLiteral("Selected Popupmenu Index ") + QString::number(choice));
        switch (choice) {
        case pcEdit:
            trace(QStringLiteral("Edit Item"));
            OpenCartInEditor(item->HDReference());
            break;
        case pcPlay:
            trace(QStringLiteral("Play Item"));
            if (mclsPlayers)
                mclsPlayers->PlayHDItem(*item, 0, 0);
            break;
        case pcRemove:
            trace(QStringLiteral("Remove Item"));
            // The pad reports the change, which takes the cart out of the story.
            ctlPad->RemoveItem(Index);
            break;
        default:
            break;
        }
    });
}

void frmStory::ctlPad_ItemsChanged()
{
    if (m_bLoading || bUpdatingAudio || !mclsStory)
        return;
    RunCartHandler("taking the pad's carts into the story", [this] {
        audiostore::HDItemList *carts = mclsStory->HDItems();
        const int count = ctlPad->ItemCount();
        for (int i = 1; i <= count; ++i) {
            if (carts->Count() < i)
                carts->Add(ctlPad->Item(i));
            else
                carts->Replace(i, ctlPad->Item(i));
        }
        while (carts->Count() > count)
            carts->Remove(count + 1);
        // The field stands for the first cart again, without its change
        // rule touching the list.
        const auto first = carts->Count() > 0 ? carts->Item(1) : nullptr;
        ShowFirstCart(first ? first->HDReference() : QString());
        m_firstCartRemovedByField = false;
        Panel(QStringLiteral("audiolength"))->setText(DurationText(carts->AudioLength()));
        UpdateTotalLength();
    });
}

} // namespace desk
