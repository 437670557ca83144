// The story window's layout: the header fields, the tab strip and the status
// bar follow the window; each tab page divides itself between its editors,
// lists and viewers when it changes size. Design distances are twips.
#include "frmStory.h"
#include "StoryLayout.h"

#include "frmMain/frmMain.h"

#include "widgets/controls/uComboImageBox.h"
#include "vb/Twips.h"
#include "widgets/windows/WindowPlacement.h"

#include "newscore/controls/pictures/uStoryImages.h"
#include "pad/uPad.h"
#include "webbrowser/uWebBrowser.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace desk {

namespace {

using storylayout::TwipsRectF;

// Twips of the window's screen, and back.
float inTwips(const QWidget *widget, int pixels)
{
    return float(ql::pixelsToTwips(pixels, widget->logicalDpiX()));
}

int inPixels(const QWidget *widget, float twips)
{
    return ql::twips(widget, double(twips));
}

// Places a control at a rectangle in twips; Qt takes no negative size.
void place(QWidget *control, const TwipsRectF &r)
{
    control->setGeometry(inPixels(control, r.left), inPixels(control, r.top),
                         std::max(0, inPixels(control, r.width)), std::max(0, inPixels(control, r.height)));
}

void moveTo(QWidget *control, float left, float top)
{
    control->move(inPixels(control, left), inPixels(control, top));
}

void setWidth(QWidget *control, float width)
{
    control->resize(std::max(0, inPixels(control, width)), control->height());
}

void setHeight(QWidget *control, float height)
{
    control->resize(control->width(), std::max(0, inPixels(control, height)));
}

} // namespace

void frmStory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmStory::Form_Resize()
{
    using namespace storylayout;
    const frmMain *main = MainWindow();
    // In the main window the frame around the window holds its state.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    const Qt::WindowStates qtState = frame ? frame->windowState() : windowState();
    const WindowState state = (qtState & Qt::WindowMinimized) || isMinimized() ? WindowState::Minimised
                              : (qtState & Qt::WindowMaximized)                ? WindowState::Maximised
                                                                               : WindowState::Normal;
    QWidget *outer = frame ? static_cast<QWidget *>(frame) : this;
    switch (CheckResize(main && main->isMinimized(), state, inTwips(this, width()), inTwips(this, height()))) {
    case ResizeStep::Nothing:
        return;
    case ResizeStep::GrowToWidth:
        // The new size lays the window out.
        outer->resize(outer->width() + inPixels(this, kMinimumWidth) - width(), outer->height());
        return;
    case ResizeStep::GrowToHeight:
        outer->resize(outer->width(), outer->height() + inPixels(this, kMinimumHeight) - height());
        return;
    case ResizeStep::LayOut:
        break;
    }
    // The picture strip redraws once, after the whole layout.
    ctlStoryImages->setAutoRedraw(false);
    // The toolbar, the header and the status bar stand along the window's
    // edges as the design docks them.
    const int toolbarHeight = std::max(inPixels(this, 360), toolbarMain->sizeHint().height());
    toolbarMain->setGeometry(0, 0, width(), toolbarHeight);
    WindowSizes sizes;
    sizes.scaleWidth = inTwips(this, width());
    sizes.scaleHeight = inTwips(this, height());
    sizes.toolbarBottom = inTwips(this, toolbarHeight);
    const float headerTop = sizes.toolbarBottom + 45;
    picHeader->setGeometry(0, inPixels(this, headerTop), width(), inPixels(this, 1515));
    sizes.headerWidth = inTwips(this, picHeader->width());
    sizes.headerInnerHeight = inTwips(this, picHeader->height());
    sizes.titleLeft = inTwips(this, txtItemTitle->x());
    sizes.categoryLeft = inTwips(this, comboCategory->x());
    sizes.statusHeight = 375;
    stStatus->setGeometry(0, height() - inPixels(this, sizes.statusHeight), width(), inPixels(this, sizes.statusHeight));
    sizes.tabsTop = headerTop + 1515 + 105;
    const WindowLayout l = LayOutWindow(sizes);
    place(lineDark, {0, l.lineDarkY, l.lineWidth, 15});
    place(lineLight, {0, l.lineLightY, l.lineWidth, 15});
    place(pnlHeaderTop, l.pnlHeaderTop);
    place(pnlHeaderBottom, l.pnlHeaderBottom);
    setWidth(txtItemTitle, l.titleWidth);
    setWidth(comboCategory, l.categoryWidth);
    setWidth(comboPriority, l.categoryWidth);
    // The tab widget sizes its pages; each page lays itself out on its
    // resize (LayoutPage).
    place(tbsMain, l.tbsMain);
    ctlStoryImages->setAutoRedraw(true);
    m_laidOut = true;
}

