// Loading the cart's audio into the editing surface, the zoom commands of the
// two modes that draw a waveform, the waveform view's events and the
// waveform's re-scan.
#include "frmVelourEdit.h"

#include "run/ProgramObjects.h"

#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "newscore/admin/AudioFormatChoosing.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/RunAudioSettings.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace desk {

namespace {

// Opens the item's audio in the full editor and drives the waveform in the two modes that draw
// one. SetupEditor switches the mode, loads the file or starts new audio, then rebuilds the
// markers. The zoom commands go to the waveform view or to the surface according to
// mlngEditorMode, and UpdateZoomButtons enables what makes sense for the current view. The
// waveform's own events move the preview player. The format chooser is a shared static, so setting
// it affects every window.
frmVelourEdit::FormatChooser &formatChooser()
{
    // The program's one format chooser, every file type and option offered.
    static frmVelourEdit::FormatChooser chooser = newscore::admin::ChooseAudioFormat;
    return chooser;
}

// Indents the trace, so each way out of the routine needs one traceEnd or all later lines stay
// indented.
void traceStart(const QString &routine)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:") + routine, qlGeneral::kTraceEntryLevel,
                          qlGeneral::tiIndent);
}

void traceEnd(const QString &line)
{
    qlGeneral::WriteTrace(line, qlGeneral::kTraceEntryLevel, qlGeneral::tiOutdent);
}

// Halves go to the even whole number.
int64_t wholeOf(double value)
{
    return int64_t(std::nearbyint(value));
}

} // namespace

void frmVelourEdit::setFormatChooser(FormatChooser chooser)
{
    // An empty argument restores the standard chooser, so the stored function can be called
    // without a test.
    formatChooser() = chooser ? std::move(chooser) : FormatChooser(newscore::admin::ChooseAudioFormat);
}

bool frmVelourEdit::ChooseFormat(QWidget *owner, audiofile::AudioFormat &format)
{
    return formatChooser()(owner, format);
}

// Returns false when there is no item or the file cannot be opened. A true result does not mean
// the audio has arrived: for an existing file, loading may still be going on. Bit 2 of Flags
// suppresses the format question.
bool frmVelourEdit::SetupEditor(int32_t Flags)
{
    traceStart(QStringLiteral("SetupEditor"));
    if (!mclsAudioInformation) {
        traceEnd(QStringLiteral("Exit frmVelourEdit:SetupEditor - No AudioInformation Object"));
        return false;
    }
    // The preview player lets go of its file before the surface opens the item's audio.
    if (ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed)
        ctlVelourPlayer->CloseFile();
    services::BusyPointer busy;
    qlGeneral::WriteTrace(QStringLiteral("Setting Display Scale"));
    SetDisplayScaleMode(2);
    // Remembered before the switch, so that a failed open can put the old mode back.
    const int32_t previousMode = mlngEditorMode;
    setEditorMode(emFullEditor);

    const QString file = mclsAudioInformation->FileName();
    // A length of 0 or less means there is nothing to load, and new audio is started instead.
    if (ql::fileSystemUtility().FileLength(file) > 0) {
        ShowProgress(QStringLiteral("Loading..."));
        if (const int32_t rc = ctlEditor->OpenFile(file)) {
            qlGeneral::ErrorMessage(QStringLiteral("opening the Audiofile to edit"), rc, false);
            HideProgress();
            // The window stays as it was, its controls with it.
            setEditorMode(previousMode);
            traceEnd(QStringLiteral("Exit frmVelourEdit:SetupEditor - Failed to open Audiofile"));
            return false;
        }
        // The progress panel stays until the surface has the audio.
        m_placeMarkersWhenOpened = true;
    } else {
        audiofile::AudioFormat format;
        const auto &settings = programObjects().AudioSettings;
        if (settings)
            format.setFormatKey(settings->DefaultAudioFormat()->FormatKey());
        const auto store = settings ? settings->StoreSettings() : nullptr;
        // Asked only when the store takes any format: with Flags 0 the question appears, with 2 or
        // 3 it does not. The chooser's answer is not tested, so new audio is made from whatever
        // the format then holds.
        if (store && store->AnyFormat() && !(Flags & 2))
            formatChooser()(this, format);
        ctlEditor->NewAudio(format.SampleRate(), format.Channels());
    }

    auto &markers = ctlEditor->Markers();
    // Counts down because removing a marker renumbers those after it. With three markers it
    // removes 3, 2 and 1; counting up would skip some.
    for (int32_t i = markers.Count(); i >= 1; --i) {
        markers.Select(i);
        markers.RemoveCurrent();
    }
    // The markers are created at 0 and placed by UpdateEditorMarkers below. Each keeps its own key
    // even when others are left out: without the intro mid, the extro is still "3".
    if (mbAllowEditInformation) {
        markers.Add(0, 0, QStringLiteral("Intro"), QStringLiteral("1"));
        if (mbExtendedTimings)
            markers.Add(0, 0, QStringLiteral("IntroMid"), QStringLiteral("2"));
        markers.Add(0, 0, QStringLiteral("Extro"), QStringLiteral("3"));
        if (mclsAudioInformation->HookEnd() > 0)
            markers.Add(0, 0, QStringLiteral("Hook"), QStringLiteral("4"));
        if (chkLoop->isChecked())
            markers.Add(0, 0, QStringLiteral("Loop"), QStringLiteral("5"));
    }
    bUpdatingTimes = false;
    UpdateEditorMarkers();
    UpdateZoomButtons();
    UpdateCaption();
    UpdateButtons();
    traceEnd(QStringLiteral("Finish frmVelourEdit:SetupEditor"));
    return true;
}

