// What the window does when the editing surface reports: progress, changed
// audio, a moved cursor or play position, the end of play, levels, a dragged
// marker; the preview player's levels; and everything that follows the
// selection (WaveHighlightChanged).
#include "frmVelourEdit.h"

#include "VelourEditTiming.h"

#include "errors/ErrorReporting.h"

#include "audioeditor/AudioEditor2.h"
#include "ampbar/AudioAmpBar2.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "services/Clock.h"
#include "utility/TimeText.h"
#include "waveform/uWaveform.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace desk {

namespace {

using Player = playout::uVelourPlayer4;
using Surface = controls::AudioEditor2;

frmVelourEdit::Yielder &yielder()
{
    static frmVelourEdit::Yielder current;
    return current;
}

float samplesToSeconds(const controls::EditorCursor &cursor, int64_t samples)
{
    return float(double(cursor.SamplesToMs(samples)) / 1000.0);
}

// The surface's levels run from 0 to 90; the meters from 0 to 100.
int meterLevel(int level)
{
    return std::clamp(int(std::lround(float(level) / 90.0f * 100.0f)), 0, 100);
}

// The audio toolbar's buttons that work on a selection.
constexpr const char *kSelectionTools[] = {
    "cut",      "copy",       "exportsectiontowav", "exportsectiontohditem", "exportsectiontopad", "delete",
    "erase",    "timestretch", "pitchshift",        "deletesilence",         "reverse",            "fadein",
    "fadeout",  "amplify",    "normalise",          "compress"};

} // namespace

void frmVelourEdit::setYielder(Yielder yielder_)
{
    yielder() = std::move(yielder_);
}

void frmVelourEdit::ctlEditor_Progress(int16_t Percent)
{
    if (!pnlProgress->isVisible())
        ShowProgress(QString());
    prgProgress->setValue(Percent);
    // Yield at most every half second, so the window stays responsive
    // without yielding on every step.
    const qint64 now = services::tickMs();
    if (m_lastYield && now - *m_lastYield <= 500)
        return;
    m_lastYield = now;
    ++m_workWaits;
    const auto waited = qScopeGuard([this] { --m_workWaits; });
    if (yielder())
        yielder()();
    else
        QCoreApplication::processEvents();
}

void frmVelourEdit::ctlEditor_AudioChanged()
{
    HideProgress();
    // An effect or an opening that failed on the surface's worker changed
    // nothing; without a word the user would take it as done.
    if (ctlEditor->ChangeFailed())
        qlGeneral::ReportProblem(QStringLiteral("working on the audio"), ctlEditor->LastError(), false);
    if (mlngEditorMode != emFullEditor)
        return;
    // The file opened when the editor was set up has arrived: its markers
    // can be placed at their samples now.
    const bool placeMarkers = m_placeMarkersWhenOpened;
    m_placeMarkersWhenOpened = false;
    auto &item = *mclsAudioInformation;
    const float length = samplesToSeconds(ctlEditor->Cursor(), ctlEditor->Cursor().AudioLength());
    if (item.Length() != length) {
        if (item.Length() == 0) {
            // A cart that had no audio: every point starts afresh.
            item.setLength(length);
            item.setAudioEnd(length);
            item.setIntroStart(0);
            item.setIntroMid(0);
            item.setIntroEnd(0);
            item.setLoopStart(0);
            item.setLoopEnd(0);
            item.setHookStart(0);
            item.setHookEnd(0);
            item.setExtro(length);
        }
        DisplayTimes(false);
    }
    if (placeMarkers)
        UpdateEditorMarkers();
    ctlEditor_CursorChanged();
    UpdateButtons();
    UpdateZoomButtons();
}

void frmVelourEdit::ctlEditor_CursorChanged()
{
    if (ctlEditor->State() == Surface::esStopped)
        UpdatePositionPart(samplesToSeconds(ctlEditor->Cursor(), ctlEditor->Cursor().Position()), false);
    WaveHighlightChanged();
}

