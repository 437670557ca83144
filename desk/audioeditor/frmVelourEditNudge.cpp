// The timing panel's nudge and play buttons: a press moves a timing point a
// small step earlier or later, or plays from it, or (right button) selects
// the section it belongs to; a held button repeats through the window's
// repeat timer until any of them is released.
//
// A nudge only writes the point's typed field: the field's own change
// handling limits, stores and orders the point, so a nudged time obeys the
// same rules as a typed one and moves at the field's hundredths.
#include "frmVelourEdit.h"

#include "frmMain/AreaEvents.h"
#include "utility/TimeText.h"

#include "audiostore/HDItem.h"
#include "hoverbutton/uHoverButton.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <array>

namespace desk {

namespace {

constexpr float kNudgeStep = 0.03f;
constexpr int kFirstRepeatMs = 250;
// The bits of a press's Shift argument.
constexpr int kShiftHeld = 1;
constexpr int kCtrlHeld = 2;
constexpr int kAltHeld = 4;
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

bool isTimingPoint(int Index)
{
    return Index >= 2 && Index <= 7;
}

// Shift doubles the step, Ctrl halves it; Shift wins when both are held.
float nudgeStep(int Shift)
{
    if (Shift & kShiftHeld)
        return kNudgeStep * 2.0f;
    if (Shift & kCtrlHeld)
        return kNudgeStep / 2.0f;
    return kNudgeStep;
}

float pointOf(const audiostore::HDItem &item, int Index)
{
    switch (Index) {
    case 2:
        return item.IntroStart();
    case 3:
        return item.IntroMid();
    case 4:
        return item.IntroEnd();
    case 5:
        return item.HookStart();
    case 6:
        return item.HookEnd();
    default:
        return item.Extro();
    }
}

int shiftBits(Qt::KeyboardModifiers keys)
{
    return (keys & Qt::ShiftModifier ? kShiftHeld : 0) | (keys & Qt::ControlModifier ? kCtrlHeld : 0) |
           (keys & Qt::AltModifier ? kAltHeld : 0);
}

int buttonNumber(Qt::MouseButton button)
{
    return button == Qt::LeftButton ? kLeftButton : button == Qt::RightButton ? kRightButton : 0;
}

void armRepeat(frmVelourEdit &editor, int Index, int32_t Direction)
{
    editor.HighlightTimingButtons(Index);
    editor.SeekDirection = Direction;
    editor.tmrSeekRepeat->setInterval(kFirstRepeatMs);
    editor.tmrSeekRepeat->start();
}

// Direction -1 earlier, 1 later. A point already at 0 (earlier) or at the
// end (later) is left alone, and nothing is highlighted or repeated.
void nudge(frmVelourEdit &editor, int Index, int Button, int Shift, int32_t Direction)
{
    if (!editor.mclsAudioInformation || !isTimingPoint(Index))
        return;
    const auto &item = *editor.mclsAudioInformation;
    const float step = nudgeStep(Shift);
    const float point = pointOf(item, Index);
    float moved = 0;
    if (Direction < 0) {
        if (!(point > 0))
            return;
        moved = std::max(0.0f, point - step);
    } else {
        const float length = item.Length();
        if (!(point < length))
            return;
        moved = std::min(point + step, length);
    }
    editor.mtxtTiming[size_t(Index)]->setText(ql::formatSeconds(moved, ql::tsHundredths));
    editor.SeekPosition(pointOf(*editor.mclsAudioInformation, Index));
    if (Button == kLeftButton)
        armRepeat(editor, Index, Direction);
}

} // namespace

void frmVelourEdit::hovTimingNudgeLeft_MouseDown(int Index, int Button, int Shift, float, float)
{
    nudge(*this, Index, Button, Shift, -1);
}

void frmVelourEdit::hovTimingNudgeRight_MouseDown(int Index, int Button, int Shift, float, float)
{
    nudge(*this, Index, Button, Shift, 1);
}

void frmVelourEdit::hovTimingPlay_MouseDown(int Index, int Button, int, float, float)
{
    if (!mclsAudioInformation || !isTimingPoint(Index))
        return;
    SetPlayModeImage(2);
    const auto &item = *mclsAudioInformation;
    float from = pointOf(item, Index);
    if (Index == 7) {
        // An extro at the very end has little after it: play the last 15 s.
        from = float(double(item.Length()) - 0.1) > item.Extro() ? item.Extro() - 2.0f : item.Extro() - 15.0f;
    }
    SeekPosition(from);
    if (Button == kRightButton) {
        if (Index <= 4)
            SetSelection(item.IntroStart(), item.IntroEnd());
        else if (Index <= 6)
            SetSelection(item.HookStart(), item.HookEnd());
        else
            SetSelection(item.Extro(), item.Length());
    } else if (Button == kLeftButton) {
        armRepeat(*this, Index, 0);
        PlayAudio();
    }
}

// Any release ends the repeat; playback a play press started goes on.
void frmVelourEdit::hovTimingNudgeLeft_MouseUp(int, int, int, float, float)
{
    tmrSeekRepeat->stop();
}

void frmVelourEdit::hovTimingNudgeRight_MouseUp(int, int, int, float, float)
{
    tmrSeekRepeat->stop();
}

void frmVelourEdit::hovTimingPlay_MouseUp(int, int, int, float, float)
{
    tmrSeekRepeat->stop();
}

void frmVelourEdit::connectNudgeHandlers()
{
    using Handler = void (frmVelourEdit::*)(int, int, int, float, float);
    struct Row {
        std::array<controls::uHoverButton *, 8> &buttons;
        Handler press, release;
    };
    const Row rows[] = {
        {hovTimingNudgeLeft, &frmVelourEdit::hovTimingNudgeLeft_MouseDown, &frmVelourEdit::hovTimingNudgeLeft_MouseUp},
        {hovTimingNudgeRight, &frmVelourEdit::hovTimingNudgeRight_MouseDown,
         &frmVelourEdit::hovTimingNudgeRight_MouseUp},
        {hovTimingPlay, &frmVelourEdit::hovTimingPlay_MouseDown, &frmVelourEdit::hovTimingPlay_MouseUp},
    };
    for (const Row &row : rows) {
        for (int index = 2; index <= 7; ++index) {
            // Every mouse button counts, not only the left one a click takes;
            // the second press of a double click is a press as well.
            new EventHook(row.buttons[size_t(index)],
                          {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease},
                          [this, index, press = row.press, release = row.release](QEvent *event) {
                              const auto *mouse = static_cast<QMouseEvent *>(event);
                              const int button = buttonNumber(mouse->button());
                              const int shift = shiftBits(mouse->modifiers());
                              const auto x = float(mouse->position().x()), y = float(mouse->position().y());
                              (this->*(event->type() == QEvent::MouseButtonRelease ? release : press))(index, button,
                                                                                                       shift, x, y);
                          });
        }
    }
    for (int index = 2; index <= 7; ++index) {
        const QString section = index <= 4   ? QStringLiteral("Intro")
                                : index <= 6 ? QStringLiteral("Hook")
                                             : QStringLiteral("Extro");
        hovTimingPlay[size_t(index)]->setToolTip(QStringLiteral("Left click to Play, right click to Highlight ") +
                                                 section);
    }
    connectTimingCommandHandlers();
}

} // namespace desk
