// The bulletin editor and the on-air display: single windows that every
// bulletin is loaded into.
#include "Desk4_FN.h"
#include "DispatcherState.h"
#include "ItemWindows.h"
#include "run/ProgramObjects.h"

#include "frmMain/frmMain.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "interfaces/IfrmBulletinEditor.h"
#include "interfaces/WindowKinds.h"
#include "startup/NewsProgram.h"

#include "trace/Trace.h"

#include "directory/DirectoryUser.h"
#include "newscore/rights/WriteGuard.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/storage/ItemListFilter.h"
#include "newscore/storage/ListQuery.h"
#include "services/Interaction.h"
#include "setup/cSettings.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace desk::Desk4_FN {

namespace {
const QString kEditor = QStringLiteral("The bulletin editor");

// The loaded single window of the kind, or a new one.
template <class Interface> Form *singleWindow(const char *kind, const QString &what)
{
    const auto loaded = ItemWindows::OfKind<Interface>();
    return loaded.isEmpty() ? ItemWindows::Create(kind, what) : loaded.first();
}
} // namespace

Form *NewBulletin(int16_t category)
{
    // Nobody logged on may create nothing that rights govern.
    if (!MayWriteNews(newscore::GuardedWrite::NewBulletin))
        return nullptr;
    if (category == 0)
        category = bulletinDefaultCategory();
    Form *editor = singleWindow<IfrmBulletinEditor>(WindowKinds::frmBulletinEditor, kEditor);
    if (!editor)
        return nullptr;
    ItemWindows::SetNormal(*editor);
    PositionNewWindow(editor);
    const auto &db = newsProgram().NewsDB;
    const auto bulletin = db ? db->GetNewBulletin() : nullptr;
    if (bulletin && category > 0) {
        bulletin->setCategory(category);
        // The category it starts in is no change of the person's: a new
        // bulletin nobody touched closes without a question.
        bulletin->setEdited(false);
    }
    dynamic_cast<IfrmBulletinEditor &>(*editor).setNewsBulletin(bulletin);
    ItemWindows::Show(*editor);
    return editor;
}

Form *OpenBulletinEditor(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenBulletinEditor");
    auto &state = dispatcherState();
    if (state.OpeningBulletin) {
        trace.exit(QStringLiteral("already opening a bulletin"));
        return nullptr;
    }
    if (!bulletin)
        return nullptr;
    // Cleared on every way out, an error included, so one failed open does
    // not turn away every later one.
    services::BusyPointer busy;
    state.OpeningBulletin = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{state.OpeningBulletin};
    qlGeneral::WriteTrace(QStringLiteral("Bulletin Reference ") + QString::number(bulletin->Reference()),
                          qlGeneral::kTraceEntryLevel);
    Form *editor = singleWindow<IfrmBulletinEditor>(WindowKinds::frmBulletinEditor, kEditor);
    if (!editor)
        return nullptr;
    dynamic_cast<IfrmBulletinEditor &>(*editor).setNewsBulletin(bulletin);
    ItemWindows::SetNormal(*editor);
    PositionNewWindow(editor);
    ItemWindows::Show(*editor);
    return editor;
}

Form *OpenLatestBulletin()
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenLatestBulletin");
    const auto &db = newsProgram().NewsDB;
    int32_t reference = 0;
    if (db) {
        newscore::ItemListFilter latest;
        latest.kind = newscore::nitBulletin;
        latest.excludeArchive = false;
        latest.order = newscore::ListOrder::LastModifiedDescending;
        if (auto rows = db->GetBulletinsDisplayRS(latest); rows && rows->next())
            reference = rows->value(QStringLiteral("Reference")).toInt();
    }
    if (reference != 0)
        return OpenBulletinEditor(db->GetBulletin(reference));
    return NewBulletin(0);
}

Form *OpenBulletinDisplay(const std::shared_ptr<newscore::cNewsBulletin> &bulletin)
{
    qlGeneral::TraceScope trace("Desk4_FN", "OpenBulletinDisplay");
    if (!bulletin)
        return nullptr;
    qlGeneral::WriteTrace(QStringLiteral("Bulletin Reference ") + QString::number(bulletin->Reference()),
                          qlGeneral::kTraceEntryLevel);
    Form *display =
        singleWindow<IfrmBulletinDisplay>(WindowKinds::frmBulletinDisplay, QStringLiteral("The bulletin display"));
    if (!display)
        return nullptr;
    dynamic_cast<IfrmBulletinDisplay &>(*display).DisplayBulletin(bulletin->Reference());
    const auto &settings = newsProgram().ProgramSettings;
    frmMain *main = MainWindow();
    if (settings && settings->BulletinsHidePlayers && main && main->picAudioBar)
        main->picAudioBar->hide();
    if (settings && settings->BulletinsHideInfoTabs) {
        // The display takes the whole main window: the panes, the toolbar
        // and the open-items bar go until it closes, which gives them back.
        if (main)
            main->SetSuperMaxmised(true, 1);
        QWidget *frame = ItemWindows::SubWindow(*display);
        (frame ? frame : &display->window())->showMaximized();
    } else {
        ItemWindows::SetNormal(*display);
        PositionNewWindow(display);
    }
    ItemWindows::Show(*display);
    // In front of the editor that asked for it, the first time too.
    ItemWindows::BringForward(*display);
    return display;
}

} // namespace desk::Desk4_FN
