// The resize rules: each panel's resize event places its children with the
// twips arithmetic of VelourEditLayout.h.
#include "frmVelourEdit.h"

#include "VelourEditLayout.h"

#include "run/ProgramObjects.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include "ampbar/AudioAmpBar2.h"
#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "playout/uVelourPlayer4.h"
#include "waveform/uWaveform.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <utility>

namespace desk {

using namespace velourlayout;

namespace {

double tw(const QWidget *widget, int pixels)
{
    return ql::pixelsToTwips(pixels, widget->logicalDpiX());
}

void place(QWidget *widget, const Rect &rect)
{
    ql::placeInTwips(widget, int(rect.left), int(rect.top), int(rect.width), int(rect.height));
}

void moveTo(QWidget *widget, double left, double top)
{
    widget->move(ql::twips(widget, left), ql::twips(widget, top));
}

} // namespace

void frmVelourEdit::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

bool frmVelourEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == picAudioView)
            DrawTimingPoints();
        else if (watched == picTransport)
            picTransport_Resize();
        else if (watched == picGeneral)
            picGeneral_Resize();
        else if (watched == picAudioDisplay)
            picAudioDisplay_Resize();
        else if (watched == picTimingButtons)
            picTimingButtons_Resize();
        else if (watched == picPlaySections)
            picPlaySections_Resize();
        else if (watched == picZoomControls)
            picZoomControls_Resize();
        else if (watched == picOther || (tbsNotes && watched == tbsNotes->widget(0)) ||
                 (tbsOther && watched == tbsOther->widget(0)))
            picOther_Resize();
        else if (watched == picCopyrightMain)
            picCopyrightMain_Resize();
    } else if (watched == picAudioView && event->type() == QEvent::Paint) {
        picAudioView_Paint();
        return true;
    } else if (watched == ctlWaveForm && event->type() == QEvent::Wheel) {
        HWndGrab1_MouseWheel(static_cast<QWheelEvent *>(event)->angleDelta().y() > 0 ? 1 : -1);
        return true;
    } else if (event->type() == QEvent::MouseMove && watched == picAudioView) {
        const auto *move = static_cast<QMouseEvent *>(event);
        picAudioView_MouseMove(move->position().toPoint().x(), move->position().toPoint().y());
    } else if (event->type() == QEvent::MouseButtonPress && watched == picEditorCrashProtector) {
        picEditorCrashProtector_Click();
        return true;
    } else if (event->type() == QEvent::MouseButtonPress &&
               (watched == pnlSelection || watched == lblSelectionDesc || watched == lblSelectionLength)) {
        pnlSelection_Click();
        return true;
    } else if (watched == prgPlayProgress &&
               (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto at = mouse->position();
        if (event->type() == QEvent::MouseButtonPress)
            prgPlayProgress_MouseDown(int(mouse->button()), int(mouse->modifiers()), float(at.x()), float(at.y()));
        else
            prgPlayProgress_MouseMove(int(mouse->buttons()), int(mouse->modifiers()), float(at.x()), float(at.y()));
    }
    return QWidget::eventFilter(watched, event);
}

void frmVelourEdit::Form_Resize()
{
    if (!picTransport)
        return;
    if (mbStandaloneMode && isVisible() && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->showMaximized();
        return;
    }
    // The outer size: the frame around the client area adds 240 by 330.
    const QWidget *outer = parentWidget() && qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    const double outerWidth = outer == this ? tw(this, width()) + 240 : tw(this, outer->width());
    const double outerHeight = outer == this ? tw(this, height()) + 330 : tw(this, outer->height());
    if (!CanLayOut(outerWidth, outerHeight))
        return;
    WindowIn in;
    in.clientWidth = tw(this, width());
    in.clientHeight = tw(this, height());
    in.navigationWidth = tw(this, picNavigation->width());
    in.toolTop = tw(this, toolMain->y());
    in.toolHeight = tw(this, toolMain->height());
    in.transportHeight = tw(this, picTransport->height());
    in.runningDescWidth = tw(this, pnlAudioEditorRunningDesc->width());
    in.runningDescHeight = tw(this, pnlAudioEditorRunningDesc->height());
    // The pages lie on the window, placed as if inside the tab bar.
    in.generalTop = tw(this, picGeneral->y() - tbsDetails->y());
    const WindowOut out = LayOutWindow(in);
    toolMain->setGeometry(0, 0, width(), toolMain->height());
    moveTo(picNavigation, out.navigationLeft, tw(this, picNavigation->y()));
    picNavigation->raise();
    place(pnlAudioEditorRunning, out.running);
    moveTo(pnlAudioEditorRunningDesc, out.runningDesc.left, out.runningDesc.top);
    place(picTransport, out.transport);
    place(tbsDetails, out.details);
    const Rect page{out.details.left + out.general.left, out.details.top + out.general.top, out.general.width,
                    out.general.height};
    place(picGeneral, page);
    place(picOther, page);
}