void frmVelourEdit::ctlEditor_PositionChanged()
{
    UpdatePositionPart(samplesToSeconds(ctlEditor->Cursor(), ctlEditor->Cursor().Position()), false);
}

void frmVelourEdit::ctlEditor_PlayStopped()
{
    UpdatePositionPart(samplesToSeconds(ctlEditor->Cursor(), ctlEditor->Cursor().Position()), true);
    showPlayPausePicture(QStringLiteral("play"));
    nctLeftVol->setValue(0);
    nctRightVol->setValue(0);
    UpdateButtons();
    ctlEditor_CursorChanged();
}

void frmVelourEdit::ctlEditor_Levels(int16_t Left, int16_t Right)
{
    const int32_t state = ctlEditor->State();
    if (state == Surface::esStopped)
        Left = Right = 0;
    nctLeftVol->setValue(meterLevel(Left));
    nctRightVol->setValue(meterLevel(Right));
    if (state == Surface::esRecording)
        UpdatePositionPart(samplesToSeconds(ctlEditor->Cursor(), ctlEditor->Cursor().Position()), false);
}

void frmVelourEdit::ctlVelourPlayer_Levels(int16_t Left, int16_t Right)
{
    const bool playing = ctlVelourPlayer->State() == Player::vsPlaying;
    nctLeftVol->setValue(playing ? Left : 0);
    nctRightVol->setValue(playing ? Right : 0);
}

void frmVelourEdit::ctlEditor_MarkerMoved(int32_t Index)
{
    if (bLoadingInfo || mlngEditorMode != emFullEditor)
        return;
    auto &markers = ctlEditor->Markers();
    const auto &cursor = ctlEditor->Cursor();
    if (!markers.Select(Index))
        return;
    const int64_t audioLength = std::max<int64_t>(0, cursor.AudioLength());
    const float position = samplesToSeconds(cursor, std::clamp<int64_t>(markers.Position(), 0, audioLength));
    const float length = samplesToSeconds(cursor, std::clamp<int64_t>(markers.Length(), 0, audioLength));
    std::vector<std::pair<QLineEdit *, float>> fields;
    switch (markers.Key().toInt()) {
    case 1:
        fields = {{mtxtTiming[2], position}, {mtxtTiming[4], position + length}};
        break;
    case 2:
        fields = {{mtxtTiming[3], position}};
        break;
    case 3:
        fields = {{mtxtTiming[7], position}};
        break;
    case 4:
        fields = {{mtxtTiming[5], position}, {mtxtTiming[6], position + length}};
        break;
    case 5:
        fields = {{mtxtLoopStart, position}, {mtxtLoopEnd, position + length}};
        break;
    default:
        break;
    }
    // A dragged point reaches the item as a typed one does, through its
    // field: held within the audio, the other points kept in order, the
    // markers then placed from what was stored.
    for (const auto &[field, value] : fields)
        field->setText(ql::formatSeconds(value, ql::tsHundredths));
    SetTextEdited();
}

void frmVelourEdit::ctlEditor_SelectView()
{
    auto &cursor = ctlEditor->Cursor();
    cursor.setHasSelection(true);
    cursor.setSelectionStart(cursor.ViewStart());
    cursor.setSelectionEnd(cursor.ViewEnd());
}

void frmVelourEdit::ctlEditor_MouseActivity()
{
    FocusEditor();
}

