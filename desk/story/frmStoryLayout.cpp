// The story window's layout: the header fields, the tab strip and the status
// bar follow the window; each tab page divides itself between its editors,
// lists and viewers when it changes size. Design distances are twips.
#include "frmStory.h"

#include "frmMain/frmMain.h"

#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/WindowPlacement.h"

#include "newscore/controls/pictures/uStoryImages.h"
#include "pad/uPad.h"
#include "webbrowser/uWebBrowser.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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

void centreOn(QWidget *overlay, const QWidget *target)
{
    overlay->move(target->x() + (target->width() - overlay->width()) / 2,
                  target->y() + (target->height() - overlay->height()) / 2);
}

} // namespace

void frmStory::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmStory::Form_Resize()
{
    const frmMain *main = MainWindow();
    if ((main && main->isMinimized()) || isMinimized())
        return;
    const auto tw = [this](double twips) { return ql::twips(this, twips); };
    if (height() < tw(2000))
        return;
    ctlStoryImages->setAutoRedraw(false);
    const int toolbarHeight = std::max(tw(360), toolbarMain->sizeHint().height());
    toolbarMain->setGeometry(0, 0, width(), toolbarHeight);
    lineDark->setGeometry(0, toolbarHeight, width(), 1);
    lineLight->setGeometry(0, toolbarHeight + 1, width(), 1);
    picHeader->setGeometry(0, toolbarHeight + 2, width(), tw(1515));
    pnlHeaderTop->setGeometry(0, 0, picHeader->width(), 2);
    pnlHeaderBottom->setGeometry(0, picHeader->height() - 2, picHeader->width(), 2);
    txtItemTitle->resize(std::max(0, picHeader->width() - tw(120) - txtItemTitle->x()), txtItemTitle->height());
    const int comboWidth = std::clamp(picHeader->width() - tw(120) - comboCategory->x(), 0, tw(2500));
    comboCategory->resize(comboWidth, comboCategory->height());
    comboPriority->resize(comboWidth, comboPriority->height());

    const int statusHeight = tw(375);
    stStatus->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const int tabsTop = picHeader->y() + picHeader->height() + tw(105);
    tbsMain->setGeometry(tw(120), tabsTop, std::max(0, width() - tw(240)),
                         std::max(0, height() - statusHeight - tw(60) - tabsTop));
    ctlStoryImages->setAutoRedraw(true);
    m_laidOut = true;
}

void frmStory::LayoutPage(int page)
{
    const auto tw = [this](double twips) { return ql::twips(this, twips); };
    const QWidget *p = picTab[size_t(page)];
    const int pw = p->width();
    const int ph = p->height();
    switch (page) {
    case 0: {
        ctlStoryImages->setGeometry(pw - tw(60) - ctlStoryImages->width(), tw(60), ctlStoryImages->width(),
                                    std::max(0, ph - tw(120)));
        const int w0 = !ctlStoryImages->isHidden() ? ctlStoryImages->x() - tw(120) : pw - tw(60);
        picHyperlink->setGeometry(tw(60), tw(60), std::max(0, w0), picHyperlink->height());
        const int top = lblHyperlink->text().isEmpty() ? tw(60) : tw(60) + picHyperlink->height();
        wbBody->setGeometry(tw(60), top, std::max(0, w0), std::max(0, ph - top - tw(60)));
        centreOn(picBodyLocked, wbBody);
        break;
    }
    case 1:
        cmdAddAudio->move(pw - cmdAddAudio->width(), cmdAddAudio->y());
        ctlPad->setGeometry(0, 0, std::max(0, cmdAddAudio->x() - tw(60)), ph);
        break;
    case 2: {
        cmdCopyTitleToWebTitle->move(pw - tw(60) - cmdCopyTitleToWebTitle->width(), cmdCopyTitleToWebTitle->y());
        txtWebTitle->resize(std::max(0, cmdCopyTitleToWebTitle->x() - tw(60) - txtWebTitle->x()),
                            txtWebTitle->height());
        txtWebSubTitle->resize(txtWebTitle->width(), txtWebSubTitle->height());
        cmdSummariseWebBody->move(pw - tw(60) - cmdSummariseWebBody->width(),
                                  ph - tw(60) - wbWebBodyShort->height());
        wbWebBodyShort->setGeometry(tw(60), cmdSummariseWebBody->y(), std::max(0, cmdSummariseWebBody->x() - tw(120)),
                                    wbWebBodyShort->height());
        lblWebBodyShortDesc->move(tw(60), wbWebBodyShort->y() - tw(60) - lblWebBodyShortDesc->height());
        cmdCopyBodyToWebBody->move(pw - tw(60) - cmdCopyBodyToWebBody->width(), wbWebBody->y());
        wbWebBody->setGeometry(tw(60), wbWebBody->y(), std::max(0, cmdCopyBodyToWebBody->x() - tw(120)),
                               std::max(0, lblWebBodyShortDesc->y() - tw(60) - wbWebBody->y()));
        centreOn(picWebBodyLocked, wbWebBody);
        break;
    }
    case 3: {
        wbNotes->setGeometry(tw(60), wbNotes->y(), std::max(0, pw - tw(120)),
                             std::max(0, ph / 2 - wbNotes->y() - tw(60)));
        centreOn(picNotesLocked, wbNotes);
        lblEditHistory->move(tw(60), wbNotes->y() + wbNotes->height() + tw(60));
        const int y = lblEditHistory->y() + lblEditHistory->height() + tw(60);
        txtEditHistory->setGeometry(tw(60), y, std::max(0, pw - tw(120)), std::max(0, ph - y - tw(60)));
        break;
    }
    case 4: {
        lvwAttachments->resize(lvwAttachments->width(), std::max(0, ph - lvwAttachments->y() - tw(60)));
        cmdAddAttachment->move(pw - tw(60) - cmdAddAttachment->width(), cmdAddAttachment->y());
        cmdRemoveAttachment->move(cmdAddAttachment->x(), cmdRemoveAttachment->y());
        cmdExportAttachment->move(cmdAddAttachment->x(), cmdExportAttachment->y());
        const QRect viewer(picAttachmentViewerOther->x(), picAttachmentViewerOther->y(),
                           std::max(0, cmdAddAttachment->x() - picAttachmentViewerOther->x() - tw(60)),
                           std::max(0, ph - picAttachmentViewerOther->y() - tw(60)));
        picAttachmentViewerOther->setGeometry(viewer);
        picAttachment->setGeometry(viewer);
        rtfAttachment->setGeometry(viewer);
        wbAttachment->setGeometry(0, 0, viewer.width(), viewer.height());
        break;
    }
    case 5: {
        fraOtherDetails->setGeometry(0, std::max(0, ph - fraOtherDetails->height()), pw, fraOtherDetails->height());
        comboAuthor->resize(std::max(0, fraOtherDetails->width() - tw(120) - comboAuthor->x()), comboAuthor->height());
        fraDestinations->setGeometry(0, fraDestinations->y(), pw,
                                     std::max(0, fraOtherDetails->y() - fraDestinations->y()));
        lvwDestinations->resize(std::max(0, fraDestinations->width() - tw(120) - lvwDestinations->x()),
                                std::max(0, fraDestinations->height() - tw(120) - lvwDestinations->y()));
        break;
    }
    default:
        break;
    }
}

void frmStory::picHyperlink_Resize()
{
    lblHyperlink->resize(std::max(ql::twips(this, 30), picHyperlink->width() - lblHyperlink->x()),
                         lblHyperlink->height());
}

} // namespace desk