void frmVelourEdit::picTransport_Resize()
{
    const Rect position{tw(this, pnlPosition->x()), tw(this, pnlPosition->y()), tw(this, pnlPosition->width()),
                        tw(this, pnlPosition->height())};
    place(pnlPosition, LayOutTransport(tw(this, picTransport->width()), tw(this, picTransport->height()), position));
}

void frmVelourEdit::picGeneral_Resize()
{
    if (!picAudioDisplay)
        return;
    GeneralIn in;
    in.width = tw(this, picGeneral->width());
    in.height = tw(this, picGeneral->height());
    in.contentTypeWidth = tw(this, fraContentType->width());
    in.coloursWidth = tw(this, pnlCustomColours->width());
    in.titlesLeft = tw(this, fraTitles->x());
    in.titlesTop = tw(this, fraTitles->y());
    in.titlesHeight = tw(this, fraTitles->height());
    in.swapWidth = tw(this, cmdSwapDescriptions[1]->width());
    in.googleWidth = tw(this, cmdGoogleDesc[1]->width());
    in.descriptionLeft = tw(this, txtDescription[1]->x());
    in.showWebSearch = mbShowWebSearchButtons;
    in.displayDescriptions = mbDisplayDescriptions;
    const GeneralOut out = LayOutGeneral(in);
    moveTo(fraContentType, out.contentTypeLeft, tw(this, fraContentType->y()));
    moveTo(pnlCustomColours, out.coloursLeft, tw(this, pnlCustomColours->y()));
    fraTitles->resize(ql::twips(this, out.titlesWidth), fraTitles->height());
    for (QToolButton *swap : cmdSwapDescriptions)
        if (swap)
            moveTo(swap, out.swapLeft, tw(this, swap->y()));
    if (mbShowWebSearchButtons)
        for (QToolButton *google : cmdGoogleDesc)
            if (google)
                moveTo(google, out.googleLeft, tw(this, google->y()));
    for (QLineEdit *line : txtDescription)
        if (line)
            line->resize(ql::twips(this, out.descriptionWidth), line->height());
    place(picAudioDisplay, out.audioDisplay);
}

void frmVelourEdit::picAudioDisplay_Resize()
{
    if (!picTimingButtons || !picPlaySections)
        return;
    AudioAreaIn in;
    in.width = tw(this, picAudioDisplay->width());
    in.height = tw(this, picAudioDisplay->height());
    in.toolTop = tw(this, toolAudioEditor->y());
    in.toolHeight = tw(this, toolAudioEditor->height());
    in.timingHeight = tw(this, picTimingButtons->height());
    in.timingLeft = tw(this, picTimingButtons->x());
    in.zoomWidth = tw(this, picZoomControls->width());
    in.meterWidth = tw(this, nctRightVol->width());
    in.progressWidth = tw(this, pnlProgress->width());
    in.selectionWidth = tw(this, pnlSelection->width());
    in.selectionHeight = tw(this, pnlSelection->height());
    in.noWaveformHeight = tw(this, fraNoWaveform->height());
    in.audioPartWidth = tw(this, pnlAudioPart->width());
    in.audioPartHeight = tw(this, pnlAudioPart->height());
    in.playProgressHeight = tw(this, prgPlayProgress->height());
    in.audioViewHeight = tw(this, picAudioView->height());
    in.displayTimings = mbDisplayTimings;
    const AudioAreaOut out = LayOutAudioArea(in);
    place(toolAudioEditor, out.toolbar);
    place(toolAudioPreview, out.toolbar);
    place(picZoomControls, out.zoom);
    place(nctRightVol, out.rightMeter);
    place(nctLeftVol, out.leftMeter);
    place(ctlEditor, out.editor);
    place(pnlAudioEditorCover, out.cover);
    moveTo(hovScanAudio, (out.cover.width - tw(this, hovScanAudio->width())) / 2,
           (out.cover.height - tw(this, hovScanAudio->height())) / 2);
    place(picEditorCrashProtector, out.crashProtector);
    moveTo(pnlProgress, out.progressLeft, out.progressTop);
    moveTo(pnlSelection, out.selectionLeft, out.selectionTop);
    place(picTimingButtons, out.timing);
    place(picPlaySections, out.playSections);
    place(ctlWaveForm, out.waveform);
    place(fraNoWaveform, out.noWaveform);
    place(pnlAudioPart, out.audioPart);
    lblAudioPart->resize(pnlAudioPart->width() - 2 * lblAudioPart->x(), lblAudioPart->height());
    place(prgPlayProgress, out.playProgress);
    place(picAudioView, out.audioView);
}

