// The window's keys: it sees every key pressed in it before the focused
// control does, offers it to the keys every item window shares, then to its
// own table (transport, timing points, clipboard, saving and closing,
// stepping to the neighbouring carts); Esc stops or closes. The two
// navigation buttons load the previous or next cart of the audio wall into
// this same window.
#include "frmVelourEdit.h"

#include "dispatch/Desk4_FN.h"
#include "run/ProgramObjects.h"

#include "carts/AudioManipulation_FN.h"
#include "vb/VirtualKeys.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DuzoRazAudio.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Interaction.h"
#include "waveform/uWaveform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>

namespace desk {

namespace {

constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

constexpr int vkTab = 0x09;
constexpr int vkReturn = 0x0D;
constexpr int vkEscape = 0x1B;
constexpr int vkSpace = 0x20;
constexpr int vkLeft = 0x25;
constexpr int vkRight = 0x27;
constexpr int vkInsert = 0x2D;
constexpr int vkDelete = 0x2E;
constexpr int vkComma = 0xBC;
constexpr int vkPeriod = 0xBE;

// Sees the keys of the whole application and passes those meant for the
// window's own controls to it, before any of them has the key.
class KeyPreview : public QObject {
public:
    explicit KeyPreview(frmVelourEdit &window)
        : QObject(&window)
        , m_window(window)
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return false;
        return m_window.PreviewKey(watched, event);
    }

private:
    frmVelourEdit &m_window;
};

// With Shift the comma and period keys arrive as "<" and ">": the key
// counts, not its character.
int keyCodeOf(const QKeyEvent &key)
{
    int qtKey = key.key();
    if (key.modifiers() & Qt::ShiftModifier) {
        if (qtKey == Qt::Key_Less)
            qtKey = Qt::Key_Comma;
        else if (qtKey == Qt::Key_Greater)
            qtKey = Qt::Key_Period;
    }
    return ql::qtKeyToVirtualKey(qtKey, key.modifiers());
}

bool within(const QWidget *focus, const QWidget *control)
{
    return focus && control && (focus == control || control->isAncestorOf(focus));
}

// The window's text and rich-text boxes, a control inside one included.
bool isTextBox(const QWidget *focus, const QWidget *window)
{
    for (const QWidget *w = focus; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
            qobject_cast<const QTextEdit *>(w))
            return true;
    return false;
}

} // namespace

void frmVelourEdit::installKeyPreview()
{
    if (!m_keyPreview)
        m_keyPreview = new KeyPreview(*this);
    // Installed again, it comes before filters installed since (the client
    // area's own window-switching keys among them).
    qApp->installEventFilter(m_keyPreview);
}

QWidget *frmVelourEdit::ActiveControl() const
{
    if (m_keyTarget)
        return m_keyTarget;
    QWidget *focus = QApplication::focusWidget();
    return within(focus, this) ? focus : nullptr;
}

bool frmVelourEdit::PreviewKey(QObject *Receiver, QEvent *Event)
{
    auto *widget = qobject_cast<QWidget *>(Receiver);
    if (!within(widget, this) || !isVisible())
        return false;
    auto *key = static_cast<QKeyEvent *>(Event);
    int keyCode = keyCodeOf(*key);
    if (keyCode == 0)
        return false;
    const int shift = ql::vbShiftState(key->modifiers());
    m_keyTarget = widget;
    bool used = false;
    if (Event->type() == QEvent::ShortcutOverride) {
        // The main window's shortcuts leave the window the keys it acts on.
        used = HandlesKey(keyCode, shift);
        if (used)
            Event->accept();
    } else if (!(Event == m_lastKeyEvent && m_lastKeyReceiver && widget != m_lastKeyReceiver &&
                 widget->isAncestorOf(m_lastKeyReceiver))) {
        m_lastKeyEvent = Event;
        m_lastKeyReceiver = widget;
        Form_KeyDown(keyCode, shift);
        used = keyCode == 0;
        if (!used && keyCode == vkEscape && !pnlAudioEditorRunning->isVisibleTo(this)) {
            int ascii = vkEscape;
            Form_KeyPress(ascii);
            used = ascii == 0;
        }
    }
    m_keyTarget = nullptr;
    return used;
}

void frmVelourEdit::Form_KeyDown(int &KeyCode, int Shift)
{
    KeyCode = Desk4_FN::ProcessGlobalKey(int16_t(KeyCode), int16_t(Shift), QString(), false, false);
    if (KeyCode == 0 || pnlAudioEditorRunning->isVisibleTo(this))
        return;
    RunKeyRow(KeyCode, Shift, true);
}

bool frmVelourEdit::HandlesKey(int KeyCode, int Shift)
{
    if (pnlAudioEditorRunning->isVisibleTo(this))
        return false;
    return RunKeyRow(KeyCode, Shift, false);
}

