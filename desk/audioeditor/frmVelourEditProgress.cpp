// The progress panel of long operations, the play position with the part of
// the cart it falls in, and building a cart's preview waveform.
#include "frmVelourEdit.h"

#include "VelourEditColours.h"

#include "copy/cCopyAudioFileNCT.h"
#include "utility/TimeText.h"

#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"
#include "waveform/uWaveform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace desk {

// May be called again while the panel is up: the bar restarts at 0 and the text is replaced. The
// hourglass stays until HideProgress is called, so each operation must end with it.
void frmVelourEdit::ShowProgress(const QString &Description)
{
    services::interaction().setMousePointer(services::vbHourglass);
    const QString text = Description.isEmpty() ? QStringLiteral("Updating") : Description;
    lblProgressDesc->setText(QLatin1Char(' ') + text);
    prgProgress->setValue(0);
    pnlProgress->setVisible(true);
    pnlProgress->raise();
    pnlProgress->setFocus();
    // Paints at once instead of queuing an update, because the work that follows may keep the
    // event loop from running.
    repaint();
}

// Handles pending events in the middle of long work. While it runs m_workWaits is above zero, and
// nested calls each add one; the guard takes it back however the function is left. A positive
// maxMs limits the time spent, otherwise the pending events are handled without a limit.
void frmVelourEdit::letEventsRun(int maxMs)
{
    ++m_workWaits;
    const auto waited = qScopeGuard([this] { --m_workWaits; });
    if (maxMs > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, maxMs);
    else
        QCoreApplication::processEvents();
}

// Sets the default pointer, not the one in use before ShowProgress, so one call ends any number of
// ShowProgress calls.
void frmVelourEdit::HideProgress()
{
    services::interaction().setMousePointer(services::vbDefault);
    pnlProgress->setVisible(false);
    prgProgress->setValue(0);
    lblProgressDesc->setText(QStringLiteral(" "));
}

// A cart must be loaded, since mclsAudioInformation is used without a check. The text and part
// labels are updated even when UpdatePlayDisplay is false.
void frmVelourEdit::UpdatePositionPart(float Position, bool UpdatePlayDisplay)
{
    const QString text = ql::formatSeconds(Position, ql::tsHundredths);
    // Positions such as 1.231 and 1.234 give the same text, so the label is left untouched between
    // hundredths.
    if (text != m_lastPositionText) {
        lblPosition->setText(text);
        m_lastPositionText = text;
    }
    const auto &item = *mclsAudioInformation;
    const auto part = velourcolours::AudioPartOf(Position, item.IntroStart(), item.IntroEnd(), item.Extro());
    // The colour is set only when the part's text changes, which avoids rebuilding both palettes
    // at each position.
    if (lblAudioPart->text() != part.text) {
        lblAudioPart->setText(part.text);
        for (QLabel *label : {lblAudioPart, lblPosition}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, part.colour);
            label->setPalette(palette);
        }
    }
    // With the player closed the waveform gets -1, which lies outside the range from 0 to the
    // total used below. This happens whatever UpdatePlayDisplay says.
    if (ctlVelourPlayer->State() == playout::uVelourPlayer4::vsClosed) {
        ctlWaveForm->setPlayPosition(-1);
        return;
    }
    if (!UpdatePlayDisplay)
        return;
    // A player that could not measure its file has no length: the displays
    // stay at the start instead of dividing by it.
    const double length = ctlVelourPlayer->Length();
    const double fraction = length > 0 ? Position / length : 0.0;
    if (mlngEditorMode == emPreviewPlayer) {
        // At position 15 of 60 the fraction is 0.25, so a bar with a maximum of 1000 shows 250.
        // The clamp keeps a position past the end within the bar.
        const double maximum = prgPlayProgress->maximum();
        prgPlayProgress->setValue(int(std::clamp(std::round(maximum * fraction), 0.0, maximum)));
    } else if (mlngEditorMode == emWaveformView) {
        // The waveform counts in the peak data's own units: with a total of 4800, the same 0.25
        // gives 1200. Without peak data the position is 0.
        const auto peaks = ctlWaveForm->PeakData();
        const double total = peaks ? peaks->TotalLength() : 0.0;
        ctlWaveForm->setPlayPosition(std::clamp(total * fraction, 0.0, total));
    }
}

