#include "uRecorder.h"

#include "audiostore/Players.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTime>
#include <QToolButton>

namespace controls {

namespace {

// A 24 by 24 picture for the button, drawn by `draw`.
template <typename Draw>
QIcon buttonPicture(Draw draw)
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return QIcon(picture);
}

// The button's picture: a red disc to record, a square to stop.
QIcon recordPicture(bool recording)
{
    return buttonPicture([recording](QPainter &painter) {
        painter.setPen(QPen(QColor(96, 0, 0), 1));
        if (recording) {
            painter.setBrush(QColor(64, 64, 64));
            painter.drawRect(QRectF(5.5, 5.5, 13, 13));
        } else {
            painter.setBrush(QColor(220, 0, 0));
            painter.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        }
    });
}

// The button's picture after a fault: the record disc, greyed and struck
// through, as a dead input.
QIcon faultPicture()
{
    return buttonPicture([](QPainter &painter) {
        painter.setPen(QPen(QColor(64, 64, 64), 1));
        painter.setBrush(QColor(160, 160, 160));
        painter.drawEllipse(QRectF(3.5, 3.5, 17, 17));
        painter.setPen(QPen(QColor(200, 0, 0), 3));
        painter.drawLine(QPointF(5, 19), QPointF(19, 5));
    });
}

const QString kNoSound = QStringLiteral("No sound from the input");

} // namespace

uRecorder::uRecorder(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlRecorder"));
    cmdRecord = new QToolButton(this);
    cmdRecord->setObjectName(QStringLiteral("cmdRecord"));
    cmdRecord->setFocusPolicy(Qt::NoFocus);
    cmdRecord->setIconSize(QSize(24, 24));
    cmdRecord->setAutoRaise(true);
    lblState = new QLabel(this);
    lblState->setObjectName(QStringLiteral("lblState"));
    lblTime = new QLabel(this);
    lblTime->setObjectName(QStringLiteral("lblTime"));
    lblTime->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblTime->setAlignment(Qt::AlignCenter);
    lblTime->setToolTip(QStringLiteral("Time recorded"));
    QFont large = lblTime->font();
    large.setPointSize(large.pointSize() + 4);
    large.setBold(true);
    lblTime->setFont(large);
    lblState->setFont(large);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(cmdRecord);
    row->addWidget(lblState, 1);
    row->addWidget(lblTime);
    lblTime->setMinimumWidth(QFontMetrics(large).horizontalAdvance(QStringLiteral("00:00:00")) + 24);
    connect(cmdRecord, &QToolButton::clicked, this, &uRecorder::RecordClick);
    m_refresh.setInterval(250);
    connect(&m_refresh, &QTimer::timeout, this, &uRecorder::Refresh);
    Refresh();
}

void uRecorder::setRecorder(audiostore::Recorder *recorder)
{
    m_recorder = recorder;
    Refresh();
}

int32_t uRecorder::State() const
{
    return m_recorder ? m_recorder->State() : audiostore::kRecorderIdle;
}

QString uRecorder::StateText(int32_t state)
{
    if (state == audiostore::kRecorderArmed)
        return QStringLiteral("Waiting for level");
    if (audiostore::IsRecording(state))
        return QStringLiteral("Recording");
    if (state == audiostore::kRecorderIdle)
        return QStringLiteral("Closed");
    return QStringLiteral("Busy");
}

void uRecorder::ShowFault(const QString &reason)
{
    m_fault = reason.trimmed();
    m_faultBeforeStop = State() != audiostore::kRecorderIdle;
    m_shownState = -1;
    Refresh();
}

void uRecorder::Refresh()
{
    const int32_t state = State();
    const bool running = state != audiostore::kRecorderIdle;
    if (!running)
        m_faultBeforeStop = false;
    if (running && !m_faultBeforeStop && !m_fault.isEmpty()) {
        m_fault.clear();
        m_shownState = -1;
    }
    if (state != m_shownState) {
        m_shownState = state;
        const bool fault = !m_fault.isEmpty();
        lblState->setText(fault ? kNoSound : StateText(state));
        lblState->setToolTip(m_fault);
        cmdRecord->setIcon(fault ? faultPicture() : recordPicture(running));
        const QString tip = running ? QStringLiteral("Stop Recording") : QStringLiteral("Record");
        cmdRecord->setToolTip(fault ? QStringLiteral("Record (%1)").arg(kNoSound.toLower()) : tip);
        cmdRecord->setAccessibleDescription(m_fault);
    }
    const float seconds = m_recorder && state != audiostore::kRecorderIdle ? m_recorder->RecordedLength() : 0.0f;
    // Whole seconds: a clock does not round up.
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
    if (lblTime->text() != time)
        lblTime->setText(time);
}

void uRecorder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Refresh();
    m_refresh.start();
}

void uRecorder::hideEvent(QHideEvent *event)
{
    m_refresh.stop();
    QWidget::hideEvent(event);
}

} // namespace controls