bool frmVelourEdit::RunKeyRow(int &KeyCode, int Shift, bool Act)
{
    QWidget *focus = ActiveControl();
    const bool onEditor = within(focus, ctlEditor);
    const bool ctrl = Shift == kCtrl;
    const bool ctrlBit = (Shift & kCtrl) != 0;
    // The first row whose key and modifiers match decides: when its
    // condition holds it acts (and, consumed, the key goes no further);
    // otherwise the key goes on to the focused control.
    const auto row = [&](bool holds, const std::function<void()> &action, bool consumed) {
        if (holds && Act) {
            action();
            if (consumed)
                KeyCode = 0;
        }
        return holds;
    };
    // A timing point's play key: highlighted, then played from as a click
    // of its play button (pressed and let go, so no repeat goes on).
    const auto playFrom = [this](int point) {
        hovTimingPlay_MouseDown(point, 1, 0, 0, 0);
        hovTimingPlay_MouseUp(point, 1, 0, 0, 0);
    };
    const auto timingKey = [&](int point) {
        return row(
            true,
            [&, point] {
                HighlightTimingButtons(point);
                playFrom(point);
            },
            true);
    };
    const int highlighted = mlngHighlightedTiming;
    const bool onTimingPoint = highlighted >= 2 && highlighted <= 7;
    // The seek keys outside the Ctrl row: 5 s with Shift alone, 0.25 s with
    // Alt alone, else 1 s.
    const float seekStep = Shift == kShift ? 5.0f : Shift == kAlt ? 0.25f : 1.0f;

    switch (KeyCode) {
    case 'C':
    case 'X':
    case 'V':
        if (Shift != 0) {
            const QString command = KeyCode == 'C'   ? QStringLiteral("copy")
                                    : KeyCode == 'X' ? QStringLiteral("cut")
                                                     : QStringLiteral("paste");
            return row(
                onEditor, [&] { ProcessAudioButton(command); }, true);
        }
        break;
    case 'Z':
        if (ctrlBit)
            return row(
                onEditor, [&] { ProcessAudioButton(QStringLiteral("undo")); }, true);
        break;
    case vkTab:
        if (ctrlBit) {
            const int step = (Shift & kShift) ? -1 : 1;
            return row(
                tbsDetails->isVisibleTo(this),
                [&] {
                    const int count = tbsDetails->count();
                    if (count > 0)
                        tbsDetails->setCurrentIndex((tbsDetails->currentIndex() + step + count) % count);
                },
                false);
        }
        break;
    case 'S':
        if (ctrl)
            return timingKey(2);
        break;
    case 'M':
        if (ctrl)
            return mbExtendedTimings ? timingKey(3) : false;
        break;
    case 'E':
        if (ctrl)
            return timingKey(4);
        break;
    case 'H':
        if (ctrl)
            return timingKey(5);
        break;
    case 'J':
        if (ctrl)
            return row(
                true, [&] { hovPlayHook_Click(); }, true);
        break;
    case 'I':
        if (ctrl)
            return row(
                true, [&] { hovPlayIntro_Click(); }, true);
        break;
    case 'K':
        if (ctrl)
            return timingKey(6);
        break;
    case 'O':
        if (ctrl)
            return timingKey(7);
        break;
    case 'P':
        if (ctrl)
            return row(
                true,
                [&] {
                    if (highlighted == 1)
                        PlayAudio();
                    else if (onTimingPoint)
                        playFrom(highlighted);
                },
                true);
        break;
    case vkSpace:
        return row(
            onEditor || within(focus, ctlWaveForm), [&] { TogglePlayStop(); }, true);
    case vkComma:
    case vkPeriod: {
        const bool back = KeyCode == vkComma;
        if (ctrl)
            return row(
                true,
                [&] {
                    if (highlighted == 1)
                        back ? SeekBackward(1) : SeekForward(1);
                    else if (onTimingPoint)
                        back ? hovTimingNudgeLeft_MouseDown(highlighted, 0, 0, 0, 0)
                             : hovTimingNudgeRight_MouseDown(highlighted, 0, 0, 0, 0);
                },
                true);
        return row(
            !isTextBox(focus, this), [&] { back ? SeekBackward(seekStep) : SeekForward(seekStep); }, false);
    }
    case vkInsert:
        if (Shift == 0)
            return row(
                !IsCartInUse(), [&] { EditWithExternalEditor(); }, false);
        break;
    case vkLeft:
        if (ctrl)
            return row(
                true, [&] { hovNavPrevious_Click(); }, true);
        break;
    case vkRight:
        if (ctrl)
            return row(
                true, [&] { hovNavNext_Click(); }, true);
        break;
    case vkReturn:
        if (ctrl)
            return row(
                !IsCartInUse() || mbStandaloneMode,
                [&] {
                    if (SaveItem() && !CancelHide(vbFormCode))
                        HideMe(0, false);
                },
                true);
        break;
    case vkDelete:
        return row(
            onEditor,
            [&] {
                AudioDeleteSelection();
                FocusEditor();
            },
            true);
    default:
        break;
    }
    return false;
}

void frmVelourEdit::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != vkEscape)
        return;
    KeyAscii = 0;
    if (ctlEditor->State() == controls::AudioEditor2::esPlaying)
        hovStop_Click();
    else if (!IsCartInUse() && !CancelHide(vbFormCode))
        HideMe(0, false);
}

void frmVelourEdit::hovNavNext_Click()
{
    NavigateCart(true);
}

void frmVelourEdit::hovNavPrevious_Click()
{
    NavigateCart(false);
}

void frmVelourEdit::NavigateCart(bool Next)
{
    // The cart shown is closed as a close would: refusals, the save prompt.
    if (CancelHide(-1) || mbStandaloneMode)
        return;
    const auto &store = programObjects().DuzoRazAudio;
    if (!store)
        return;
    const QString cart = Next ? store->NextCart(EditHDRef) : store->PreviousCart(EditHDRef);
    if (cart.isEmpty()) {
        services::msgBox(Next ? QStringLiteral("There are no further Carts to edit!")
                              : QStringLiteral("There are no earlier Carts to edit!"),
                         services::vbExclamation);
        return;
    }
    if (!AudioManipulation_FN::CanEditCart(cart, true))
        return;
    ReleaseItemFiles();
    OpenHDItem(cart, mlngEditorMode, true);
}

} // namespace desk
