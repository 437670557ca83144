// The display's keys (the space bar plays the current item's next cart, the
// keypad's + and - move between items, F5 never reloads the reader, every
// other key goes to the program's studio keys), the clock button and its
// timer, the reader's focus timer, and Reset.
#include "frmBulletinDisplay.h"

#include "cNewsBulletinDisplay.h"

#include "dispatch/Desk4_FN.h"

#include "services/Clock.h"
#include "services/Interaction.h"
#include "utility/TimeText.h"
#include "vb/VirtualKeys.h"

#include "audiostore/Players.h"
#include "hoverbutton/uHoverButton.h"
#include "newscore/items/cNewsBulletin.h"
#include "playout/uVelourPlayer4.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>

namespace desk {

namespace {
constexpr int16_t kKeySpace = 0x20;
constexpr int16_t kKeyF5 = 0x74;
constexpr int16_t kKeyAdd = 0x6B;
constexpr int16_t kKeySubtract = 0x6D;
const QColor kElapsedColour(0, 255, 0);

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

// The keys the window keeps from the main window's shortcuts.
bool ownKey(int16_t keyCode, int16_t shift)
{
    return (keyCode == kKeyF5 && shift == 0) || keyCode == kKeySpace || keyCode == kKeyAdd ||
           keyCode == kKeySubtract;
}
} // namespace

bool frmBulletinDisplay::handlesKeyFirst(QObject *receiver, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride)
        m_keyPassedOn = nullptr;
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget || !isAncestorOf(widget) || !Loaded())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        return ownKey(int16_t(ql::qtKeyToVirtualKey(key->key(), key->modifiers())), shiftOf(key->modifiers()));
    }
    // A key the control did not use comes up to its parents: it has been
    // handled on its way in already.
    return event->type() == QEvent::KeyPress && event != m_keyPassedOn;
}

bool frmBulletinDisplay::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QWidget::eventFilter(watched, event);
    if (!handlesKeyFirst(watched, event))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        key->accept();
        return true;
    }
    const int pressed = ql::qtKeyToVirtualKey(key->key(), key->modifiers());
    if (pressed == 0)
        return false;
    int16_t keyCode = int16_t(pressed);
    Form_KeyDown(keyCode, shiftOf(key->modifiers()));
    if (keyCode == 0)
        return true;
    m_keyPassedOn = event;
    return false;
}

void frmBulletinDisplay::Form_KeyDown(int16_t &KeyCode, int16_t Shift)
{
    switch (KeyCode) {
    case kKeyF5:
        // The reader is never reloaded on air; with Shift, Ctrl or Alt the
        // key drives the players as everywhere.
        if (Shift == 0) {
            KeyCode = 0;
            return;
        }
        break;
    case kKeySpace:
        playNextCart();
        KeyCode = 0;
        return;
    case kKeyAdd:
        if (m_bulletin && m_currentItem < m_bulletin->NumberItems() && mclsBulletinDisplay)
            mclsBulletinDisplay->ScrollToStory(int16_t(m_currentItem + 1));
        KeyCode = 0;
        return;
    case kKeySubtract:
        if (m_currentItem > 1 && mclsBulletinDisplay)
            mclsBulletinDisplay->ScrollToStory(int16_t(m_currentItem - 1));
        KeyCode = 0;
        return;
    default:
        break;
    }
    KeyCode = Desk4_FN::ProcessGlobalKey(KeyCode, Shift, QString(), true, false);
}

void frmBulletinDisplay::playNextCart()
{
    if (m_nextPlayer >= 0 && m_nextPlayer != 9999) {
        if (m_nextPlayer < m_playerTags.size()) {
            const QString tag = m_playerTags.at(m_nextPlayer);
            TogglePlayerAudio(TagStoryNumber(tag), TagAudioIndex(tag));
        }
        return;
    }
    if (m_nextPlayer == 9999) {
        // Every cart of the item has been started: the bar stops what still
        // plays and the item begins again at its first cart.
        const QString prefix = QString::number(m_currentItem) + QLatin1Char('_');
        bool stopped = false;
        for (int p = 1; p < ctlVLPlayer.size(); ++p) {
            playout::uVelourPlayer4 *player = ctlVLPlayer.at(p);
            if (player->Tag.startsWith(prefix) && player->State() == playout::uVelourPlayer4::vsPlaying) {
                player->Stop();
                stopped = true;
            }
        }
        if (!stopped) {
            m_nextPlayer = 1;
            return;
        }
        for (int i = 1; i < m_playerTags.size(); ++i)
            if (TagStoryNumber(m_playerTags.at(i)) == m_currentItem) {
                m_nextPlayer = i;
                break;
            }
        setPlayerPicture(QStringLiteral("playerImage_") + prefix + QLatin1Char('a'),
                             cNewsBulletinDisplay::kPlayerNextPicture);
        return;
    }
    // No next cart worked out: the item's first, when it has one.
    const QRegularExpression first(QStringLiteral("^playerimage_%1_").arg(m_currentItem));
    for (int i = 1; i < m_playerTags.size(); ++i)
        if (first.match(m_playerTags.at(i).toLower()).hasMatch()) {
            TogglePlayerAudio(TagStoryNumber(m_playerTags.at(i)), TagAudioIndex(m_playerTags.at(i)));
            return;
        }
}

void frmBulletinDisplay::hovClock_Click()
{
    m_elapsedClock = !m_elapsedClock;
    hovClock->setPressed(m_elapsedClock);
    if (m_elapsedClock) {
        m_clockStart = services::tickMs();
        hovClock->setBackColor(kElapsedColour);
    } else {
        hovClock->setBackColor(QColor());
    }
    tmrClock_Timer();
}

void frmBulletinDisplay::tmrClock_Timer()
{
    QString text;
    if (m_elapsedClock) {
        text = ql::formatSeconds(double(services::tickMs() - m_clockStart) / 1000.0, ql::tsElapsedTenths);
    } else {
        const QTime now = services::nowLocal().time();
        text = ql::formatSeconds(now.msecsSinceStartOfDay() / 1000.0, ql::tsHMS);
    }
    if (text != m_clockText) {
        m_clockText = text;
        hovClock->setText(text);
    }
}

void frmBulletinDisplay::tmrReader_Timer()
{
    tmrReader->stop();
    if (!webReader)
        return;
    webReader->setFocus();
    if (QWidget *page = webReader->widget())
        if (QWidget *focus = page->findChild<QWidget *>(QStringLiteral("focus")))
            focus->setFocus();
}

void frmBulletinDisplay::hovReset_Click()
{
    const int answer = services::msgBox(QStringLiteral("Are you sure you want to reset this bulletin?"),
                                        services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    if (answer != services::vbYes)
        return;
    if (mclsRecorder && mclsRecorder->State() != audiostore::kRecorderIdle)
        mclsRecorder->Stop(0);
    for (int p = 1; p < ctlVLPlayer.size(); ++p)
        if (ctlVLPlayer.at(p)->State() != playout::uVelourPlayer4::vsReady)
            ctlVLPlayer.at(p)->Stop();
    ClearNextMarkers();
    if (mclsBulletinDisplay)
        mclsBulletinDisplay->ScrollToStory(1);
    MarkNextPlayer(1);
}

} // namespace desk
