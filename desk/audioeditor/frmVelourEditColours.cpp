// The colour scheme from the main window's shared renderer, applied at load
// and whenever the renderer's factors change (also while hidden).
#include "frmVelourEdit.h"

#include "VelourEditColours.h"

#include "audioeditor/AudioEditor2.h"
#include "graphics/ColourRenderer.h"
#include "hoverbutton/uHoverButton.h"
#include "waveform/uWaveform.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace desk {

namespace {

// Spreads the shared renderer's colours over the editor window. clsRenderer_FactorsChanged reads
// the back and panel colours, derives tints from the red, green and blue factors for the editing
// surface and the waveform, and hands each remaining widget to paintBack. That helper ignores a
// null widget, gives hover buttons their colour through their own setter and colours other widgets
// through the palette. The audio cover is shaded by a second renderer based on the panel colour.
void paintBack(QWidget *widget, const QColor &colour)
{
    if (!widget)
        return;
    if (auto *hover = qobject_cast<controls::uHoverButton *>(widget)) {
        hover->setBackColor(colour);
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    // Without this Qt leaves a plain child widget's background unfilled, and the new palette
    // colour would not show.
    widget->setAutoFillBackground(true);
}

} // namespace

void frmVelourEdit::clsRenderer_FactorsChanged()
{
    // With no renderer the present colours stay.
    if (!clsRenderer)
        return;
    const QColor back = clsRenderer->BackColour();
    const QColor panelColour = clsRenderer->PanelColour();
    paintBack(this, back);
    ctlWaveForm->setChannelGap(0);
    paintBack(fraNoWaveform, back);

    const auto tints =
        velourcolours::EditorTints(clsRenderer->RedFactor(), clsRenderer->GreenFactor(), clsRenderer->BlueFactor());
    // The colours come as a plain sequence, so the indexes 0 to 8 below must keep the order in
    // which SurfaceColours returns them.
    const auto colours = velourcolours::SurfaceColours(tints);
    controls::EditorColours &set = ctlEditor->Colours();
    set.BackColour = colours[0];
    set.CursorColour = colours[1];
    set.ScaleBackColour = colours[2];
    set.ScaleTextColour = colours[3];
    set.WaveColour = colours[4];
    set.CentreLineColour = colours[5];
    set.SelectedWaveColour = colours[6];
    set.SelectionColour = colours[7];
    set.PositionColour = colours[8];
    // The colours were written straight into the surface's own set through a reference, so a
    // repaint is asked for here.
    ctlEditor->update();
    ctlWaveForm->setWaveColour(tints.dark);
    ctlWaveForm->setWaveColourOutside(tints.dark);
    ctlWaveForm->setBackColour(tints.light);

    for (QWidget *widget : {picTransport, static_cast<QWidget *>(hovSeekStart), static_cast<QWidget *>(hovRewind),
                            static_cast<QWidget *>(hovPlayPause), static_cast<QWidget *>(hovFastForward),
                            static_cast<QWidget *>(hovSeekEnd), static_cast<QWidget *>(hovStop),
                            static_cast<QWidget *>(hovRecord), static_cast<QWidget *>(hovPlayIntro),
                            static_cast<QWidget *>(hovPlayHook), static_cast<QWidget *>(hovAutoExtro),
                            pnlAudioEditorRunningDesc})
        paintBack(widget, back);
    QList<QWidget *> panels = {picAudioDisplay, hovPlayEnding, picPlaySections, picTimingButtons, tbsNotes, tbsOther,
                               hovScanAudio, picGeneral, fraTitles, fraContentType, picOther,
                               cmdChangeBackgroundColour, cmdChangeForegroundColour, pnlCustomColours,
                               lblContentTypeDesc, lblCategoryDesc, lblEndTypeDesc, chkDefaultColours,
                               picZoomControls};
    // The timing buttons coloured here are numbers 2 to 7 and the description labels below are 1
    // to 3; the arrays are used by these numbers, not from 0.
    for (size_t i = 2; i <= 7; ++i)
        panels << hovTimingNudgeLeft[i] << hovTimingPlay[i] << hovTimingNudgeRight[i] << hovSet[i];
    for (size_t i = 1; i <= 3; ++i)
        panels << lblDescriptionDesc[i];
    for (QWidget *widget : panels)
        paintBack(widget, panelColour);

    // The base must be set before BackColour is read on the next line, or the cover would take a
    // shade belonging to the previous panel colour.
    m_coverRenderer->setBaseColour(panelColour);
    paintBack(pnlAudioEditorCover, m_coverRenderer->BackColour());
    ctlWaveForm->Redraw();
}

} // namespace desk
