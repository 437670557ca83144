// The bulletin editor as a window: activation, its keys, the question before
// closing, what goes when it closes, the header's title and category, and
// what follows an edit of the bulletin.
#include "frmBulletinEditor.h"

#include "frmMain/frmMain.h"

#include "trace/Trace.h"
#include "vb/VbMath.h"
#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/MainWindowServices.h"

#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"
#include "services/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace desk {

void frmBulletinEditor::Form_Activate()
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "Form_Activate");
    // Items edited elsewhere show their current titles and lengths; the
    // bulletin's amendments stay.
    ctlBulletin->RefreshBulletin();
    parkFocusLater();
}

void frmBulletinEditor::parkFocusLater()
{
    // After the activation has run to its end: the sub-window gives the
    // focus to a child of its own choosing while it is activated.
    QMetaObject::invokeMethod(
        this, [this] { ParkFocus(); }, Qt::QueuedConnection);
}

void frmBulletinEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // In the main window's client area the sub-window is what is activated.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && frame->mdiArea() && !property("activationHooked").toBool()) {
        setProperty("activationHooked", true);
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow *active) {
            const bool now = active == frame;
            if (now && !m_wasActive)
                Form_Activate();
            m_wasActive = now;
        });
        // A sub-window activated before it showed this window: the signal
        // has already gone. The bulletin was put in just now, so there is
        // nothing to read again; only the focus is parked.
        if (frame->mdiArea()->activeSubWindow() == frame && !m_wasActive) {
            m_wasActive = true;
            parkFocusLater();
        }
    }
}

void frmBulletinEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A window of its own (outside the client area) is activated itself.
    if (event->type() == QEvent::ActivationChange && isWindow()) {
        if (isActiveWindow() && !m_wasActive)
            Form_Activate();
        m_wasActive = isActiveWindow();
    }
}

namespace {
// Ctrl+S, with no other modifier.
bool isSaveKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    return key == Qt::Key_S && held == Qt::ControlModifier;
}
} // namespace

bool frmBulletinEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Seen once, at the widget that has it first: a key any child of this
    // window receives.
    if (!widget || !(widget == this || isAncestorOf(widget)) || !Loaded())
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's own save key comes before the main window's shortcuts.
        if (!isSaveKey(key->key(), key->modifiers()))
            return QWidget::eventFilter(watched, event);
        event->accept();
        return true;
    }
    if (Form_KeyDown(key->key(), key->modifiers()))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool frmBulletinEditor::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (isSaveKey(key, modifiers)) {
        // The toolbar's Save, whichever control has the focus; the focus
        // stays where the person was typing.
        SaveBulletin(false);
        return true;
    }
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool closes = (key == Qt::Key_Escape && held == Qt::NoModifier) ||
                        (key == Qt::Key_F4 && (held == Qt::AltModifier || held == Qt::ControlModifier));
    if (!closes)
        return false; // arrows, page keys and the rest go on to the child
    // Closed after the key has been handled, as the close box would.
    QMetaObject::invokeMethod(
        this, [this] { Unload(vbFormCode); }, Qt::QueuedConnection);
    return true;
}

void frmBulletinEditor::Form_QueryUnload(bool &Cancel, int)
{
    qlGeneral::TraceScope trace("frmBulletinEditor", "Form_QueryUnload");
    bClosing = true;
    const auto bulletin = ctlBulletin->Bulletin();
    if (bulletin && bulletin->IsEdited()) {
        const int answer =
            services::msgBox(QStringLiteral("Do you want to save the changes you made to the Bulletin '") +
                                 bulletin->Title().trimmed() + QStringLiteral("'?"),
                             services::vbYesNoCancel | services::vbExclamation | services::vbDefaultButton1);
        if (answer == services::vbCancel) {
            bClosing = false;
            if (frmMain *main = MainWindow())
                main->bUnloadCancelled = true;
            Cancel = true;
            return;
        }
        if (answer == services::vbYes && !SaveBulletin(false)) {
            bClosing = false;
            Cancel = true;
        }
    }
    cmdCancelPublish_Click();
    bClosing = false;
}

void frmBulletinEditor::Form_Unload(bool &)
{
    ctlBulletin->setNewsDatabase(nullptr);
    leaveOpenItemsBar();
    // In the main window's client area the sub-window holds this window and
    // goes with it.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->deleteLater();
}

bool frmBulletinEditor::deleteOnUnload() const
{
    return !qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmBulletinEditor::leaveOpenItemsBar()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (ql::MainWindowServices *services = ql::mainWindowServices())
        services->WindowClosed(this);
}

void frmBulletinEditor::txtItemTitle_Change()
{
    if (bLoading)
        return;
    ctlBulletin->Bulletin()->setTitle(txtItemTitle->text());
}

void frmBulletinEditor::comboCategory_Change()
{
    // The box's Tag reads 1 while the window fills it.
    if (ql::vbVal(comboCategory->Tag) == 1 || bLoading)
        return;
    const int category = comboCategory->SelectedItemNumber(-1);
    if (category < 0)
        return;
    ctlBulletin->Bulletin()->setCategory(int16_t(category));
}

void frmBulletinEditor::ctlBulletin_BulletinEdited(bool Edited)
{
    if (bLoading)
        return;
    toolbarButton(QStringLiteral("save"))->setEnabled(Edited);
    toolbarButton(QStringLiteral("saveas"))->setEnabled(NewsBulletin()->NumberItems() > 0);
    UpdateRunningOrderClock();
    if (tbsWKXPreview->isVisible() && !bClosing)
        cmdRegenerate_Click();
}

} // namespace desk