void frmStory::LayoutPage(int page)
{
    using namespace storylayout;
    const QWidget *p = picTab[size_t(page)];
    const float pw = inTwips(this, p->width());
    const float ph = inTwips(this, p->height());
    const auto tw = [this](const QWidget *w, int pixels) { return inTwips(w ? w : this, pixels); };
    switch (page) {
    case 0: {
        ctlStoryImages->setAutoRedraw(false);
        StoryPageSizes s;
        s.width = pw;
        s.height = ph;
        s.imagesWidth = tw(ctlStoryImages, ctlStoryImages->width());
        s.imagesVisible = !ctlStoryImages->isHidden();
        s.hasHyperlink = !lblHyperlink->text().isEmpty();
        s.hyperlinkHeight = tw(picHyperlink, picHyperlink->height());
        s.lockedWidth = tw(picBodyLocked, picBodyLocked->width());
        s.lockedHeight = tw(picBodyLocked, picBodyLocked->height());
        const StoryPageLayout l = LayOutStoryPage(s);
        place(ctlStoryImages, l.ctlStoryImages);
        place(picHyperlink, l.picHyperlink);
        place(wbBody, l.wbBody);
        moveTo(picBodyLocked, l.picBodyLocked.left, l.picBodyLocked.top);
        ctlStoryImages->setAutoRedraw(true);
        break;
    }
    case 1: {
        const AudioPageLayout l = LayOutAudioPage(pw, ph, tw(cmdAddAudio, cmdAddAudio->width()));
        moveTo(cmdAddAudio, l.cmdAddAudioLeft, tw(cmdAddAudio, cmdAddAudio->y()));
        place(ctlPad, l.ctlPad);
        break;
    }
    case 2: {
        InternetPageSizes s;
        s.width = pw;
        s.height = ph;
        s.copyTitleWidth = tw(cmdCopyTitleToWebTitle, cmdCopyTitleToWebTitle->width());
        s.webTitleLeft = tw(txtWebTitle, txtWebTitle->x());
        s.summariseWidth = tw(cmdSummariseWebBody, cmdSummariseWebBody->width());
        s.shortBodyHeight = tw(wbWebBodyShort, wbWebBodyShort->height());
        s.shortLabelHeight = tw(lblWebBodyShortDesc, lblWebBodyShortDesc->height());
        s.copyBodyWidth = tw(cmdCopyBodyToWebBody, cmdCopyBodyToWebBody->width());
        s.webBodyTop = tw(wbWebBody, wbWebBody->y());
        s.lockedWidth = tw(picWebBodyLocked, picWebBodyLocked->width());
        s.lockedHeight = tw(picWebBodyLocked, picWebBodyLocked->height());
        const InternetPageLayout l = LayOutInternetPage(s);
        moveTo(cmdCopyTitleToWebTitle, l.cmdCopyTitleToWebTitleLeft, tw(cmdCopyTitleToWebTitle, cmdCopyTitleToWebTitle->y()));
        setWidth(txtWebTitle, l.webTitleWidth);
        setWidth(txtWebSubTitle, l.webTitleWidth);
        moveTo(cmdSummariseWebBody, l.cmdSummariseLeft, l.cmdSummariseTop);
        place(wbWebBodyShort, l.wbWebBodyShort);
        moveTo(lblWebBodyShortDesc, l.shortLabelLeft, l.shortLabelTop);
        moveTo(cmdCopyBodyToWebBody, l.cmdCopyBodyLeft, l.cmdCopyBodyTop);
        place(wbWebBody, l.wbWebBody);
        moveTo(picWebBodyLocked, l.picWebBodyLocked.left, l.picWebBodyLocked.top);
        break;
    }
    case 3: {
        NotesPageSizes s;
        s.width = pw;
        s.height = ph;
        s.notesTop = tw(wbNotes, wbNotes->y());
        s.historyLabelHeight = tw(lblEditHistory, lblEditHistory->height());
        s.lockedWidth = tw(picNotesLocked, picNotesLocked->width());
        s.lockedHeight = tw(picNotesLocked, picNotesLocked->height());
        const NotesPageLayout l = LayOutNotesPage(s);
        place(wbNotes, l.wbNotes);
        moveTo(picNotesLocked, l.picNotesLocked.left, l.picNotesLocked.top);
        moveTo(lblEditHistory, l.historyLabelLeft, l.historyLabelTop);
        place(txtEditHistory, l.txtEditHistory);
        break;
    }
    case 4: {
        AttachPageSizes s;
        s.width = pw;
        s.height = ph;
        s.listTop = tw(lvwAttachments, lvwAttachments->y());
        s.addWidth = tw(cmdAddAttachment, cmdAddAttachment->width());
        s.viewerLeft = tw(picAttachmentViewerOther, picAttachmentViewerOther->x());
        s.viewerTop = tw(picAttachmentViewerOther, picAttachmentViewerOther->y());
        const AttachPageLayout l = LayOutAttachPage(s);
        setHeight(lvwAttachments, l.listHeight);
        moveTo(cmdAddAttachment, l.buttonsLeft, tw(cmdAddAttachment, cmdAddAttachment->y()));
        moveTo(cmdRemoveAttachment, l.buttonsLeft, tw(cmdRemoveAttachment, cmdRemoveAttachment->y()));
        moveTo(cmdExportAttachment, l.buttonsLeft, tw(cmdExportAttachment, cmdExportAttachment->y()));
        place(picAttachmentViewerOther, l.viewer);
        place(picAttachment, l.viewer);
        place(rtfAttachment, l.viewer);
        // The web viewer follows its container's resize, inside the container's margin.
        picAttachment_Resize();
        break;
    }
    case 5: {
        OtherPageSizes s;
        s.width = pw;
        s.height = ph;
        s.otherDetailsHeight = tw(fraOtherDetails, fraOtherDetails->height());
        s.authorLeft = tw(comboAuthor, comboAuthor->x());
        s.destinationsTop = tw(fraDestinations, fraDestinations->y());
        s.listLeft = tw(lvwDestinations, lvwDestinations->x());
        s.listTop = tw(lvwDestinations, lvwDestinations->y());
        const OtherPageLayout l = LayOutOtherPage(s);
        place(fraOtherDetails, l.fraOtherDetails);
        setWidth(comboAuthor, l.authorWidth);
        place(fraDestinations, l.fraDestinations);
        lvwDestinations->resize(std::max(0, inPixels(lvwDestinations, l.listWidth)),
                                std::max(0, inPixels(lvwDestinations, l.listHeight)));
        break;
    }
    default:
        break;
    }
}

void frmStory::picHyperlink_Resize()
{
    setWidth(lblHyperlink, storylayout::HyperlinkLabelWidth(inTwips(picHyperlink, picHyperlink->contentsRect().width()),
                                                           inTwips(lblHyperlink, lblHyperlink->x())));
}

} // namespace desk
