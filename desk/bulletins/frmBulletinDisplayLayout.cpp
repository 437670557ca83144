// The on-air display's layout, activation and painting: the window converts
// its sizes to twips once, asks the pure layout (BulletinDisplayLayout) and
// places its parts from the answer; the clock surface keeps the clock's
// centre and band in pixels.
#include "frmBulletinDisplay.h"

#include "BulletinDisplayLayout.h"

#include "frmMain/AreaEvents.h"
#include "frmMain/frmMain.h"

#include "spinner/ISpinner.h"

#include "widgets/windows/WindowPlacement.h"

#include "hoverbutton/uHoverButton.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

namespace desk {

namespace {
using displaylayout::TwipsRect;

void place(QWidget *control, const TwipsRect &r)
{
    ql::placeInTwips(control, r.left, r.top, r.width, r.height);
}

double twipsPerPixel(const QWidget *widget, bool across)
{
    const int dpi = across ? widget->logicalDpiX() : widget->logicalDpiY();
    return 1440.0 / (dpi > 0 ? dpi : 96);
}
} // namespace

void frmBulletinDisplay::Form_Resize()
{
    if (!cmdICs || !webReader || !picStoryList)
        return;
    displaylayout::Sizes s;
    s.clientWidth = toTwips(this, width());
    s.clientHeight = toTwips(this, height());
    s.minimised = isMinimized();
    s.recording = m_recording;
    s.paneOpen = m_instantCarts;
    s.clockReady = m_clockReady;
    s.recorderHeight = toTwips(this, ctlRecorder->height());
    s.lblItemsWidth = toTwips(this, lblItems->width());
    s.lblItemsHeight = toTwips(this, lblItems->height());
    s.hovClockWidth = toTwips(this, hovClock->width());
    s.readerLeft = toTwips(this, webReader->x());
    s.paneWidth = toTwips(this, picInstantCarts->width());
    s.cmdICsWidth = toTwips(this, cmdICs->width());
    s.cheeseWidth = toTwips(this, imgCheese->width());
    s.cheeseTop = toTwips(this, imgCheese->y());
    s.cheeseHeight = toTwips(this, imgCheese->height());
    s.spinnerLeft = toTwips(this, picSpinner->x());
    s.spinnerSize = toTwips(this, picSpinner->width());
    s.timeDisplayLeft = toTwips(this, lblTimeDisplay->x());
    s.timeDisplayWidth = toTwips(this, lblTimeDisplay->width());
    s.timeDisplayHeight = toTwips(this, lblTimeDisplay->height());
    const auto l = displaylayout::LayOut(s);
    if (!l)
        return;
    place(ctlRecorder, l->ctlRecorder);
    place(hovReset, l->hovReset);
    place(hovClock, l->hovClock);
    place(pnlTitle, l->pnlTitle);
    place(picInstantCarts, l->picInstantCarts);
    place(cmdICs, l->cmdICs);
    // The instant-cart window fills the open pane right of its button.
    if (m_instantCartsWindow && m_instantCarts) {
        const int left = cmdICs->geometry().right() + 1 + ql::twips(this, 30);
        m_instantCartsWindow->setGeometry(left, 0, std::max(0, picInstantCarts->width() - left),
                                          picInstantCarts->height());
    }
    place(webReader, l->webReader);
    place(imgCheese, l->imgCheese);
    // The clock keeps its square size: only moved.
    picSpinner->move(ql::twips(this, l->picSpinner.left), ql::twips(this, l->picSpinner.top));
    place(lblTimeDisplay, l->lblTimeDisplay);
    lblTimeDisplay->setVisible(m_clockReady);
    place(lblItems, l->lblItems);
    place(picStoryList, l->picStoryList);
    PositionStoryItemsPanels();
}

void frmBulletinDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmBulletinDisplay::picSpinner_Resize()
{
    if (!m_clockReady || !m_clock)
        return;
    // The clock draws into a picture as large as its surface.
    if (m_clockImage.size() != picSpinner->size() && !picSpinner->size().isEmpty()) {
        m_clockImage = QImage(picSpinner->size(), QImage::Format_ARGB32_Premultiplied);
        m_clockImage.fill(picSpinner->palette().color(QPalette::Window));
    }
    const auto surface =
        displaylayout::ClockSurfaceOf(toTwips(this, picSpinner->width()), toTwips(this, picSpinner->height()),
                                      twipsPerPixel(this, true), twipsPerPixel(this, false));
    m_clock->put_CentreX(surface.centreX);
    m_clock->put_CentreY(surface.centreY);
    m_clock->put_BackgroundWidth(surface.backgroundWidth);
}

void frmBulletinDisplay::Form_Activate()
{
    if (webReader)
        webReader->setFocus();
    tmrReader->start();
    picSpinner->update();
}

void frmBulletinDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // In the main window's client area the sub-window is what is activated.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && frame->mdiArea() && !m_activationHooked) {
        m_activationHooked = true;
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, [this, frame](QMdiSubWindow *active) {
            const bool now = active == frame;
            if (now && !m_wasActive)
                Form_Activate();
            m_wasActive = now;
            if (now)
                keepWholeWindow(frame);
        });
    }
}

void frmBulletinDisplay::keepWholeWindow(QMdiSubWindow *frame)
{
    // While the main window is given over to the display, the display stays
    // maximised: a window opened from it (a story's web page) took the
    // maximised place and left the display restored when it went. Once the
    // area's own activation has run.
    QTimer::singleShot(0, frame, [frame] {
        const frmMain *main = MainWindow();
        if (main && main->mbSuperMaximised && frame->isVisible() && !frame->isMaximized() &&
            frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame)
            frame->showMaximized();
    });
}

void frmBulletinDisplay::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A window of its own (outside the client area) is activated itself.
    if (event->type() == QEvent::ActivationChange && isWindow()) {
        if (isActiveWindow() && !m_wasActive)
            Form_Activate();
        m_wasActive = isActiveWindow();
    }
}

void frmBulletinDisplay::paintEvent(QPaintEvent *event)
{
    // The clock draws into its picture whenever something of it changes;
    // its box paints the picture kept, so nothing is drawn again here.
    QWidget::paintEvent(event);
}

} // namespace desk
