/*
 * Shows a task line, a bar and an optional Cancel button for work that runs elsewhere. Progress
 * comes in through SetProgress, or as text in a hidden label whose Change signal is turned into a
 * SetProgress call. A press of Cancel, or Escape while the button is offered, sets BeenCancelled
 * and emits Cancelled; stopping is left to the caller. setShowCancel also sizes the window from
 * the placed controls, so it can run only after they have been laid out.
 */
#include "frmProgress.h"

#include "WindowPlacement.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "vb/VbMath.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>

namespace ql {

namespace {
// Design placements in twips: left, top, width, height.
constexpr int kClientHeight = 600;
// Space to the right of the last control. With Cancel the window is 5400 + 435 + 120 = 5955 twips
// wide, without it 1200 + 4095 + 120 = 5415, before any widening for the font.
constexpr int kMargin = 120;
} // namespace

frmProgress::frmProgress(QWidget *owner) : QWidget(owner, Qt::Dialog)
{
    setWindowTitle(tr("Progress"));
    const auto place = placeInTwips;
    lblCurrentTaskDesc = new QLabel(tr("Current Task:"), this);
    lblCurrentTaskDesc->setObjectName("lblCurrentTaskDesc");
    place(lblCurrentTaskDesc, 120, 120, 960, 195);
    lblCurrentTask = new ChangeLabel(this);
    lblCurrentTask->setObjectName("lblCurrentTask");
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblCurrentTask->setFont(bold);
    place(lblCurrentTask, 1200, 120, 4095, 195);
    progOverallProcess = new QProgressBar(this);
    progOverallProcess->setObjectName("progOverallProcess");
    progOverallProcess->setRange(0, 100);
    progOverallProcess->setTextVisible(false);
    place(progOverallProcess, 1200, 360, 4095, 135);
    lblHiddenProgress = new ChangeLabel(this);
    lblHiddenProgress->setObjectName("lblHiddenProgress");
    place(lblHiddenProgress, 120, 360, 555, 195);
    lblHiddenProgress->setVisible(false);
    cmdCancel = new QToolButton(this);
    cmdCancel->setObjectName("cmdCancel");
    cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cmdCancel->setToolTip(tr("Cancel"));
    cmdCancel->setAutoRaise(false);
    place(cmdCancel, 5400, 120, 435, 435);
    // Where the screen's font is wider than the design's, the caption keeps
    // its whole text and the task, the bar and the button move right with it.
    const int wider = lblCurrentTaskDesc->sizeHint().width() - lblCurrentTaskDesc->width();
    // If the caption needs 80 pixels where 64 were placed, the three controls move right by 16.
    // This must precede setShowCancel, which reads their positions to size the window.
    if (wider > 0) {
        lblCurrentTaskDesc->resize(lblCurrentTaskDesc->sizeHint().width(), lblCurrentTaskDesc->height());
        for (QWidget *w : {static_cast<QWidget *>(lblCurrentTask), static_cast<QWidget *>(progOverallProcess),
                           static_cast<QWidget *>(cmdCancel)})
            w->move(w->x() + wider, w->y());
    }

    connect(cmdCancel, &QToolButton::clicked, this, &frmProgress::cmdCancel_Click);
    connect(lblHiddenProgress, &ChangeLabel::Change, this, &frmProgress::lblHiddenProgress_Change);
    connect(lblCurrentTask, &ChangeLabel::Change, this, &frmProgress::lblCurrentTask_Change);

    // Load: on top of the window that started the work, without the focus.
    placeOnTopWithoutActivating(this);
    setShowCancel(m_showCancel);
    BeenCancelled = false;
    cmdCancel->setEnabled(true);
}

// The right edge of the last visible control, Cancel or the bar, sets the width. Withdrawing the
// button leaves BeenCancelled as it was, which is why Unload and closeEvent clear it themselves.
void frmProgress::setShowCancel(bool show)
{
    m_showCancel = show;
    const QRect edge = show ? cmdCancel->geometry() : progOverallProcess->geometry();
    setFixedSize(edge.x() + edge.width() + twips(this, kMargin), twips(this, kClientHeight));
    cmdCancel->setVisible(show);
    if (show) {
        cmdCancel->setEnabled(true);
        BeenCancelled = false;
    }
}

void frmProgress::SetBackColour(int32_t NewColour)
{
    const QColor colour = oleColourToQColor(NewColour);
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(lblCurrentTaskDesc),
                       static_cast<QWidget *>(lblCurrentTask)}) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, colour);
        w->setPalette(palette);
        // A child widget does not paint its own palette's window colour unless this is on.
        w->setAutoFillBackground(true);
    }
}

void frmProgress::SetCurrentTaskCaption(const QString &NewCaption)
{
    lblCurrentTask->setText(NewCaption);
}

void frmProgress::SetWindowCaption(const QString &NewCaption)
{
    setWindowTitle(NewCaption);
}

void frmProgress::SetProgress(int16_t NewValue)
{
    // QProgressBar ignores a value outside its range, so 150 would leave the bar where it was;
    // held to the range it moves to 100.
    progOverallProcess->setValue(globalUtility().ClampLong(NewValue, progOverallProcess->minimum(),
                                                           progOverallProcess->maximum()));
}

void frmProgress::Unload()
{
    hide();
    setShowCancel(false);
    BeenCancelled = false;
}

void frmProgress::cmdCancel_Click()
{
    // Disabled first, so a further press does nothing until Cancel is offered again. The flag is
    // set before the signal, so a slot connected to Cancelled already reads it as true.
    cmdCancel->setEnabled(false);
    BeenCancelled = true;
    emit Cancelled();
}

void frmProgress::lblHiddenProgress_Change()
{
    // The number at the start of the text, halves to even; a number beyond
    // any bar is held within the bar's range like any other.
    const double value = vbRound(vbVal(lblHiddenProgress->text()));
    // Held as a double before the cast, because a text such as 70000 does not fit into int16_t;
    // here it becomes 100. A text of 42.5 gives 42, and 43.5 gives 44.
    const double held = qBound<double>(progOverallProcess->minimum(), value, progOverallProcess->maximum());
    SetProgress(static_cast<int16_t>(held));
}

// repaint() draws at once, where update() would wait for an event loop that a busy caller may not
// be running.
void frmProgress::lblCurrentTask_Change()
{
    // A caller that does not yield still shows each task.
    if (lblCurrentTask->isVisible())
        lblCurrentTask->repaint();
}

void frmProgress::keyPressEvent(QKeyEvent *event)
{
    // Escape is consumed even when Cancel is hidden or already pressed. Going through click()
    // gives it the same path as the mouse.
    if (event->key() == Qt::Key_Escape) {
        if (cmdCancel->isVisibleTo(this) && cmdCancel->isEnabled())
            cmdCancel->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Closing by the title bar resets the window like Unload; it does not count as a press of Cancel,
// and Cancelled is not emitted.
void frmProgress::closeEvent(QCloseEvent *event)
{
    setShowCancel(false);
    BeenCancelled = false;
    QWidget::closeEvent(event);
}

void frmProgress::showEvent(QShowEvent *event)
{
    // Centred on the first show only. Unload does not reset m_placed, so a window shown again
    // stays where the person moved it.
    if (!m_placed) {
        centreWindow(this, false);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

} // namespace ql