void frmVelourEdit::picTimingButtons_Resize()
{
    const TimingOut out = LayOutTimingButtons(tw(this, picTimingButtons->width()), tw(this, picTimingButtons->height()),
                                              tw(this, hovKeyboardHelp->width()), mbExtendedTimings,
                                              tw(this, mtxtTiming[2]->width()));
    place(hovKeyboardHelp, out.keyboardHelp);
    for (size_t i = 2; i <= 7; ++i) {
        if (i == 3 && !mbExtendedTimings)
            continue;
        const TimingColumn &column = out.columns[i];
        place(hovSet[i], column.set);
        place(hovTimingNudgeLeft[i], column.nudgeLeft);
        place(hovTimingPlay[i], column.play);
        moveTo(mtxtTiming[i], column.fieldLeft, tw(this, mtxtTiming[i]->y()));
        mtxtTiming[i]->raise();
        place(hovTimingNudgeRight[i], column.nudgeRight);
    }
}

void frmVelourEdit::picPlaySections_Resize()
{
    const auto rows = LayOutPlaySections(tw(this, picPlaySections->width()), tw(this, picPlaySections->height()));
    place(hovPlayIntro, rows[0]);
    place(hovPlayHook, rows[1]);
    place(hovAutoExtro, rows[2]);
}

void frmVelourEdit::picZoomControls_Resize()
{
    const auto rows = LayOutZoomControls(tw(this, picZoomControls->width()), tw(this, picZoomControls->height()));
    for (size_t i = 0; i < 6; ++i)
        place(zoomButtons[i], rows[i]);
}

void frmVelourEdit::picOther_Resize()
{
    // A tab control's allowance is its width less its page's; a page not yet
    // laid out by its tab control reports nothing useful, so it counts as 0
    // until the page's own resize runs this rule again.
    const auto allowance = [this](const QTabWidget *tabs) {
        const QWidget *page = tabs->widget(0);
        return page->isVisible() ? std::max(0.0, tw(this, tabs->width()) - tw(this, page->width())) : 0.0;
    };
    OtherPageIn in;
    in.width = tw(this, picOther->width());
    in.notesLeft = tw(this, tbsNotes->x());
    in.notesAllowance = allowance(tbsNotes);
    in.picturesWidth = tw(this, pnlPictures->width());
    in.notesFrameLeft = tw(this, fraNotes->x());
    in.notesBoxLeft = tw(this, txtNotes->x());
    in.dabLeft = tw(this, txtDAB->x());
    in.otherLeft = tw(this, tbsOther->x());
    in.otherAllowance = allowance(tbsOther);
    in.copyrightTimingWidth = tw(this, picCopyrightTiming->width());
    in.copyrightMainLeft = tw(this, picCopyrightMain->x());
    const OtherPageOut out = LayOutOtherPage(in);
    const auto setWidth = [](QWidget *widget, double width) {
        widget->resize(ql::twips(widget, width), widget->height());
    };
    setWidth(tbsNotes, out.notesWidth);
    moveTo(pnlPictures, out.picturesLeft, tw(this, pnlPictures->y()));
    setWidth(fraNotes, out.notesFrameWidth);
    setWidth(txtNotes, out.notesBoxWidth);
    for (QWidget *box : {txtDAB, txtURL, txtOnlineStoreRef})
        setWidth(box, out.dabWidth);
    moveTo(lblWebTextDisplayDesc, out.webLeft, tw(this, lblWebTextDisplayDesc->y()));
    place(txtWebNotes, {out.webLeft, tw(this, txtWebNotes->y()), out.webWidth, tw(this, txtWebNotes->height())});
    for (size_t i = 1; i <= 3; ++i) {
        moveTo(lblCustomFieldDesc[i], out.webLeft, tw(this, lblCustomFieldDesc[i]->y()));
        place(txtCustomField[i], {out.customFieldLeft, tw(this, txtCustomField[i]->y()), out.customFieldWidth,
                                  tw(this, txtCustomField[i]->height())});
    }
    setWidth(tbsOther, out.otherWidth);
    setWidth(fraCopyright, out.copyrightWidth);
    moveTo(picCopyrightTiming, out.copyrightTimingLeft, tw(this, picCopyrightTiming->y()));
    setWidth(picCopyrightMain, out.copyrightMainWidth);
}