// Tells whether there is a selection worth acting on. In the full editor the ends must differ as
// well as the flag being set; in the waveform view a highlight of 2 or less counts as none.
bool frmVelourEdit::AudioSelected() const
{
    if (mlngEditorMode == emFullEditor) {
        const auto &cursor = ctlEditor->Cursor();
        return cursor.HasSelection() && cursor.SelectionStart() != cursor.SelectionEnd();
    }
    if (mlngEditorMode == emWaveformView)
        return ctlWaveForm->HighlightLength() > 2;
    return false;
}

void frmVelourEdit::UpdateZoomButtons()
{
    // Bound by position, so this order must match the order in which zoomButtons is filled.
    // HWndGrab1_MouseWheel also relies on entries 0 and 1.
    auto &[zoomIn, zoomOut, selectionStart, selection, selectionEnd, full] = zoomButtons;
    // All start as false, so a mode without a waveform, or a waveform without peaks, disables
    // every button.
    bool states[6] = {}; // in, out, selection start, selection, selection end, full
    if (mlngEditorMode == emWaveformView) {
        if (const auto peaks = ctlWaveForm->PeakData()) {
            const int32_t total = peaks->TotalLength();
            // True unless the whole length is in view. With a total of 1000, a view from 0 with
            // width 500 can still be zoomed out. The full editor applies the same rule to its
            // cursor.
            states[5] = ctlWaveForm->ViewStart() != 0 || ctlWaveForm->ViewWidth() != total;
            states[0] = total > 0;
            states[1] = states[5];
            states[3] = states[4] = AudioSelected();
            states[2] = true;
        }
    } else if (mlngEditorMode == emFullEditor) {
        const auto &cursor = ctlEditor->Cursor();
        states[5] = cursor.ViewStart() != 0 || cursor.ViewEnd() != cursor.AudioLength();
        states[0] = cursor.AudioLength() > 0;
        states[1] = states[5];
        states[3] = AudioSelected();
        states[2] = states[4] = true;
    }
    zoomIn->setEnabled(states[0]);
    zoomOut->setEnabled(states[1]);
    selectionStart->setEnabled(states[2]);
    selection->setEnabled(states[3]);
    selectionEnd->setEnabled(states[4]);
    full->setEnabled(states[5]);
}

