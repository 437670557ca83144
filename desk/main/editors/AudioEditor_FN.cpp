#include "AudioEditor_FN.h"

#include "dispatch/Desk4_FN.h"
#include "dispatch/DispatcherState.h"
#include "dispatch/ItemWindows.h"
#include "forms/Form.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "interfaces/IfrmVelourEdit.h"
#include "interfaces/WindowKinds.h"
#include "startup/StartupSeams.h"

#include "carts/AudioManipulation_FN.h"
#include "run/ProgramObjects.h"

#include "errors/NotAvailable.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace desk::AudioEditor_FN {

namespace {

struct Slot {
    QString HDRef;
    bool InUse = false;
    Form *Editor = nullptr;
    // Follows the editor window, so a window deleted at the end of a run
    // reads as none.
    QPointer<QWidget> window;
    QString TempFolder;

    Form *editor() const { return window && Editor && Editor->Loaded() ? Editor : nullptr; }
};

struct Pool {
    // The private folder and what the editors left in it go with the run.
    ~Pool()
    {
        if (!privateBase.isEmpty())
            QDir(privateBase).removeRecursively();
    }
    std::array<Slot, kEditorSlots> table;
    // The private base folder of the run, made at the first need.
    QString privateBase;
    NoticeObserver observer;
};

Pool &pool()
{
    static Pool p;
    return p;
}

// Slot numbers are 1 .. kEditorSlots.
Slot &slotAt(int number)
{
    return pool().table[size_t(number - 1)];
}

// A folder of the user's own in the user's temporary folder, made once for
// the run: fixed names in the shared temporary folder could be made
// beforehand by another account, as links to somewhere else.
QString privateBaseFolder()
{
    Pool &p = pool();
    if (p.privateBase.isEmpty() || !QFileInfo(p.privateBase).isDir())
        p.privateBase = qlGeneral::GetTempFolder();
    return p.privateBase;
}

QString baseFolder()
{
    const auto &settings = programObjects().AudioSettings;
    QString base = settings ? settings->TempFolder() : QString();
    if (base.isEmpty())
        base = privateBaseFolder();
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString programName()
{
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("kelvane") : name;
}

QString slotFolder(const QString &base, int number)
{
    if (base.isEmpty())
        return {};
    return base + QLatin1Char('/') + programName() + QStringLiteral("-VLE") + QChar(64 + number);
}

// The main window, unless it is unloading (then no notice goes there).
frmMain *noticeTarget(const char *notice, Form *editor, const QString &text = {})
{
    frmMain *main = MainWindow();
    if (!main || main->bUnloading)
        return nullptr;
    if (pool().observer)
        pool().observer(QString::fromLatin1(notice), editor, text);
    return main;
}

QString sameCart(const QString &cart)
{
    const auto &store = programObjects().DuzoRazAudio;
    return store ? store->NormaliseCart(cart) : cart.trimmed();
}

// The slot whose window shows the cart now: a window that stepped to a
// neighbouring cart shows another cart than the one its slot was taken for.
// A window that shows none (its details cleared) still counts for that one.
int FindEditorForItem(const QString &cart)
{
    const QString wanted = sameCart(cart);
    for (int number = 1; number <= kEditorSlots; ++number) {
        const Slot &slot = slotAt(number);
        const auto *velour = slot.InUse ? dynamic_cast<const IfrmVelourEdit *>(slot.editor()) : nullptr;
        if (!velour)
            continue;
        const QString shown = velour->ShownHDRef();
        if (sameCart(shown.isEmpty() ? slot.HDRef : shown) == wanted)
            return number;
    }
    return 0;
}

int FindFreeEditor()
{
    for (int number = 1; number <= kEditorSlots; ++number)
        if (!slotAt(number).InUse)
            return number;
    return 0;
}

// A new editor window in the main window's client area, loaded and hidden;
// null when this build has no editor window.
Form *createEditor(bool announce)
{
    const QString kind = QString::fromLatin1(WindowKinds::frmVelourEdit);
    if (!windowCatalogue().Has(kind)) {
        if (announce)
            ql::ShowNotAvailable(QStringLiteral("The audio editor"));
        else
            ql::TraceNotAvailable(QStringLiteral("The audio editor"));
        return nullptr;
    }
    return ItemWindows::Create(WindowKinds::frmVelourEdit, QStringLiteral("The audio editor"));
}

void keepEditor(Slot &slot, Form *editor)
{
    slot.Editor = editor;
    slot.window = editor ? &editor->window() : nullptr;
}

enum class OpenResult { Opened, NoEditorFree, NotAvailable };

OpenResult OpenEditorForItem(const QString &cart, int32_t openMode, audiostore::IAudioCallback *callbackForm,
                             Form *&window)
{
    window = nullptr;
    if (!programObjects().DuzoRazAudio)
        return OpenResult::NoEditorFree;

    if (const int found = FindEditorForItem(cart)) {
        window = slotAt(found).editor();
        ItemWindows::BringForward(*window);
        return OpenResult::Opened;
    }

    const int number = FindFreeEditor();
    if (number == 0)
        return OpenResult::NoEditorFree;
    Slot &slot = slotAt(number);
    if (!slot.editor()) {
        Form *made = createEditor(true);
        if (!made)
            return OpenResult::NotAvailable;
        keepEditor(slot, made);
    }
    Form *editor = slot.editor();
    auto &velour = dynamic_cast<IfrmVelourEdit &>(*editor);
    slot.InUse = true;
    slot.HDRef = cart;

    VelourEditorOpened(QString::fromLatin1(kEditorKind), editor);
    velour.SetTempLocationOverride(slot.TempFolder);

    if (const auto user = loggedOnUser()) {
        qlGeneral::WriteTrace(QStringLiteral("Setting Display Scale"));
        velour.SetDisplayScaleMode(2);
        velour.setDisplayDescriptions(
            user->Preferences().GetValue(QStringLiteral("EditorDisplayDescriptions"), true).toBool());
        velour.setDisplayTimings(user->Preferences().GetValue(QStringLiteral("EditorDisplayTimings"), true).toBool());
    }

    ItemWindows::SetNormal(*editor);
    Desk4_FN::PositionNewWindow(editor);
    velour.setCallbackForm(callbackForm);
    velour.OpenHDItem(cart, openMode, true);
    window = editor;
    return OpenResult::Opened;
}

} // namespace

bool InitAudioEditors()
{
    qlGeneral::TraceScope trace("AudioEditor_FN", "InitAudioEditors");
    const QString base = baseFolder();
    for (int number = 1; number <= kEditorSlots; ++number) {
        Slot &slot = slotAt(number);
        slot.TempFolder = slotFolder(base, number);
        // A window of an earlier run in this process is gone with it.
        if (!slot.editor()) {
            keepEditor(slot, nullptr);
            slot.InUse = false;
            slot.HDRef.clear();
        }
    }
    Slot &first = slotAt(1);
    if (!first.editor()) {
        first.InUse = false;
        keepEditor(first, createEditor(false));
    }
    return true;
}

Form *EditHDItem(audiostore::IAudioCallback *callbackForm, const QString &cart, int32_t openMode)
{
    qlGeneral::TraceScope trace("AudioEditor_FN", "EditHDItem");
    if (cart.trimmed().isEmpty()) {
        trace.exit(QStringLiteral("No HDReference"));
        return nullptr;
    }
    if (!AudioManipulation_FN::CanEditCart(cart, true)) {
        trace.exit(QStringLiteral("Can't Edit HD Item"));
        return nullptr;
    }
    // The cart goes first in the recent audio even when a later step refuses.
    Desk4_FN::AddToMRUAudio(cart);
    if (ItemWindows::RefuseAtFormLimit()) {
        trace.exit(QStringLiteral("Too many windows open"));
        return nullptr;
    }
    qlGeneral::WriteTrace(QStringLiteral("EditHDItem:Check For Disk space"));
    // Only a warning: the edit goes on.
    if (startupSeams().checkAppDiskSpace)
        startupSeams().checkAppDiskSpace(kEditFreeBytes, false);

    Form *window = nullptr;
    OpenResult result;
    {
        services::BusyPointer busy;
        result = OpenEditorForItem(cart, openMode, callbackForm, window);
    }
    if (result == OpenResult::NotAvailable) {
        trace.exit(QStringLiteral("No audio editor"));
        return nullptr;
    }
    if (!window) {
        services::msgBox(QStringLiteral("You must close some Editors before you can edit another item"),
                         services::vbExclamation);
        trace.exit(QStringLiteral("Too many editors open"));
        return nullptr;
    }
    return window;
}

void VelourEditorOpened(const QString &kind, Form *editor)
{
    if (frmMain *main = noticeTarget("Opened", editor, kind))
        main->VelourEditorOpened(kind, editor ? &editor->window() : nullptr);
}

void VelourEditorClosed(Form *editor)
{
    qlGeneral::TraceScope trace("AudioEditor_FN", "VelourEditorClosed");
    int freed = 0;
    for (int number = 1; number <= kEditorSlots && freed == 0; ++number)
        if (editor && slotAt(number).Editor == editor)
            freed = number;
    if (freed == 0) {
        trace.exit(QStringLiteral("AudioEditor not found"));
        return;
    }
    slotAt(freed).InUse = false;
    slotAt(freed).HDRef.clear();
    // The slots in use close up towards slot 1 in their order; the freed one
    // (its hidden window and its folder) goes behind them.
    int at = freed;
    for (int later = freed + 1; later <= kEditorSlots; ++later) {
        if (slotAt(later).InUse) {
            std::swap(slotAt(at), slotAt(later));
            at = later;
        }
    }
    if (frmMain *main = noticeTarget("Closed", editor))
        main->VelourEditorClosed(&editor->window());
}

void VelourEditorActivated(Form *editor)
{
    if (frmMain *main = noticeTarget("Activated", editor))
        main->VelourEditorActivated(editor ? &editor->window() : nullptr);
}

void VelourEditorUpdateCaption(const QString &caption, Form *editor)
{
    if (frmMain *main = noticeTarget("Caption", editor, caption))
        main->VelourEditorUpdateCaption(caption, editor ? &editor->window() : nullptr);
}

void setNoticeObserver(NoticeObserver observer)
{
    pool().observer = std::move(observer);
}

AudioEditorSlot EditorSlot(int number)
{
    if (number < 1 || number > kEditorSlots)
        return {};
    const Slot &slot = slotAt(number);
    return AudioEditorSlot{slot.HDRef, slot.InUse, slot.editor(), slot.TempFolder};
}

} // namespace desk::AudioEditor_FN
