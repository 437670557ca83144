#include "frmPublishProgress.h"

#include "forms/Forms.h"
#include "trace/Trace.h"

#include "newscore/publisher/cNewsWKX.h"
#include "services/Clock.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace desk {

namespace {

const QString kName = QStringLiteral("frmPublishProgress");
// How long the finished window stays, and how often the clock is asked
// whether that time has passed.
constexpr qint64 kFinishedShownMs = 1000;
constexpr qint64 kClockCheckMs = 100;

QProgressBar *bar(QWidget *parent, const QString &name)
{
    auto *made = new QProgressBar(parent);
    made->setObjectName(name);
    made->setRange(0, 100);
    made->setValue(0);
    made->setTextVisible(false);
    return made;
}

// A status label that keeps its whole text but shows a long one shortened in
// the middle, so the end of a long file name stays in sight.
class StatusLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(area, int(Qt::AlignLeft | Qt::AlignVCenter),
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

QLabel *statusLabel(QWidget *parent, const QString &name)
{
    auto *made = new StatusLabel(parent);
    made->setObjectName(name);
    // A long file name must not widen the window.
    made->setMinimumWidth(1);
    made->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return made;
}

int percent(double value)
{
    return int(std::lround(std::clamp(value, 0.0, 100.0)));
}

} // namespace

frmPublishProgress::frmPublishProgress(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Publish Progress"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lblDescription = new QLabel(
        QStringLiteral("Tarrow is automatically sending your files to the web server. This may take some time "
                       "depending on your internet connection."),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    lblCurrentStatus = statusLabel(this, QStringLiteral("lblCurrentStatus"));
    prgCurrent = bar(this, QStringLiteral("prgCurrent"));
    lblOverallStatus = statusLabel(this, QStringLiteral("lblOverallStatus"));
    prgOverall = bar(this, QStringLiteral("prgOverall"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPublishProgress::cmdCancel_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblDescription);
    layout->addSpacing(8);
    layout->addWidget(lblCurrentStatus);
    layout->addWidget(prgCurrent);
    layout->addSpacing(4);
    layout->addWidget(lblOverallStatus);
    layout->addWidget(prgOverall);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    setFixedWidth(440);

    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, &frmPublishProgress::closeWhenDue);
    m_cancel = false;
}

frmPublishProgress::~frmPublishProgress()
{
    setNewsWKX(nullptr);
}

frmPublishProgress *frmPublishProgress::Load(QWidget *owner)
{
    if (frmPublishProgress *loaded = Instance())
        return loaded;
    return new frmPublishProgress(owner);
}

frmPublishProgress *frmPublishProgress::Instance()
{
    return dynamic_cast<frmPublishProgress *>(Forms::Find(kName));
}

void frmPublishProgress::ShowProgress()
{
    // Without a local loop: the caller goes on to publish.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    QCoreApplication::processEvents();
}

void frmPublishProgress::setNewsWKX(newscore::cNewsWKX *publisher)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_publisher = publisher;
    m_publishing = publisher != nullptr;
    if (!publisher)
        return;
    m_connections << connect(publisher, &newscore::cNewsWKX::PublishStatus, this,
                             &frmPublishProgress::clsNewsWKX_PublishStatus, Qt::DirectConnection)
                  << connect(publisher, &newscore::cNewsWKX::PublishProgress, this,
                             &frmPublishProgress::clsNewsWKX_PublishProgress, Qt::DirectConnection)
                  << connect(publisher, &newscore::cNewsWKX::PublishFinish, this,
                             &frmPublishProgress::clsNewsWKX_PublishFinish, Qt::DirectConnection);
}

void frmPublishProgress::clsNewsWKX_PublishStatus(const QString &CurrentStatus, const QString &OverallStatus)
{
    lblCurrentStatus->setText(CurrentStatus);
    lblCurrentStatus->repaint();
    lblOverallStatus->setText(OverallStatus);
    lblOverallStatus->repaint();
}

void frmPublishProgress::clsNewsWKX_PublishProgress(double CurrentProgress, double OverallProgress, bool &Cancel)
{
    prgCurrent->setValue(percent(CurrentProgress));
    prgCurrent->repaint();
    prgOverall->setValue(percent(OverallProgress));
    prgOverall->repaint();
    // The one moment a press of Cancel can arrive while the files go.
    QPointer<frmPublishProgress> alive(this);
    QCoreApplication::processEvents();
    if (!alive)
        return;
    Cancel = m_cancel;
}

void frmPublishProgress::clsNewsWKX_PublishFinish(bool SuccessFull)
{
    qlGeneral::WriteTrace(QStringLiteral("frmPublishProgress: the publisher finished, ") +
                              (SuccessFull ? QStringLiteral("successfully") : QStringLiteral("without success")),
                          qlGeneral::kTraceStepLevel);
    m_publishing = false;
    cmdCancel->setEnabled(false);
    m_closeAt = services::tickMs() + kFinishedShownMs;
    closeWhenDue();
}

void frmPublishProgress::closeWhenDue()
{
    if (m_closeAt < 0)
        return;
    const qint64 left = m_closeAt - services::tickMs();
    if (left <= 0) {
        m_closeAt = -1;
        Unload(vbFormCode);
        return;
    }
    m_closeTimer.start(int(std::min(left, kClockCheckMs)));
}

void frmPublishProgress::cmdCancel_Click()
{
    m_cancel = true;
    cmdCancel->setEnabled(false);
}

void frmPublishProgress::reject()
{
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
}

void frmPublishProgress::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (UnloadMode == vbFormControlMenu && m_publishing) {
        if (cmdCancel->isEnabled())
            cmdCancel_Click();
        Cancel = true;
    }
}

void frmPublishProgress::Form_Unload(bool &)
{
    m_closeTimer.stop();
    m_closeAt = -1;
    m_cancel = false;
    setNewsWKX(nullptr);
}

} // namespace desk