// Besides limiting the range it also zooms the surface to it, and the caller's two values are
// changed. With a length of 1000, -50 to 1200 becomes 0 to 1000.
void frmVelourEdit::ClampToAudioLength(int64_t &First, int64_t &Last)
{
    const int64_t length = ctlEditor->Cursor().AudioLength();
    First = std::clamp<int64_t>(First, 0, length);
    Last = std::clamp<int64_t>(Last, 0, length);
    // A reversed range collapses to its first point.
    if (Last < First)
        Last = First;
    ctlEditor->ZoomTo(First, Last);
}

void frmVelourEdit::cmdZoomFull_Click()
{
    if (mlngEditorMode == emWaveformView) {
        const auto peaks = ctlWaveForm->PeakData();
        ctlWaveForm->ZoomTo(0, peaks ? peaks->TotalLength() : 0, true);
    } else if (mlngEditorMode == emFullEditor) {
        UpdateZoomButtons();
        ctlEditor->ZoomFull();
        FocusEditor();
    }
}

void frmVelourEdit::cmdZoomIn_Click()
{
    if (mlngEditorMode == emWaveformView) {
        ctlWaveForm->ZoomIn();
    } else if (mlngEditorMode == emFullEditor) {
        UpdateZoomButtons();
        const auto &cursor = ctlEditor->Cursor();
        const int64_t width = cursor.ViewEnd() - cursor.ViewStart();
        // Below five samples the view stays as it is. A view of 1000 loses 250 at each side and
        // becomes 500; a view of 5 loses 1 at each side and becomes 3.
        if (width >= 5) {
            const int64_t quarter = wholeOf(double(width) / 4);
            int64_t first = cursor.ViewStart() + quarter;
            int64_t last = cursor.ViewEnd() - quarter;
            ClampToAudioLength(first, last);
        }
        // Repeated after the zoom, since the view the buttons depend on has changed.
        UpdateZoomButtons();
        FocusEditor();
    }
}

void frmVelourEdit::cmdZoomOut_Click()
{
    if (mlngEditorMode == emWaveformView) {
        ctlWaveForm->ZoomOut();
    } else if (mlngEditorMode == emFullEditor) {
        UpdateZoomButtons();
        ctlEditor->ZoomOut();
        FocusEditor();
    }
}

void frmVelourEdit::cmdZoomSelection_Click()
{
    if (mlngEditorMode == emWaveformView) {
        ctlWaveForm->ZoomSelection();
    } else if (mlngEditorMode == emFullEditor) {
        UpdateZoomButtons();
        ctlEditor->ZoomSelection();
        FocusEditor();
    }
}

namespace {
// Zooms about one end of the selection: a point out of view is centred with
// the zoom kept, one in view gets the middle half of the range around it.
void zoomAbout(frmVelourEdit &window, controls::AudioEditor2 &editor, int64_t point)
{
    auto &cursor = editor.Cursor();
    const int64_t width = cursor.ViewEnd() - cursor.ViewStart();
    // A point exactly on either edge counts as in view.
    if (point < cursor.ViewStart() || point > cursor.ViewEnd()) {
        // With a view 1000 wide and the point at 5000, the new view runs from 4500 to 5500.
        const int64_t start = wholeOf(double(point) - double(width) / 2);
        const int64_t end = wholeOf(double(width) / 2 + double(point));
        cursor.setViewStart(start);
        cursor.setViewEnd(end);
    } else {
        // With a view of 0 to 1000 and the point at 400, the range is 150 to 650. With the point
        // at 100 it is -150 to 350, which the clamp turns into 0 to 350.
        const int64_t quarter = wholeOf(double(width) / 4);
        int64_t first = point - quarter;
        int64_t last = point + quarter;
        window.ClampToAudioLength(first, last);
    }
}
} // namespace

void frmVelourEdit::cmdZoomSelectionStart_Click()
{
    if (mlngEditorMode == emWaveformView) {
        ctlWaveForm->ZoomSelectionStart();
    } else if (mlngEditorMode == emFullEditor) {
        UpdateZoomButtons();
        zoomAbout(*this, *ctlEditor, ctlEditor->Cursor().SelectionStart());
        FocusEditor();
    }
}

