// The timing points' set buttons and typed fields. A set button only writes
// a time from the editor into its field; the field's change handling is the
// one place a time from the panel reaches the item: it limits the time,
// stores it, shows back what was stored and keeps the other points in order.
#include "frmVelourEdit.h"

#include "VelourEditTiming.h"

#include "utility/TimeText.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/HDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace desk {

namespace {

using Surface = controls::AudioEditor2;
using Player = playout::uVelourPlayer4;
using velourtiming::ClampTiming;

// The shortest loop start; a loop end lies at least a second after it.
constexpr double kShortestLoopStart = 4.5;
constexpr double kShortestLoopEnd = kShortestLoopStart + 1.0;
// A loop end always lies this far after its start.
constexpr double kLoopGap = 0.02;
// A loop point is auditioned from this long before it.
constexpr double kAuditionLead = 20.0;

enum Point { IntroStart, IntroMid, IntroEnd, HookStart, HookEnd, Extro, LoopStart, LoopEnd };

QLineEdit *fieldOf(const frmVelourEdit &w, Point point)
{
    switch (point) {
    case IntroStart:
        return w.mtxtTiming[2];
    case IntroMid:
        return w.mtxtTiming[3];
    case IntroEnd:
        return w.mtxtTiming[4];
    case HookStart:
        return w.mtxtTiming[5];
    case HookEnd:
        return w.mtxtTiming[6];
    case Extro:
        return w.mtxtTiming[7];
    case LoopStart:
        return w.mtxtLoopStart;
    case LoopEnd:
        return w.mtxtLoopEnd;
    }
    return nullptr;
}

float pointOf(const audiostore::HDItem &item, Point point)
{
    switch (point) {
    case IntroStart:
        return item.IntroStart();
    case IntroMid:
        return item.IntroMid();
    case IntroEnd:
        return item.IntroEnd();
    case HookStart:
        return item.HookStart();
    case HookEnd:
        return item.HookEnd();
    case Extro:
        return item.Extro();
    case LoopStart:
        return item.LoopStart();
    case LoopEnd:
        return item.LoopEnd();
    }
    return 0;
}

void setPoint(audiostore::HDItem &item, Point point, double seconds)
{
    const auto value = float(seconds);
    switch (point) {
    case IntroStart:
        item.setIntroStart(value);
        break;
    case IntroMid:
        item.setIntroMid(value);
        break;
    case IntroEnd:
        item.setIntroEnd(value);
        break;
    case HookStart:
        item.setHookStart(value);
        break;
    case HookEnd:
        item.setHookEnd(value);
        break;
    case Extro:
        item.setExtro(value);
        break;
    case LoopStart:
        item.setLoopStart(value);
        break;
    case LoopEnd:
        item.setLoopEnd(value);
        break;
    }
}

QString timeText(double seconds)
{
    return ql::formatSeconds(seconds, ql::tsHundredths);
}

// When `later` lies after `earlier` (strictly), `target` takes the text
// `source` shows.
struct OrderRule {
    Point later, earlier, target, source;
};

// The rules a change of `changed` applies, in their order: the changed point
// wins, the others move to it.
std::vector<OrderRule> orderRules(Point changed)
{
    switch (changed) {
    case IntroStart:
        return {{IntroStart, IntroEnd, IntroEnd, IntroStart}, {IntroEnd, Extro, Extro, IntroEnd}};
    case IntroMid:
        return {{IntroMid, IntroEnd, IntroEnd, IntroMid}, {IntroEnd, Extro, Extro, IntroEnd}};
    case IntroEnd:
        return {{IntroStart, IntroEnd, IntroStart, IntroEnd},
                {IntroMid, IntroEnd, IntroMid, IntroEnd},
                {IntroEnd, Extro, Extro, IntroEnd}};
    case HookStart:
        return {{HookStart, HookEnd, HookEnd, HookStart}};
    case HookEnd:
        return {{HookStart, HookEnd, HookStart, HookEnd}};
    case Extro:
        return {{IntroEnd, Extro, IntroEnd, Extro},
                {IntroStart, IntroEnd, IntroStart, IntroEnd},
                {IntroMid, IntroEnd, IntroMid, IntroEnd}};
    case LoopStart:
        // Storing a loop start already keeps the loop end after it.
        return {};
    case LoopEnd:
        return {{LoopStart, LoopEnd, LoopStart, LoopEnd}};
    }
    return {};
}

// Stores a typed time as the point, held within the point's range. Every
// step goes through the item, so each works on the single-precision value
// the one before stored.
void storeTime(frmVelourEdit &w, Point point, double time)
{
    auto &item = *w.mclsAudioInformation;
    const bool looping = w.chkLoop->isChecked();
    switch (point) {
    case LoopStart:
        if (!looping) {
            item.setLoopStart(0);
            break;
        }
        item.setLoopStart(float(time));
        // Within the audio as the window measured it: the store's own record
        // of the file's length is not kept up to date here (a new cart has
        // none), and the window keeps Length current through every edit.
        item.setLoopStart(float(ClampTiming(item.LoopStart(), kShortestLoopStart, item.Length())));
        item.setLoopEnd(float(std::max(double(item.LoopEnd()), double(item.LoopStart()) + kLoopGap)));
        break;
    case LoopEnd:
        if (!looping) {
            item.setLoopEnd(0);
            break;
        }
        item.setLoopEnd(float(time));
        item.setLoopEnd(float(std::max(double(item.LoopStart()) + kLoopGap, double(item.LoopEnd()))));
        item.setLoopEnd(float(ClampTiming(item.LoopEnd(), kShortestLoopEnd, item.Length())));
        break;
    default:
        setPoint(item, point, ClampTiming(time, 0, item.Length()));
        break;
    }
}

// The field shows the point as stored; its own change handling ignores the
// write. A field already showing it is left alone, so typing over a
// complete time goes on where the cursor is.
void showStored(frmVelourEdit &w, Point point)
{
    QLineEdit *field = fieldOf(w, point);
    const QString text = timeText(pointOf(*w.mclsAudioInformation, point));
    if (field->displayText() == text)
        return;
    w.bLoadingInfo = true;
    field->setText(text);
    w.bLoadingInfo = false;
}

void timingFieldChanged(frmVelourEdit &w, Point point)
{
    if (w.bLoadingInfo || !w.mclsAudioInformation)
        return;
    // Every change marks the window edited, complete or not.
    w.SetTextEdited();
    const QString text = fieldOf(w, point)->displayText();
    if (text.contains(QLatin1Char('_')))
        return;
    storeTime(w, point, ql::timeTextToSeconds(text, ql::ttfMaskedHundredths));
    showStored(w, point);
    // A loop start may have raised the loop end: the panel shows what is stored.
    if (point == LoopStart && w.chkLoop->isChecked())
        showStored(w, LoopEnd);
    if (w.bInhibitTimingOrder)
        return;
    // The fields this moves store their new times without ordering again.
    w.bInhibitTimingOrder = true;
    for (const OrderRule &rule : orderRules(point)) {
        const auto &item = *w.mclsAudioInformation;
        if (pointOf(item, rule.later) > pointOf(item, rule.earlier))
            fieldOf(w, rule.target)->setText(fieldOf(w, rule.source)->displayText());
    }
    w.bInhibitTimingOrder = false;
    w.UpdateEditorMarkers();
}

// What a set button reads from the editor, in seconds.
struct EditorTimes {
    double selectionStart = 0;
    double selectionEnd = 0;
    double position = 0;
    bool stopped = false;
};

EditorTimes editorTimes(const frmVelourEdit &w)
{
    EditorTimes times;
    if (w.EditorMode() == emFullEditor) {
        const auto &cursor = w.ctlEditor->Cursor();
        const auto seconds = [&](int64_t frames) { return double(cursor.PositionToMs(frames)) / 1000.0; };
        times.position = seconds(cursor.CursorPosition());
        // A dropped selection keeps its old bounds in the cursor: without an
        // active one the selection is the cursor itself.
        if (cursor.SelectionActive()) {
            times.selectionStart = seconds(cursor.SelectionStart());
            times.selectionEnd = seconds(cursor.SelectionEnd());
        } else {
            times.selectionStart = times.selectionEnd = times.position;
        }
        times.stopped = w.ctlEditor->State() == Surface::esStopped;
        return times;
    }
    // The preview player and the waveform view: nothing without audio.
    const int32_t state = w.ctlVelourPlayer->State();
    times.stopped = state != Player::vsPlaying && state != Player::vsClosed;
    if (state == Player::vsClosed)
        return times;
    times.position = std::max(0.0, double(w.ctlVelourPlayer->Position()));
    if (w.EditorMode() == emWaveformView) {
        const auto *wave = w.ctlWaveForm;
        times.selectionStart = std::max(0.0, double(wave->SelectionStart()));
        times.selectionEnd = w.AudioSelected()
                                 ? std::max(0.0, double(wave->SelectionStart()) + double(wave->SelectionLength()))
                                 : times.selectionStart;
    } else {
        times.selectionStart = times.selectionEnd = times.position;
    }
    return times;
}

void writeTime(QLineEdit *field, double seconds)
{
    field->setText(timeText(seconds));
}

// A start and an end field from the selection, the markers moved once after
// both are stored; without a selection the start takes the position.
void setSection(frmVelourEdit &w, Point start, Point end)
{
    const EditorTimes times = editorTimes(w);
    if (times.selectionStart == times.selectionEnd) {
        writeTime(fieldOf(w, start), times.position);
        return;
    }
    w.bUpdatingTimes = true;
    writeTime(fieldOf(w, start), times.selectionStart);
    writeTime(fieldOf(w, end), times.selectionEnd);
    w.bUpdatingTimes = false;
    w.UpdateEditorMarkers();
}

void setPosition(frmVelourEdit &w, Point point)
{
    writeTime(fieldOf(w, point), editorTimes(w).position);
}

// Plays up to the stored loop point; nothing is stored.
void auditionLoopPoint(frmVelourEdit &w, Point point)
{
    const double from = std::max(0.0, double(pointOf(*w.mclsAudioInformation, point)) - kAuditionLead);
    if (w.EditorMode() == emFullEditor) {
        auto &cursor = w.ctlEditor->Cursor();
        cursor.setSelectionActive(false);
        cursor.setCursorPosition(cursor.MsToPosition(velourtiming::SecondsToMs(from)));
    } else {
        w.ctlVelourPlayer->SetPosition(float(from));
    }
    w.PlayAudio();
}

// A space typed on a set button goes to the button's key handler first.
class SetButtonKeys : public QObject {
public:
    explicit SetButtonKeys(frmVelourEdit &window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        for (int32_t index = 2; index <= 7; ++index) {
            if (watched != m_window.hovSet[size_t(index)])
                continue;
            const QString text = static_cast<QKeyEvent *>(event)->text();
            const int typed = text.isEmpty() ? 0 : text.at(0).unicode();
            int key = typed;
            m_window.hovSet_KeyPress(index, key);
            return key != typed;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmVelourEdit &m_window;
};

} // namespace

void frmVelourEdit::hovSetIntroStart_Click()
{
    setSection(*this, IntroStart, IntroEnd);
}

void frmVelourEdit::hovSetIntroMid_Click()
{
    setPosition(*this, IntroMid);
}

void frmVelourEdit::hovSetIntroEnd_Click()
{
    setPosition(*this, IntroEnd);
}

void frmVelourEdit::hovSetHookStart_Click()
{
    setSection(*this, HookStart, HookEnd);
}

void frmVelourEdit::hovSetHookEnd_Click()
{
    setPosition(*this, HookEnd);
}

void frmVelourEdit::hovSetExtro_Click()
{
    setPosition(*this, Extro);
}

void frmVelourEdit::hovSet_KeyPress(int32_t Index, int &KeyAscii)
{
    static const std::array<void (frmVelourEdit::*)(), 6> clicks = {
        &frmVelourEdit::hovSetIntroStart_Click, &frmVelourEdit::hovSetIntroMid_Click,
        &frmVelourEdit::hovSetIntroEnd_Click,   &frmVelourEdit::hovSetHookStart_Click,
        &frmVelourEdit::hovSetHookEnd_Click,    &frmVelourEdit::hovSetExtro_Click};
    if (KeyAscii != ' ' || Index < 2 || Index > 7)
        return;
    KeyAscii = 0;
    (this->*clicks[size_t(Index - 2)])();
}

void frmVelourEdit::cmdSetLoopStart_Click()
{
    const EditorTimes times = editorTimes(*this);
    if (times.stopped && times.selectionStart == 0 && times.selectionEnd == 0) {
        auditionLoopPoint(*this, LoopStart);
        return;
    }
    setSection(*this, LoopStart, LoopEnd);
}

void frmVelourEdit::cmdSetLoopEnd_Click()
{
    const EditorTimes times = editorTimes(*this);
    if (times.stopped && times.selectionStart == 0) {
        auditionLoopPoint(*this, LoopEnd);
        return;
    }
    writeTime(mtxtLoopEnd, times.position);
}

void frmVelourEdit::mtxtIntroStart_Change()
{
    timingFieldChanged(*this, IntroStart);
}

void frmVelourEdit::mtxtIntroMid_Change()
{
    timingFieldChanged(*this, IntroMid);
}

void frmVelourEdit::mtxtIntroEnd_Change()
{
    timingFieldChanged(*this, IntroEnd);
}

void frmVelourEdit::mtxtHookStart_Change()
{
    timingFieldChanged(*this, HookStart);
}

void frmVelourEdit::mtxtHookEnd_Change()
{
    timingFieldChanged(*this, HookEnd);
}

void frmVelourEdit::mtxtExtro_Change()
{
    timingFieldChanged(*this, Extro);
}

void frmVelourEdit::mtxtLoopStart_Change()
{
    timingFieldChanged(*this, LoopStart);
}

void frmVelourEdit::mtxtLoopEnd_Change()
{
    timingFieldChanged(*this, LoopEnd);
}

void frmVelourEdit::connectTimingFieldHandlers()
{
    const std::pair<QLineEdit *, void (frmVelourEdit::*)()> changes[] = {
        {mtxtTiming[2], &frmVelourEdit::mtxtIntroStart_Change}, {mtxtTiming[3], &frmVelourEdit::mtxtIntroMid_Change},
        {mtxtTiming[4], &frmVelourEdit::mtxtIntroEnd_Change},   {mtxtTiming[5], &frmVelourEdit::mtxtHookStart_Change},
        {mtxtTiming[6], &frmVelourEdit::mtxtHookEnd_Change},    {mtxtTiming[7], &frmVelourEdit::mtxtExtro_Change},
        {mtxtLoopStart, &frmVelourEdit::mtxtLoopStart_Change},  {mtxtLoopEnd, &frmVelourEdit::mtxtLoopEnd_Change}};
    for (const auto &[field, change] : changes)
        connect(field, &QLineEdit::textChanged, this, [this, change = change] { (this->*change)(); });
    const std::pair<QAbstractButton *, void (frmVelourEdit::*)()> clicks[] = {
        {hovSetIntroStart, &frmVelourEdit::hovSetIntroStart_Click},
        {hovSetIntroMid, &frmVelourEdit::hovSetIntroMid_Click},
        {hovSetIntroEnd, &frmVelourEdit::hovSetIntroEnd_Click},
        {hovSetHookStart, &frmVelourEdit::hovSetHookStart_Click},
        {hovSetHookEnd, &frmVelourEdit::hovSetHookEnd_Click},
        {hovSetExtro, &frmVelourEdit::hovSetExtro_Click},
        {cmdSetLoopStart, &frmVelourEdit::cmdSetLoopStart_Click},
        {cmdSetLoopEnd, &frmVelourEdit::cmdSetLoopEnd_Click}};
    for (const auto &[button, click] : clicks)
        connect(button, &QAbstractButton::clicked, this, [this, click = click] { (this->*click)(); });
    auto *keys = new SetButtonKeys(*this);
    for (size_t index = 2; index <= 7; ++index)
        hovSet[index]->installEventFilter(keys);
}

} // namespace desk