void frmVelourEdit::picCopyrightMain_Resize()
{
    CopyrightIn in;
    in.width = tw(this, picCopyrightMain->width());
    in.copyButtonWidth = tw(this, cmdCopyProductTitle->width());
    in.titleLeft = tw(this, txtProductTitle->x());
    in.composerLeft = tw(this, txtComposer->x());
    in.publisherLeft = tw(this, txtPublisher->x());
    in.isrcLookupWidth = tw(this, cmdISRCLookup->width());
    in.isrcWidth = tw(this, txtISRC->width());
    in.isrcLabelWidth = tw(this, lblISRCDesc->width());
    in.recordNumberLeft = tw(this, txtRecordNumber->x());
    const auto &store = programObjects().DuzoRazAudio;
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    in.isrcLookup = wall && !wall->ISRCSearchURL().isEmpty();
    const CopyrightOut out = LayOutCopyrightMain(in);
    if (!out.applies)
        return;
    const auto setWidth = [](QWidget *widget, double width) {
        widget->resize(ql::twips(widget, width), widget->height());
    };
    for (auto [button, box] : {std::pair{cmdCopyProductTitle, txtProductTitle}, std::pair{cmdCopyMusicTitle, txtMusicTitle},
                               std::pair{cmdCopyPerformer, txtPerformer}}) {
        moveTo(button, out.copyButtonLeft, tw(this, button->y()));
        setWidth(box, out.titleWidth);
    }
    setWidth(txtComposer, out.composerWidth);
    setWidth(txtPublisher, out.publisherWidth);
    setWidth(txtRecordLabel, out.publisherWidth);
    moveTo(cmdISRCLookup, out.isrcLookupLeft, tw(this, cmdISRCLookup->y()));
    moveTo(txtISRC, out.isrcLeft, tw(this, txtISRC->y()));
    moveTo(lblISRCDesc, out.isrcLabelLeft, tw(this, lblISRCDesc->y()));
    setWidth(txtRecordNumber, out.recordNumberWidth);
}

void frmVelourEdit::picAudioView_MouseMove(int x, int y)
{
    if (!mclsAudioInformation)
        return;
    const auto &item = *mclsAudioInformation;
    TimingPoints points;
    points.length = item.Length();
    points.introStart = item.IntroStart();
    points.introMid = item.IntroMid();
    points.introEnd = item.IntroEnd();
    points.extro = item.Extro();
    points.hookStart = item.HookStart();
    points.hookEnd = item.HookEnd();
    points.loopStart = item.LoopStart();
    points.loopEnd = item.LoopEnd();
    const QString text = AudioViewTip(tw(this, x), tw(this, y), tw(this, picAudioView->width()),
                                      tw(this, picAudioView->height()), points,
                                      ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed, mbExtendedTimings);
    if (picAudioView->toolTip() != text)
        picAudioView->setToolTip(text);
}

void frmVelourEdit::picEditorCrashProtector_Click()
{
    FocusEditor();
}

} // namespace desk
