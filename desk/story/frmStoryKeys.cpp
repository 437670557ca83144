// The window's keys (it sees every key pressed in it before the focused
// control), the tab strip's change, and drags over the tab strip.
#include "frmStory.h"

#include "frmMain/frmMain.h"

#include "trace/Trace.h"
#include "vb/VirtualKeys.h"

#include "newscore/controls/DragText.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace desk {

namespace {

constexpr int kShiftMask = 1;
constexpr int kCtrlMask = 2;
constexpr int kAltMask = 4;
constexpr int vbKeyReturn = 0x0D;
constexpr int vbKeyF2 = 0x71;
constexpr int vbKeyF4 = 0x73;
constexpr int vbKeyP = 'P';
constexpr int vbKeyS = 'S';
constexpr int vbKeyB = 'B';
constexpr int vbKeyI = 'I';
constexpr int vbKeyU = 'U';

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? kShiftMask : 0) | (modifiers & Qt::ControlModifier ? kCtrlMask : 0) |
           (modifiers & Qt::AltModifier ? kAltMask : 0);
}

} // namespace

void frmStory::watchKeys()
{
    // Every control of the window, the editors' insides included.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool frmStory::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's own keys come before the main window's shortcuts
        // (Ctrl+F2 shows the pad there), as they come before its controls.
        auto *key = static_cast<QKeyEvent *>(event);
        if (HandlesKey(ql::qtKeyToVirtualKey(key->key(), key->modifiers()), shiftOf(key->modifiers()))) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // A key a control leaves goes on to its parents: the window sees it
        // once, where it was pressed.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (key == m_lastKey && m_lastKeyWidget && widget && widget != m_lastKeyWidget &&
            widget->isAncestorOf(m_lastKeyWidget))
            return false;
        m_lastKey = key;
        m_lastKeyWidget = widget;
        int keyCode = ql::qtKeyToVirtualKey(key->key(), key->modifiers());
        if (key->key() == Qt::Key_Enter)
            keyCode = vbKeyReturn;
        if (keyCode == 0)
            return false;
        Form_KeyDown(keyCode, shiftOf(key->modifiers()));
        return keyCode == 0;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == txtItemTitle || widget == txtWebTitle || widget == txtWebSubTitle ||
                       widget == comboAuthor))
            FieldFocusChanged(widget, event->type() == QEvent::FocusIn);
        return false;
    }
    case QEvent::MouseButtonPress:
        if (watched == static_cast<QObject *>(lblHyperlink))
            lblHyperlink_Click();
        else if (watched == static_cast<QObject *>(cmdSummariseWebBody) && cmdSummariseWebBody->isEnabled()) {
            cmdSummariseWebBody_Click();
            return true;
        }
        return false;
    case QEvent::Resize:
        if (watched == picHyperlink) {
            picHyperlink_Resize();
        } else {
            for (int i = 0; i < int(picTab.size()); ++i)
                if (watched == picTab[size_t(i)])
                    LayoutPage(i);
        }
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (watched == tbsMain || watched == tbsMain->tabBar()) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            int effect = newscore::deNone;
            tbsMain_OLEDragOver(drag->mimeData(), effect);
            // The tab strip takes no drop, but keeps hearing the drag.
            drag->setDropAction(Qt::IgnoreAction);
            if (event->type() == QEvent::DragEnter)
                drag->accept();
            else
                drag->ignore();
            return true;
        }
        return false;
    case QEvent::Drop:
        if (watched == tbsMain || watched == tbsMain->tabBar()) {
            event->ignore();
            return true;
        }
        return false;
    default:
        return false;
    }
}

QAction *frmStory::FormatButtonOfKey(int KeyCode, int Shift) const
{
    if (Shift != kCtrlMask || !FocusedEditor())
        return nullptr;
    const char *key = KeyCode == vbKeyB ? "bold" : KeyCode == vbKeyI ? "italic" : KeyCode == vbKeyU ? "underline" : nullptr;
    return key ? Button(QString::fromLatin1(key)) : nullptr;
}

bool frmStory::HandlesKey(int KeyCode, int Shift) const
{
    const bool ctrlAlone = Shift == kCtrlMask;
    const bool ctrlHeld = (Shift & kCtrlMask) != 0;
    return ((KeyCode == vbKeyS || KeyCode == vbKeyP || KeyCode == vbKeyF4) && ctrlAlone) ||
           (KeyCode == vbKeyReturn && ctrlHeld) || KeyCode == vbKeyF2 || FormatButtonOfKey(KeyCode, Shift);
}

void frmStory::Form_KeyDown(int &KeyCode, int Shift)
{
    const bool ctrlAlone = Shift == kCtrlMask;
    const bool ctrlHeld = (Shift & kCtrlMask) != 0;
    const int lastTab = tbsMain->count() - 1;
    if (QAction *format = FormatButtonOfKey(KeyCode, Shift)) {
        // In an editor Ctrl+B, Ctrl+I and Ctrl+U are the toolbar's buttons
        // (not the main window's Ctrl+I, which imports audio).
        KeyCode = 0;
        if (format->isEnabled())
            toolbarMain_ButtonClick(format);
    } else if (KeyCode == vbKeyS && ctrlAlone) {
        KeyCode = 0;
        SaveDetails();
    } else if (KeyCode == vbKeyP && ctrlAlone) {
        KeyCode = 0;
        if (frmMain *main = MainWindow())
            main->PrintStoryObjectHTML(mclsStory, true);
    } else if (KeyCode == vbKeyReturn && ctrlHeld) {
        if (SaveDetails()) {
            KeyCode = 0;
            Unload(vbFormCode);
        }
    } else if (KeyCode == vbKeyF4 && ctrlAlone) {
        // A refused close leaves the key to the control.
        if (Unload(vbFormCode))
            KeyCode = 0;
    } else if (KeyCode == vbKeyF2) {
        const int current = tbsMain->currentIndex();
        KeyCode = 0;
        if (ctrlHeld)
            tbsMain->setCurrentIndex(current <= 0 ? lastTab : current - 1);
        else
            tbsMain->setCurrentIndex(current >= lastTab ? 0 : current + 1);
    }
}

void frmStory::tbsMain_Click()
{
    const int tab = tbsMain->currentIndex();
    cmdInsertAudioTag->setVisible(tab == 0);
    if (tab == 2 && !bWebDetailsShown)
        DisplayWebDetails();
    if (tab == 3 && !bNotesShown)
        DisplayNotesDetails();
}

void frmStory::tbsMain_OLEDragOver(const QMimeData *Data, int &Effect)
{
    Effect = newscore::deNone;
    const std::optional<QString> text = newscore::dragTextOf(Data);
    if (!text)
        return;
    const newscore::DragTextReader reader(*text);
    const QString word = reader.tag();
    if (word.compare(newscore::kNewsItemDragTag, Qt::CaseInsensitive) == 0) {
        if (reader.number(QStringLiteral("ItemType")) == 42)
            tbsMain->setCurrentIndex(1);
    } else if (word.compare(newscore::kCartDragTag, Qt::CaseInsensitive) == 0) {
        tbsMain->setCurrentIndex(1);
    }
}

} // namespace desk
