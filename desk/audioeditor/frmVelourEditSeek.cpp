// The play position and the selection in seconds, the same in every display
// mode; go to start and end, fast forward and rewind with their repeat, and
// the selection panel.
#include "frmVelourEdit.h"

#include "VelourEditTiming.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/HDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "waveform/uWaveform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace desk {

namespace {

using Player = playout::uVelourPlayer4;
using Surface = controls::AudioEditor2;
using velourtiming::SecondsToMs;

// Gives the rest of the window one way to move and read the play position and selection in
// seconds. In the full editor, seconds are turned into milliseconds and then samples on the
// surface's cursor; otherwise the preview player is used directly, and only while it holds a file.
// Pressing fast forward or rewind makes one step at once and starts a timer. Each tick reads
// SelectedTiming and SeekDirection to decide what to repeat, until the button is released.
constexpr int kFirstRepeatMs = 250;
// Holding a button for one second gives the step at the press and eight ticks, at 250, 350 and so
// on up to 950 ms.
constexpr int kRepeatMs = 100;

bool holdsFile(const Player &player)
{
    return player.State() != Player::vsClosed;
}

} // namespace

// Moves by a signed number of seconds, keeping the target inside the audio. SeekForward and
// SeekBackward settle the sign.
void frmVelourEdit::seekBy(float SeekAmount)
{
    if (mlngEditorMode == emFullEditor) {
        const int32_t state = ctlEditor->State();
        // In any other state the surface is left alone.
        if (state != Surface::esStopped && state != Surface::esPlaying)
            return;
        auto &cursor = ctlEditor->Cursor();
        // Converts the size without its sign, so steps in both directions are equally long. At
        // 44100 samples a second, 0.25 s is 11025 samples; rewinding from sample 5000 aims at
        // -6025 and is held at 0.
        const int64_t step = cursor.MsToSamples(SecondsToMs(std::abs(SeekAmount)));
        const int64_t target = cursor.Position() + (SeekAmount < 0 ? -step : step);
        // While playing the cursor reads the play position: play stops
        // first, so it starts again from the new one.
        if (state == Surface::esPlaying)
            ctlEditor->Stop();
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        cursor.setPosition(std::clamp<int64_t>(target, 0, std::max<int64_t>(0, cursor.AudioLength())));
        // Uses the state read before the stop; asking the surface again here would find it no
        // longer playing.
        if (state == Surface::esPlaying) {
            ctlEditor->Play();
            UpdateButtons();
        }
        return;
    }
    if (holdsFile(*ctlVelourPlayer)) {
        // An end position of 0 counts as not set, and the file's length is the limit instead. With
        // a limit of 200, a step of 1 from 199.5 lands on 200.
        const float end = std::max(0.0f, ctlVelourPlayer->EndPosition() > 0 ? ctlVelourPlayer->EndPosition()
                                                                            : ctlVelourPlayer->Length());
        ctlVelourPlayer->Seek(std::clamp(ctlVelourPlayer->Position() + SeekAmount, 0.0f, end));
    }
}

void frmVelourEdit::SeekForward(float SeekAmount)
{
    // Zero and negative amounts do nothing, so this can never move backwards.
    if (SeekAmount > 0)
        seekBy(SeekAmount);
}

void frmVelourEdit::SeekBackward(float SeekAmount)
{
    if (SeekAmount > 0)
        seekBy(-SeekAmount);
}