void frmVelourEdit::WaveHighlightChanged()
{
    bool selectionTools = false;
    const auto enableNormalise = [this](bool on) {
        AudioButton(QStringLiteral("rmsnormalise"))->setEnabled(on);
        PreviewButton(QStringLiteral("rmsnormalise"))->setEnabled(on);
    };
    const float itemLength = mclsAudioInformation ? mclsAudioInformation->Length() : 0;
    const auto followPlayer = [this] {
        if (ctlVelourPlayer->State() != Player::vsClosed) {
            SelectedStart = ctlVelourPlayer->Position();
            SelectedLength = 0;
        }
    };
    if (mlngEditorMode == emWaveformView) {
        if (!ctlWaveForm->PeakData()) {
            followPlayer();
        } else {
            // Less than a hundredth of a second counts as no selection.
            SelectedLength = ctlWaveForm->SelectionLength();
            if (SelectedLength < 0.01f)
                SelectedLength = 0;
            SelectedStart = ctlWaveForm->SelectionStart();
        }
        enableNormalise(itemLength > 0);
        hovWaveExportClip->setVisible(SelectedLength > 0);
        hoxWaveAddClipToPad->setVisible(SelectedLength > 0);
    } else if (mlngEditorMode == emFullEditor) {
        const auto &cursor = ctlEditor->Cursor();
        SelectedStart = samplesToSeconds(cursor, cursor.Position());
        if (ctlEditor->State() == Surface::esStopped) {
            selectionTools = AudioSelected();
            enableNormalise(cursor.AudioLength() > 0);
        }
        SelectedLength = selectionTools ? samplesToSeconds(cursor, cursor.SelectionEnd() - cursor.SelectionStart()) : 0;
    } else {
        followPlayer();
        enableNormalise(itemLength > 0);
    }
    lblSelectionLength->setText(ql::formatSeconds(SelectedLength, ql::tsHundredths));
    lblSelectionLength->repaint();
    // Shown without taking the focus: the surface's editing keys keep
    // working after a selection.
    pnlSelection->setVisible(SelectedLength > 0);
    UpdateZoomButtons();
    if (SelectedLength > 0) {
        // One button sets the loop from the selection.
        cmdSetLoopStart->resize(cmdSetLoopStart->width(),
                                cmdSetLoopEnd->y() + cmdSetLoopEnd->height() - cmdSetLoopStart->y());
        cmdSetLoopEnd->setVisible(false);
    } else {
        cmdSetLoopStart->resize(cmdSetLoopStart->width(), cmdSetLoopEnd->height());
        cmdSetLoopEnd->setVisible(true);
    }
    for (const char *key : kSelectionTools)
        AudioButton(QString::fromLatin1(key))->setEnabled(selectionTools);
    const bool pasteable = ctlEditor->State() == Surface::esStopped && mlngEditorMode == emFullEditor;
    AudioButton(QStringLiteral("paste"))->setEnabled(pasteable);
    AudioButton(QStringLiteral("silence"))->setEnabled(pasteable);
}

void frmVelourEdit::connectSurfaceHandlers()
{
    connect(ctlEditor, &Surface::Progress, this, [this](int percent) { ctlEditor_Progress(int16_t(percent)); });
    connect(ctlEditor, &Surface::AudioChanged, this, [this] { ctlEditor_AudioChanged(); });
    connect(ctlEditor, &Surface::CursorChanged, this, [this] { ctlEditor_CursorChanged(); });
    connect(ctlEditor, &Surface::PositionChanged, this, [this] { ctlEditor_PositionChanged(); });
    connect(ctlEditor, &Surface::PlayStopped, this, [this] { ctlEditor_PlayStopped(); });
    connect(ctlEditor, &Surface::Levels, this,
            [this](int left, int right) { ctlEditor_Levels(int16_t(left), int16_t(right)); });
    connect(ctlEditor, &Surface::MarkerMoved, this, [this](int index) { ctlEditor_MarkerMoved(index); });
    connect(ctlEditor, &Surface::SelectView, this, [this] { ctlEditor_SelectView(); });
    connect(ctlEditor, &Surface::MouseActivity, this, [this] { ctlEditor_MouseActivity(); });
    connect(ctlVelourPlayer, &Player::Levels, this,
            [this](int16_t left, int16_t right) { ctlVelourPlayer_Levels(left, right); });
}

} // namespace desk
