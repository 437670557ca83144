// The latest captured audio panel on the open-items bar: the capture program
// notes its newest cart in the news database; while a new one is recent
// enough the panel names it (and flashes when the person wants), and a click
// opens it or shows the latest capture in the carts pane.
#include "frmMain.h"

#include "frmMain/AreaEvents.h"

#include "dispatch/Desk4_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "utility/DayAndTime.h"
#include "vb/VbMath.h"
#include "widgets/windows/WindowPlacement.h"

#include "audiobrowser/uAudioBrowser.h"
#include "audiostore/DuzoRazAudio.h"
#include "directory/DirectoryUser.h"
#include "directory/UserPreferences.h"
#include "newscore/database/CartRanges.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/general/CoreTextRoutines.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace desk {

namespace {

// Captures younger than this many seconds are named when nobody is logged on.
constexpr int32_t kDefaultCaptureAge = 1800;
const QString kQuietCaption = QStringLiteral("Latest Captured Audio");
const QColor kFlashRed(255, 0, 0);

bool isRed(const QLabel &panel)
{
    return panel.autoFillBackground() && panel.palette().color(QPalette::Window) == kFlashRed;
}

void setRed(QLabel &panel, bool red)
{
    QPalette palette = panel.palette();
    palette.setColor(QPalette::Window, red ? kFlashRed : QApplication::palette().color(QPalette::Base));
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
}

// A moment's wall-clock fields, without its zone, for second counts between
// two local times.
QDateTime wallClock(const QDateTime &moment)
{
    return QDateTime(moment.date(), moment.time(), Qt::UTC);
}

} // namespace

void frmMain::connectCapturedAudio()
{
    tmrFlashLatestAudio->setProperty("Tag", QString());
    connect(tmrCheckCapturedAudio, &QTimer::timeout, this, &frmMain::tmrCheckCapturedAudio_Timer);
    connect(tmrFlashLatestAudio, &QTimer::timeout, this, &frmMain::tmrFlashLatestAudio_Timer);
    pnlLatestAudioInner->setCursor(Qt::PointingHandCursor);
    new EventHook(pnlLatestAudioInner, {QEvent::MouseButtonRelease}, [this](QEvent *event) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && pnlLatestAudioInner->rect().contains(mouse->position().toPoint()))
            pnlLatestAudioInner_Click();
    });
    // The first check comes ten seconds after the window is made, the
    // following ones every thirty.
    tmrCheckCapturedAudio->start();
}

void frmMain::tmrCheckCapturedAudio_Timer()
{
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->DatabaseInfo())
        return;
    int32_t ageLimit = kDefaultCaptureAge;
    if (mclsCurrentUser)
        ageLimit = mclsCurrentUser->Preferences().RecentUnreadItemsDuration();
    tmrCheckCapturedAudio->setInterval(30000);

    const auto connection = db->ADOConnection();
    const QString cart = newscore::GetLastCapturedAudio(connection.get());
    const double captured = newscore::GetLastCapturedAudioDate(connection.get());
    const auto audio = programObjects().DuzoRazAudio;
    if (!audio || !audio->IsValidCartNumber(cart) || captured == m_lastCaptureSeen)
        return;
    const QDateTime capturedAt = ql::oleToDateTime(captured);
    if (wallClock(capturedAt).secsTo(wallClock(services::nowLocal())) <= ageLimit) {
        tmrFlashLatestAudio->setProperty("Tag", cart);
        const QString text =
            QStringLiteral("Cart ") + cart + QStringLiteral("...") + capturedAt.toString(QStringLiteral("hh:mm:ss"));
        pnlLatestAudioInner->setText(newscore::FitTextToWidth(QFontMetrics(picMainTabs->font()), text,
                                                              pnlLatestAudioInner->width() - ql::twips(this, 120)));
        tmrFlashLatestAudio->stop();
        if (mclsCurrentUser &&
            mclsCurrentUser->Preferences().GetValue(QStringLiteral("AudioFlashOnCapture4"), false).toBool()) {
            setRed(*pnlLatestAudioInner, true);
            tmrFlashLatestAudio->start();
        }
    }
    // An old capture is remembered too, so it is never named later.
    m_lastCaptureSeen = captured;
}

void frmMain::tmrFlashLatestAudio_Timer()
{
    setRed(*pnlLatestAudioInner, !isRed(*pnlLatestAudioInner));
}

void frmMain::pnlLatestAudioInner_Click()
{
    tmrFlashLatestAudio->stop();
    setRed(*pnlLatestAudioInner, false);
    pnlLatestAudioInner->setText(kQuietCaption);
    const QString flagged = tmrFlashLatestAudio->property("Tag").toString();
    if (ql::vbVal(flagged) > 0) {
        Desk4_FN::OpenAudioEditor(this, flagged);
        tmrFlashLatestAudio->setProperty("Tag", QStringLiteral("0"));
        return;
    }
    SetActivePane(2);
    if (!MainTabsVisible())
        setMainTabsVisible(true);
    const auto &db = newsProgram().NewsDB;
    const auto audio = programObjects().DuzoRazAudio;
    const QString latest =
        db && db->ADOConnection() ? newscore::GetLastCapturedAudio(db->ADOConnection().get()) : QString();
    if (audio && audio->IsValidCartNumber(latest)) {
        // The capture with up to five carts above it.
        const int highest = ql::vbRoundToInt(ql::vbVal(audio->GetMaxCartNumber()));
        const int above = std::clamp(ql::vbRoundToInt(ql::vbVal(latest)) - 5, 1, std::max(1, highest));
        ctlCartBrowser->setHDReference(QString::number(above));
        ctlCartBrowser->setHDReference(latest);
    } else {
        CartBrowser->setFocus();
    }
}

} // namespace desk