// Goes to an absolute time, limited by the item's audio end rather than by the length of the
// loaded audio. Callers may pass a time before the start: hovPlayEnding_Click asks for -5 when the
// extro is at 10, and gets 0.
void frmVelourEdit::SeekPosition(float NewPosition)
{
    if (!mclsAudioInformation)
        return;
    NewPosition = std::clamp(NewPosition, 0.0f, std::max(0.0f, mclsAudioInformation->AudioEnd()));
    if (mlngEditorMode == emFullEditor) {
        const bool playing = ctlEditor->State() == Surface::esPlaying;
        auto &cursor = ctlEditor->Cursor();
        if (playing)
            ctlEditor->Stop();
        // A jump drops the selection, whereas the relative steps of seekBy keep it.
        cursor.setHasSelection(false);
        cursor.setPosition(cursor.MsToSamples(SecondsToMs(NewPosition)));
        if (playing) {
            ctlEditor->Play();
            UpdateButtons();
        }
    } else if (holdsFile(*ctlVelourPlayer)) {
        ctlVelourPlayer->Seek(NewPosition);
    }
}

float frmVelourEdit::CurrentPosition() const
{
    if (mlngEditorMode == emFullEditor) {
        const auto &cursor = ctlEditor->Cursor();
        // Dividing as a double keeps the fraction of a second.
        return float(double(cursor.SamplesToMs(cursor.Position())) / 1000.0);
    }
    return holdsFile(*ctlVelourPlayer) ? ctlVelourPlayer->Position() : 0.0f;
}

void frmVelourEdit::SetSelection(float StartPosition, float EndPosition)
{
    // A range that runs backwards is ignored and the old selection stays. Equal ends are accepted.
    if (EndPosition < StartPosition || !mclsAudioInformation)
        return;
    if (mlngEditorMode == emFullEditor) {
        auto &cursor = ctlEditor->Cursor();
        cursor.setHasSelection(true);
        cursor.setSelectionStart(cursor.MsToSamples(SecondsToMs(StartPosition)));
        cursor.setSelectionEnd(cursor.MsToSamples(SecondsToMs(EndPosition)));
    } else if (mlngEditorMode == emWaveformView) {
        float start = StartPosition;
        // The waveform wants a start and a length: 10 to 14 is passed as 10 and 4.
        ctlWaveForm->Select(start, EndPosition - StartPosition, true);
    }
}

// The answer 0 can mean no item, no waveform or a selection that begins at the start.
// AudioSelected tells whether there is a selection.
float frmVelourEdit::GetSelectionStart() const
{
    if (!mclsAudioInformation)
        return 0;
    if (mlngEditorMode == emFullEditor) {
        const auto &cursor = ctlEditor->Cursor();
        return float(double(cursor.SamplesToMs(cursor.SelectionStart())) / 1000.0);
    }
    if (mlngEditorMode == emWaveformView)
        return std::max(0.0f, ctlWaveForm->SelectionStart());
    return 0;
}

float frmVelourEdit::GetSelectionEnd() const
{
    if (!mclsAudioInformation)
        return 0;
    if (mlngEditorMode == emFullEditor) {
        const auto &cursor = ctlEditor->Cursor();
        return float(double(cursor.SamplesToMs(cursor.SelectionEnd())) / 1000.0);
    }
    if (mlngEditorMode == emWaveformView)
        return ctlWaveForm->SelectionStart() + ctlWaveForm->SelectionLength();
    return 0;
}

void frmVelourEdit::hovSeekStart_Click()
{
    if (mlngEditorMode == emFullEditor) {
        auto &cursor = ctlEditor->Cursor();
        cursor.setPosition(0);
        // The view moves along with the position, so that the start is on screen.
        cursor.setViewStart(0);
        FocusEditor();
    } else if (holdsFile(*ctlVelourPlayer)) {
        ctlVelourPlayer->Seek(0);
    }
}

void frmVelourEdit::hovSeekEnd_Click()
{
    if (mlngEditorMode != emFullEditor)
        return;
    auto &cursor = ctlEditor->Cursor();
    cursor.setPosition(cursor.AudioLength());
    cursor.setViewEnd(cursor.AudioLength());
    FocusEditor();
}

