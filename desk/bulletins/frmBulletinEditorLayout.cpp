// The bulletin editor's layout: each box's resize event converts its size to
// twips once, asks the pure layout (BulletinEditorLayout) and places the
// controls from the answer.
#include "frmBulletinEditor.h"

#include "BulletinEditorLayout.h"

#include "frmMain/AreaEvents.h"
#include "startup/NewsProgram.h"

#include "widgets/controls/uComboImageBox.h"
#include "widgets/windows/WindowPlacement.h"

#include "hoverbutton/uHoverButton.h"
#include "newscore/controls/bulletin/uBulletin.h"
#include "newscore/items/cNewsBulletin.h"
#include "setup/cSettings.h"
#include "webbrowser/uWebBrowser.h"
#include "website/ctlWebsite.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTabWidget>
#include <QToolBar>

namespace desk {

namespace {

using bulletinlayout::TwipsRect;

void place(QWidget *control, const TwipsRect &r)
{
    ql::placeInTwips(control, r.left, r.top, r.width, r.height);
}

int twipsOf(const QWidget *widget, int pixels)
{
    return toTwips(widget, pixels);
}

bool clockWanted()
{
    const auto &settings = newsProgram().ProgramSettings;
    return settings && settings->BulletinsDisplayPlayoutClock;
}

} // namespace

void frmBulletinEditor::hookLayout()
{
    const auto onResize = [](QWidget *widget, std::function<void()> handler) {
        new EventHook(widget, {QEvent::Resize}, [handler = std::move(handler)](QEvent *) { handler(); });
    };
    onResize(picHeader, [this] { picHeader_Resize(); });
    onResize(picPreview, [this] { picPreview_Resize(); });
    onResize(picBulletin, [this] { picBulletin_Resize(); });
    onResize(picRunningOrderClock, [this] { picRunningOrderClock_Resize(); });
    // Each tab's page holds its controls inside a margin.
    onResize(picBulletin->parentWidget(), [this] {
        QWidget *page = picBulletin->parentWidget();
        place(picBulletin,
              bulletinlayout::LayOutBulletinPage(twipsOf(page, page->width()), twipsOf(page, page->height())));
    });
    onResize(wbBody->parentWidget(), [this] {
        QWidget *page = wbBody->parentWidget();
        const auto l = bulletinlayout::LayOutStoriesPage(
            twipsOf(page, page->width()), twipsOf(page, page->height()), twipsOf(this, hovRemoveAmend->width()),
            twipsOf(this, hovRemoveAmend->height()), twipsOf(this, hovAmendment->height()));
        place(hovRemoveAmend, l.hovRemoveAmend);
        place(hovAmendment, l.hovAmendment);
        place(wbBody, l.wbBody);
    });
    onResize(picPreview->parentWidget(), [this] {
        QWidget *page = picPreview->parentWidget();
        const auto l = bulletinlayout::LayOutPreviewPage(twipsOf(page, page->width()), twipsOf(page, page->height()),
                                                         twipsOf(this, picWKXButtons->width()));
        place(picWKXButtons, l.picWKXButtons);
        place(picPreview, l.picPreview);
        cmdCancelPublish->move(cmdCancelPublish->x(),
                               bulletinlayout::CancelPublishTop(picWKXButtons->height(), cmdCancelPublish->height()));
    });
}

void frmBulletinEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmBulletinEditor::Form_Resize()
{
    // The toolbar and the header run across the top, as boxes aligned there.
    const int toolbarHeight = toolbarMain->sizeHint().height();
    toolbarMain->setGeometry(0, 0, width(), toolbarHeight);
    picHeader->setGeometry(0, toolbarHeight + ql::twips(this, 45), width(), picHeader->height());

    const auto *frame = qobject_cast<const QMdiSubWindow *>(parentWidget());
    bulletinlayout::WindowSizes sizes;
    sizes.clientWidth = twipsOf(this, width());
    sizes.clientHeight = twipsOf(this, height());
    sizes.minimised = isMinimized() || (frame && frame->isMinimized());
    sizes.toolbarTop = twipsOf(this, toolbarMain->y());
    sizes.toolbarHeight = twipsOf(this, toolbarMain->height());
    sizes.headerTop = twipsOf(this, picHeader->y());
    sizes.headerHeight = twipsOf(this, picHeader->height());
    sizes.bulletinTabWidth = twipsOf(this, tbsBulletin->width());
    const auto l = bulletinlayout::LayOutWindow(sizes);
    if (!l)
        return;
    lineDark->setGeometry(0, ql::twips(this, l->lineDarkTop), width(), 1);
    lineLight->setGeometry(0, ql::twips(this, l->lineLightTop), width(), 1);
    place(tbsBulletin, l->tbsBulletin);
    place(tbsStories, l->tbsStories);
    place(tbsWKXPreview, l->tbsWKXPreview);
}

void frmBulletinEditor::picHeader_Resize()
{
    bulletinlayout::HeaderSizes s;
    s.width = twipsOf(this, picHeader->width());
    s.height = twipsOf(this, picHeader->height());
    s.locked = !picLocked->isHidden();
    s.lockedWidth = twipsOf(this, picLocked->width());
    s.lockedHeight = twipsOf(this, picLocked->height());
    s.comboWidth = twipsOf(this, comboCategory->width());
    s.lblCategoryWidth = twipsOf(this, lblCategory->width());
    s.titleLeft = twipsOf(this, txtItemTitle->x());
    s.panelTopHeight = twipsOf(this, qMax(2, pnlHeaderTop->sizeHint().height()));
    s.panelBottomHeight = s.panelTopHeight;
    s.toolbarLeft = twipsOf(this, toolbarMain->x());
    if (QWidget *holder = toolbarMain->widgetForAction(toolbarButton(QStringLiteral("readbulletinplaceholder"))))
        s.placeholderLeft = twipsOf(this, holder->x());
    const auto l = bulletinlayout::LayOutHeader(s);
    place(picLocked, l.picLocked);
    comboCategory->move(ql::twips(this, l.comboCategoryLeft), comboCategory->y());
    lblCategory->move(ql::twips(this, l.lblCategoryLeft), lblCategory->y());
    txtItemTitle->resize(ql::twips(this, l.txtItemTitleWidth), txtItemTitle->height());
    place(pnlHeaderTop, l.pnlHeaderTop);
    place(pnlHeaderBottom, l.pnlHeaderBottom);
    // Over its placeholder, centred on the toolbar's height.
    cmdReadBulletin->move(ql::twips(this, l.cmdReadBulletinLeft),
                          toolbarMain->y() + (toolbarMain->height() - cmdReadBulletin->height()) / 2);
    cmdReadBulletin->raise();
}

void frmBulletinEditor::picPreview_Resize()
{
    place(ctlWebsite1,
          bulletinlayout::LayOutWebsite(twipsOf(this, picPreview->width()), twipsOf(this, picPreview->height()),
                                        twipsOf(this, ctlWebsite1->x()), twipsOf(this, ctlWebsite1->y())));
}

void frmBulletinEditor::picBulletin_Resize()
{
    const auto l =
        bulletinlayout::LayOutRunningOrder(twipsOf(this, picBulletin->width()), twipsOf(this, picBulletin->height()),
                                           twipsOf(this, toolFixed->sizeHint().height()), clockWanted());
    place(toolFixed, l.toolFixed);
    picRunningOrderClock->setVisible(l.clockVisible);
    if (l.clockVisible)
        place(picRunningOrderClock, l.picRunningOrderClock);
    place(ctlBulletin, l.ctlBulletin);
}

void frmBulletinEditor::picRunningOrderClock_Resize()
{
    // The hand's starting point follows the box: its centre; the clock is
    // centred again in the box's new size.
    lineClockPosition->move(picRunningOrderClock->width() / 2, picRunningOrderClock->height() / 2);
    UpdateRunningOrderClock();
}

} // namespace desk
