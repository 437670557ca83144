#include "uMiniPlayer.h"

#include "audiostore/HDItem.h"
#include "audiostore/Players.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace controls {

namespace {

constexpr int32_t kPlay = 5;
constexpr int32_t kPause = 9;
constexpr int32_t kCue = 11;
constexpr int32_t kStop = 18;
constexpr int32_t kPositionEvent = 111;

QString minutesAndSeconds(double seconds)
{
    const int whole = int(std::ceil(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QToolButton *button(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setText(tip);
    b->setToolTip(tip);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

} // namespace

uMiniPlayer::uMiniPlayer(QWidget *parent)
    : QWidget(parent),
      cmdPlay(button(this, "cmdPlay", QStyle::SP_MediaPlay, QStringLiteral("Play"))),
      cmdCue(button(this, "cmdCue", QStyle::SP_MediaSkipBackward, QStringLiteral("Cue"))),
      cmdPause(button(this, "cmdPause", QStyle::SP_MediaPause, QStringLiteral("Pause"))),
      cmdStop(button(this, "cmdStop", QStyle::SP_MediaStop, QStringLiteral("Stop"))),
      m_title(new QLabel(this)), m_timeLeft(new QLabel(this)), m_state(new QLabel(this)),
      m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("uMiniPlayer"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setFixedHeight(int(std::lround(kDesignHeight * logicalDpiY() / 1440.0)));

    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_timeLeft->setObjectName(QStringLiteral("lblTimeLeft"));
    m_timeLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_state->setObjectName(QStringLiteral("lblState"));
    m_progress->setObjectName(QStringLiteral("prgPosition"));
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(8);

    auto *top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(m_timeLeft);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    for (QToolButton *b : {cmdPlay, cmdCue, cmdPause, cmdStop})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_state);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 2);
    column->setSpacing(2);
    column->addLayout(top);
    column->addWidget(m_progress);
    column->addLayout(buttons);

    connect(cmdPlay, &QToolButton::clicked, this, [this] { request(&uMiniPlayer::PlayRequest, kPlay); });
    connect(cmdCue, &QToolButton::clicked, this, [this] { request(&uMiniPlayer::CueRequest, kCue); });
    connect(cmdPause, &QToolButton::clicked, this, [this] { request(&uMiniPlayer::PauseRequest, kPause); });
    connect(cmdStop, &QToolButton::clicked, this, [this] { request(&uMiniPlayer::StopRequest, kStop); });
    Refresh();
}

void uMiniPlayer::setPlayer(audiostore::Player *player)
{
    m_player = player;
    Refresh();
}

int uMiniPlayer::toTwips(int pixels, bool vertical) const
{
    const int dpi = vertical ? logicalDpiY() : logicalDpiX();
    return int(std::lround(pixels * 1440.0 / (dpi > 0 ? dpi : 96)));
}

int uMiniPlayer::ScreenLeft() const { return toTwips(mapToGlobal(QPoint(0, 0)).x(), false); }
int uMiniPlayer::ScreenTop() const { return toTwips(mapToGlobal(QPoint(0, 0)).y(), true); }
int uMiniPlayer::ScreenWidth() const { return toTwips(width(), false); }

void uMiniPlayer::request(void (uMiniPlayer::*signal)(bool &), int32_t command)
{
    bool cancel = false;
    emit(this->*signal)(cancel);
    if (!cancel)
        execute(command);
    Refresh();
}

bool uMiniPlayer::execute(int32_t command)
{
    if (m_command)
        return m_command(command);
    if (!m_player)
        return false;
    switch (command) {
    case kPlay:
        return m_player->Play(nullptr, -1);
    case kCue:
        return m_player->Cue(nullptr, -1);
    case kStop:
        return m_player->Stop(0.0f);
    default:
        return false;
    }
}

void uMiniPlayer::PlayerEvent(int32_t EventCode, double Value1)
{
    if (EventCode == kPositionEvent)
        showPosition(Value1);
    else
        Refresh();
}

void uMiniPlayer::Refresh()
{
    const std::shared_ptr<audiostore::HDItem> item = m_player ? m_player->HDItem() : nullptr;
    m_fullTitle = item ? item->Title() : QString();
    showTitle();
    m_title->setToolTip(item ? item->HDReference() + QStringLiteral(" ") + item->Title() : QString());
    const int32_t state = m_player ? m_player->State() : audiostore::kPlayerClosed;
    QString stateText;
    switch (state) {
    case audiostore::kPlayerPlaying:
        stateText = QStringLiteral("Playing");
        break;
    case audiostore::kPlayerCued:
        stateText = QStringLiteral("Cued");
        break;
    case kPause:
        stateText = QStringLiteral("Paused");
        break;
    case audiostore::kPlayerClosed:
        stateText = m_player ? QStringLiteral("Empty") : QString();
        break;
    default:
        stateText = QStringLiteral("Busy");
        break;
    }
    m_state->setText(stateText);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, state == audiostore::kPlayerPlaying ? QColor(0xC8, 0xF0, 0xC8)
                                       : state == audiostore::kPlayerCued ? QColor(0xFF, 0xF4, 0xC0)
                                                                           : QColor(0xF0, 0xF0, 0xF0));
    setPalette(palette);
    showPosition(m_player && item ? m_player->Position() : 0.0);
}

void uMiniPlayer::showPosition(double seconds)
{
    const std::shared_ptr<audiostore::HDItem> item = m_player ? m_player->HDItem() : nullptr;
    const double length = item ? item->Length() : 0.0;
    if (!item || length <= 0) {
        m_timeLeft->setText(item ? minutesAndSeconds(0) : QString());
        m_progress->setValue(0);
        return;
    }
    m_timeLeft->setText(minutesAndSeconds(length - seconds));
    m_progress->setValue(int(std::clamp(seconds * 100.0 / length, 0.0, 100.0)));
}

void uMiniPlayer::showTitle()
{
    const int room = std::max(20, width() - m_timeLeft->sizeHint().width() - 16);
    m_title->setText(m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, room));
}

void uMiniPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showTitle();
}

QString uMiniPlayer::TitleText() const { return m_fullTitle; }
QString uMiniPlayer::TimeLeftText() const { return m_timeLeft->text(); }
QString uMiniPlayer::StateText() const { return m_state->text(); }
int uMiniPlayer::ProgressPercent() const { return m_progress->value(); }

void uMiniPlayer::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    emit Clicked();
}

// The host answers with effect 1 to take the drag as a copy; anything else refuses it.
static void answerDrag(QDropEvent *event, int effect)
{
    if (effect == 1) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void uMiniPlayer::dragEnterEvent(QDragEnterEvent *event)
{
    dragMoveEvent(event);
}

void uMiniPlayer::dragMoveEvent(QDragMoveEvent *event)
{
    int effect = 0;
    emit OLEDragOver(event->mimeData(), effect);
    answerDrag(event, effect);
}

void uMiniPlayer::dropEvent(QDropEvent *event)
{
    int effect = 0;
    emit OLEDragDrop(event->mimeData(), effect);
    answerDrag(event, effect);
    Refresh();
}

} // namespace controls
