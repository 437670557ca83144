/*
 * Shows how far zip work has got and carries the wish to cancel back to it. The worker runs on the
 * same thread: it sets bars and texts, then calls zipStatusStops(), which lets queued clicks and
 * repaints through and reads the flag the Cancel button set. One window is shared through a
 * guarded pointer that turns null when the window is destroyed, so it can be made again later.
 */
#include "frmZipStatus.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace ql {

frmZipStatus::frmZipStatus(QWidget *owner) : QWidget(owner, Qt::Dialog)
{
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);
    setWindowTitle(tr("Zipping - "));
    setFixedSize(twips(this, 4680), twips(this, 1905));
    const auto place = placeInTwips;
    lblMinor = new QLabel(this);
    lblMinor->setObjectName("lblMinor");
    place(lblMinor, 150, 120, 4455, 195);
    prgMinor = new QProgressBar(this);
    prgMinor->setObjectName("prgMinor");
    place(prgMinor, 120, 360, 4395, 315);
    lblMajor = new QLabel(tr("Overall Progress"), this);
    lblMajor->setObjectName("lblMajor");
    place(lblMajor, 150, 780, 4455, 195);
    prgMajor = new QProgressBar(this);
    prgMajor->setObjectName("prgMajor");
    place(prgMajor, 120, 1020, 4395, 315);
    cmdCancel = new QPushButton(tr("Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    place(cmdCancel, 1703, 1500, 1275, 315);
    connect(cmdCancel, &QPushButton::clicked, this, &frmZipStatus::cmdCancel_Click);

    // Load.
    placeOnTopWithoutActivating(this);
    for (QProgressBar *bar : {prgMinor, prgMajor}) {
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    CancelOption = false;
}

void frmZipStatus::setMinorProgress(int16_t value)
{
    // Out-of-range values are clamped before they are kept: 130 becomes 100 and -5 becomes 0, so
    // MinorProgress() agrees with the bar.
    m_minor = static_cast<int16_t>(qBound<int>(0, value, 100));
    prgMinor->setValue(m_minor);
}

void frmZipStatus::setMajorProgress(int16_t value)
{
    m_major = static_cast<int16_t>(qBound<int>(0, value, 100));
    prgMajor->setValue(m_major);
}

void frmZipStatus::Unload()
{
    // The window is only hidden, not destroyed. The constructor's reset does not run again, so
    // bars and texts keep their last values until the next user sets them.
    hide();
    CancelOption = false;
}

void frmZipStatus::cmdCancel_Click()
{
    // The button stays enabled; a second press changes nothing.
    CancelOption = true;
}

void frmZipStatus::showEvent(QShowEvent *event)
{
    centreWindow(this, true);
    QWidget::showEvent(event);
}

void frmZipStatus::closeEvent(QCloseEvent *event)
{
    CancelOption = false;
    QWidget::closeEvent(event);
}

namespace {
QPointer<frmZipStatus> &sharedZipStatus()
{
    static QPointer<frmZipStatus> instance;
    return instance;
}
} // namespace

frmZipStatus *zipStatus()
{
    QPointer<frmZipStatus> &instance = sharedZipStatus();
    // True on first use and again after the window was destroyed, since QPointer clears itself.
    if (!instance) {
        instance = new frmZipStatus;
        // Windows must go before the application object does.
        qAddPostRoutine([] { delete sharedZipStatus().data(); });
    }
    return instance;
}

bool zipStatusStops()
{
    // A copy of the guard, taken before the events run: if they destroy the window, this copy
    // turns null too and the answer is to stop.
    const QPointer<frmZipStatus> window = sharedZipStatus();
    QCoreApplication::processEvents();
    return !window || window->CancelOption;
}

void unloadZipStatus()
{
    if (const QPointer<frmZipStatus> &window = sharedZipStatus())
        window->Unload();
}

} // namespace ql