void frmVelourEdit::cmdZoomSelectionEnd_Click()
{
    if (mlngEditorMode == emWaveformView) {
        ctlWaveForm->ZoomSelectionEnd();
    } else if (mlngEditorMode == emFullEditor) {
        UpdateZoomButtons();
        zoomAbout(*this, *ctlEditor, ctlEditor->Cursor().SelectionEnd());
        FocusEditor();
    }
}

void frmVelourEdit::hovOpenFullEditor_Click()
{
    // Tested here too, so that calling this handler directly respects a disabled button. The
    // result can be dropped because SetupEditor reports a failed open itself.
    if (hovOpenFullEditor->isEnabled())
        SetupEditor(0);
}

void frmVelourEdit::hovRefreshWaveform_Click()
{
    // Off during the scan, so it cannot be started twice, and on again whichever way the scan
    // ends. The item and the peak file must exist.
    hovRefreshWaveform->setEnabled(false);
    QString peakFile;
    if (clsPeakFile->Scan(mclsAudioInformation->FileName(), peakFile, true) != 0) {
        services::msgBox(QStringLiteral("The Waveform could not be re-scanned because ") + clsPeakFile->LastError(),
                         services::vbExclamation);
    } else {
        // Only a scan that returned 0 is attached; after a failure the waveform is not given the
        // new data.
        ctlWaveForm->AttachPeakFile(clsPeakFile, true);
        if (ctlWaveForm->isVisible())
            ctlWaveForm->setFocus();
    }
    hovRefreshWaveform->setEnabled(true);
}

void frmVelourEdit::ctlWaveForm_HighlightChanged()
{
    const auto peaks = ctlWaveForm->PeakData();
    // A total of 0 is turned away here because it is the divisor below.
    if (ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed || !peaks || peaks->TotalLength() == 0)
        return;
    // Scales from peak units to seconds: a highlight at 250 of 1000 in a file of 200 seconds seeks
    // to 50. The double keeps this from being a whole-number division.
    ctlVelourPlayer->Seek(float(double(ctlWaveForm->HighlightStart()) / peaks->TotalLength() * ctlVelourPlayer->Length()));
    WaveHighlightChanged();
}

void frmVelourEdit::ctlWaveForm_MouseDown(int Button, int, float X, float)
{
    // The right button moves the play position to the point under it.
    if (Button != 2 || ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed || ctlWaveForm->width() <= 0)
        return;
    ctlVelourPlayer->Seek(float(double(X) / ctlWaveForm->width() * ctlVelourPlayer->Length()));
}

void frmVelourEdit::ctlWaveForm_MouseMove(int Button, int Shift, float X, float Y)
{
    // Dragging with the right button held keeps moving the play position; other buttons are turned
    // away by the test in the press handler.
    ctlWaveForm_MouseDown(Button, Shift, X, Y);
}

void frmVelourEdit::ctlWaveForm_MouseUp()
{
    ctlWaveForm->setFocus();
}

void frmVelourEdit::ctlWaveForm_ZoomChanged()
{
    // In the waveform view the zoom commands do not refresh the buttons themselves and leave it to
    // this event.
    UpdateZoomButtons();
}

void frmVelourEdit::HWndGrab1_MouseWheel(int Direction)
{
    if (mlngEditorMode != emWaveformView)
        return;
    // A direction of 0 counts as zooming out. Each way is allowed only while its toolbar button is
    // enabled.
    if (Direction < 1) {
        if (zoomButtons[1]->isEnabled())
            cmdZoomOut_Click();
    } else if (zoomButtons[0]->isEnabled()) {
        // Turning the wheel inwards zooms about the selection start, not about the middle as
        // cmdZoomIn_Click does in the full editor.
        cmdZoomSelectionStart_Click();
    }
}

} // namespace desk
