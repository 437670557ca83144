// The main window's clock and housekeeping timers: the story-list clock four
// times a second, and every 30 seconds while a news database is open the
// database's health check (which opens a lost connection again) and the
// check whether the database-wide settings were changed on another
// workstation, with the offer to reload them.
#include "frmMain.h"

#include "ClockPanel.h"

#include "dispatch/ItemWindows.h"
#include "interfaces/IfrmBulletinDisplay.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "setup/cSettings.h"

#include "trace/Trace.h"
#include "vb/OleColour.h"

#include "audiostore/DuzoRazAudio.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/newsdb/cNewsDB.h"
#include "newscore/settings/cNewsDBSettings.h"
#include "services/Clock.h"
#include "services/Interaction.h"

#include <QLabel>
#include <QTimer>
#include <exception>

namespace desk {

namespace {

const QString LF = QStringLiteral("\n");

void setPanelColour(QLabel &panel, QPalette::ColorRole role, int32_t oleColour)
{
    QPalette palette = panel.palette();
    palette.setColor(role, ql::oleColourToQColor(oleColour));
    panel.setPalette(palette);
}

// A bulletin on air is not interrupted by a question.
bool BulletinDisplayOnScreen()
{
    for (Form *display : ItemWindows::OfKind<IfrmBulletinDisplay>())
        if (ItemWindows::IsVisible(*display))
            return true;
    return false;
}

} // namespace

void frmMain::connectTimers()
{
    pnlClockInner->setAutoFillBackground(true);
    m_clockPanel = std::make_unique<ClockPanel>(
        ClockPanel::Writers{[this](const QString &caption) { pnlClockInner->setText(caption); },
                            [this](int32_t colour) { setPanelColour(*pnlClockInner, QPalette::Window, colour); },
                            [this](int32_t colour) { setPanelColour(*pnlClockInner, QPalette::WindowText, colour); }});
    connect(tmrClock, &QTimer::timeout, this, &frmMain::tmrClock_Timer);
    connect(tmrHousekeeping, &QTimer::timeout, this, &frmMain::tmrHousekeeping_Timer);
}

void frmMain::tmrClock_Timer()
{
    const auto &settings = newsProgram().ProgramSettings;
    if (!settings || !settings->ShowStoryListClock)
        return;
    // The clock keeps its last caption and colours when a tick fails.
    try {
        m_clockPanel->Tick(services::nowLocal().time(), settings->ClockWarningSeconds,
                           settings->ClockUrgentWarningSeconds);
    } catch (const std::exception &) {
    }
}

void frmMain::tmrHousekeeping_Timer()
{
    // The carts this workstation was given stay its own while it runs.
    if (const auto &store = programObjects().DuzoRazAudio)
        store->KeepClaims();
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->Settings())
        return;
    // An idle workstation gets its lost connection back by itself; nothing
    // else of the tick can work without it.
    if (!db->CheckDatabaseHealthy())
        return;
    if (BulletinDisplayOnScreen())
        return;
    qlGeneral::TraceScope trace("frmMain", "tmrHousekeeping_Timer");
    try {
        if (!db->Settings()->CheckSettingsUpdated())
            return;
        const QString question =
            QStringLiteral("Important: The Orvella News Database Settings have been updated by an Administrator on "
                           "another computer.") +
            LF + LF +
            QStringLiteral("Orvella News will now re-load the Database Settings to make sure that you have the latest "
                           "settings.") +
            LF + LF + QStringLiteral("Is it OK to reload these settings now?") + LF + LF +
            QStringLiteral("Note: If you are currently in the middle of editing a story or audio then you should click "
                           "NO then save the changes and quit and restart Orvella News as soon as possible.");
        if (services::msgBox(question, services::vbQuestion | services::vbYesNo) != services::vbYes) {
            services::msgBox(
                QStringLiteral("You must quit and restart Orvella News as soon as possible or you may lose "
                               "some of your work as your settings are now out of date."),
                services::vbExclamation);
            return;
        }
        db->ReadDatabaseSettings();
        LoadSettings();
        if (auto *list = qobject_cast<newscore::uStoryList *>(StoryList))
            list->UpdateCategories();
    } catch (const std::exception &error) {
        // The next tick tries again; the settings in use stay as they are.
        trace.exit(QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace desk