void frmVelourEdit::setCopyAudio(std::shared_ptr<cCopyAudioFileNCT> copy)
{
    // Done while clsCopyAudio still holds the old object, so the pointer is valid. If something
    // else keeps that object alive, its signals no longer reach this window.
    if (clsCopyAudio)
        disconnect(clsCopyAudio.get(), nullptr, this, nullptr);
    clsCopyAudio = std::move(copy);
    if (!clsCopyAudio)
        return;
    cCopyAudioFileNCT *object = clsCopyAudio.get();
    // The cancel flag is passed on by reference, so a value set in a handler would reach the
    // sender. That relies on a direct call, with sender and window in the same thread.
    connect(object, &cCopyAudioFileNCT::AddAudioStart, this, [this](bool &cancel) { clsCopyAudio_AddAudioStart(cancel); });
    connect(object, &cCopyAudioFileNCT::AddAudioProgress, this,
            [this](int16_t percent, bool &cancel) { clsCopyAudio_AddAudioProgress(percent, cancel); });
    connect(object, &cCopyAudioFileNCT::AddAudioEnd, this, [this] { clsCopyAudio_AddAudioEnd(); });
    connect(object, &cCopyAudioFileNCT::ScanAudioStart, this,
            [this](bool &cancel) { clsCopyAudio_ScanAudioStart(cancel); });
    connect(object, &cCopyAudioFileNCT::ScanAudioProgress, this,
            [this](int16_t percent, bool &cancel) { clsCopyAudio_ScanAudioProgress(percent, cancel); });
}

void frmVelourEdit::clsCopyAudio_AddAudioStart(bool &)
{
    ShowProgress(clsCopyAudio ? clsCopyAudio->CopyDescription() : QString());
}

void frmVelourEdit::clsCopyAudio_AddAudioProgress(int16_t PercentComplete, bool &)
{
    prgProgress->setValue(PercentComplete);
    letEventsRun();
}

void frmVelourEdit::clsCopyAudio_AddAudioEnd()
{
    // The panel stays up, reading "Updating", until the caller's own work ends.
    ShowProgress(QString());
}

void frmVelourEdit::clsCopyAudio_ScanAudioStart(bool &)
{
    // The suffix means the text is never empty, so ShowProgress does not fall back to "Updating"
    // here, even without a description.
    ShowProgress((clsCopyAudio ? clsCopyAudio->CopyDescription() : QString()) + QStringLiteral(" (Scan)"));
}

void frmVelourEdit::clsCopyAudio_ScanAudioProgress(int16_t PercentComplete, bool &)
{
    prgProgress->setValue(PercentComplete);
    letEventsRun();
}

void frmVelourEdit::hovScanAudio_Click()
{
    if (!clsPeakFile)
        return;
    // Disabled for the length of the scan so that a second click cannot start another. It is
    // enabled again on success and failure alike; after a failure it is also still visible, for
    // another try.
    hovScanAudio->setEnabled(false);
    clsPeakFile->setDescription(QStringLiteral("Cart ") + mclsAudioInformation->Reference() + QStringLiteral(" : ") +
                                mclsAudioInformation->Title());
    QString peakFile;
    // Zero means success. Any other result leaves the waveform, the panels and the editor mode as
    // they were.
    if (clsPeakFile->Scan(mclsAudioInformation->FileName(), peakFile, true) == 0) {
        hovScanAudio->setVisible(false);
        hovRefreshWaveform->setVisible(true);
        ctlWaveForm->AttachPeakFile(clsPeakFile, false);
        ctlWaveForm->setVisible(true);
        ctlWaveForm->raise();
        // The total is rounded to the nearest whole number, so 1200.6 gives a view from 1 to 1201.
        ctlWaveForm->ZoomTo(1, int32_t(std::nearbyint(clsPeakFile->TotalLength())), true);
        fraNoWaveform->setVisible(false);
        // From here UpdatePositionPart moves the waveform's play position instead of the preview
        // bar. It is set before the highlight and caption are refreshed, so that they see the new
        // mode.
        mlngEditorMode = emWaveformView;
        WaveHighlightChanged();
        UpdateCaption();
        if (isEnabled() && isVisible() && ctlWaveForm->isVisible())
            ctlWaveForm->setFocus();
    }
    hovScanAudio->setEnabled(true);
}

} // namespace desk