// The first step happens here, not in the timer, so a short click still moves. Direction should be
// 1 or -1, since 0 would step backwards here.
void frmVelourEdit::startSeekRepeat(int Shift, int32_t Direction)
{
    // Shift wins over Ctrl.
    const auto keys = Qt::KeyboardModifiers(Shift);
    // Gives 5 seconds with Shift, 0.25 with Ctrl and 1 with neither.
    const float step = keys & Qt::ShiftModifier ? 5.0f : keys & Qt::ControlModifier ? 0.25f : 1.0f;
    if (Direction > 0)
        SeekForward(step);
    else
        SeekBackward(step);
    HighlightTimingButtons(1);
    SeekDirection = Direction;
    // Set again at each press, because the ticks leave the interval at the shorter value.
    tmrSeekRepeat->setInterval(kFirstRepeatMs);
    tmrSeekRepeat->start();
}

void frmVelourEdit::hovFastForward_MouseDown(int, int Shift, float, float)
{
    startSeekRepeat(Shift, 1);
}

void frmVelourEdit::hovRewind_MouseDown(int, int Shift, float, float)
{
    startSeekRepeat(Shift, -1);
}

void frmVelourEdit::hovFastForward_MouseUp()
{
    tmrSeekRepeat->stop();
}

void frmVelourEdit::hovRewind_MouseUp()
{
    tmrSeekRepeat->stop();
}

void frmVelourEdit::tmrSeekRepeat_Timer()
{
    tmrSeekRepeat->setInterval(kRepeatMs);
    // Read afresh at each tick, so a change of the selected timing redirects the repeat. Values
    // outside 1 to 7 do nothing.
    const int32_t owner = SelectedTiming();
    if (owner == 1) {
        // The repeated step is always a second, whatever was held at the press.
        if (SeekDirection > 0)
            SeekForward(1);
        else if (SeekDirection < 0)
            SeekBackward(1);
    } else if (owner >= 2 && owner <= 7) {
        // A held nudge steps by the plain step; a held play button returns
        // to its point.
        if (SeekDirection > 0)
            hovTimingNudgeRight_MouseDown(owner, 0, 0, 0, 0);
        else if (SeekDirection < 0)
            hovTimingNudgeLeft_MouseDown(owner, 0, 0, 0, 0);
        else
            hovTimingPlay_MouseDown(owner, 0, 0, 0, 0);
    }
}

void frmVelourEdit::pnlSelection_Click()
{
    // Both values are required by the call but are not used afterwards.
    QString file;
    bool exported = false;
    ExportSectionToFile(file, exported);
}

// Meant to run once, after the controls exist: a second call would connect everything again and
// double each step.
void frmVelourEdit::connectSeekHandlers()
{
    // The pressed signal carries no modifiers, so they are read from the keyboard as the signal
    // arrives.
    const auto modifiers = [] { return int(QGuiApplication::keyboardModifiers()); };
    connect(hovSeekStart, &QAbstractButton::clicked, this, [this] { hovSeekStart_Click(); });
    connect(hovSeekEnd, &QAbstractButton::clicked, this, [this] { hovSeekEnd_Click(); });
    connect(hovFastForward, &QAbstractButton::pressed, this,
            [this, modifiers] { hovFastForward_MouseDown(int(Qt::LeftButton), modifiers(), 0, 0); });
    connect(hovRewind, &QAbstractButton::pressed, this,
            [this, modifiers] { hovRewind_MouseDown(int(Qt::LeftButton), modifiers(), 0, 0); });
    connect(hovFastForward, &QAbstractButton::released, this, [this] { hovFastForward_MouseUp(); });
    connect(hovRewind, &QAbstractButton::released, this, [this] { hovRewind_MouseUp(); });
    connect(tmrSeekRepeat, &QTimer::timeout, this, [this] { tmrSeekRepeat_Timer(); });
    // The panel and its labels are watched through the window's event filter, as they are not
    // buttons with a clicked signal.
    for (QWidget *part : {pnlSelection, static_cast<QWidget *>(lblSelectionDesc), static_cast<QWidget *>(lblSelectionLength)})
        part->installEventFilter(this);
}

} // namespace desk
