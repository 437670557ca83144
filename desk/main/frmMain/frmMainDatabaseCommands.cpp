// The news database commands of the main window: validating the structure,
// the database settings, and re-dating the stories.
#include "frmMain.h"

#include "audiobrowser/uAudioBrowser.h"
#include "commands/StoryRedating.h"
#include "directory/uContactsList.h"
#include "directory/uWebSitesList.h"
#include "startup/NewsProgram.h"

#include "errors/NotAvailable.h"
#include "utility/UtilityObjects.h"

#include "database/Connection.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/DatabaseInfo.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"

#include <QDateTime>

namespace desk {

// Asks, closes the item windows, checks the structure and opens the same database again. Saying
// no, or a window that stays open, ends it before the database is touched.
void frmMain::mnuValidate_Click()
{
    const auto &db = newsProgram().NewsDB;
    if (!db || !db->DatabaseInfo())
        return;
    // No is the default button, so pressing Enter by habit does not close the user's windows.
    if (services::msgBox(QStringLiteral("Are you sure you want to check the structure of the Database is valid?\n"
                                        "(All of your windows will be closed before this is done)"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return;
    // Copied now because OpenNewsDatabase closes the database, and its DatabaseInfo can no longer
    // be asked for the name by then.
    const QString name = db->DatabaseInfo()->DatabaseName();
    if (!CloseDBWindows())
        return;
    // Lives until the handler returns, so it spans the check and the reopening as well.
    services::BusyPointer busy;
    HideDatabaseControls();
    // True means the check failed.
    if (db->ValidateSCDatabase())
        services::msgBox(QStringLiteral("The database could not be Validated"), services::vbExclamation);
    else
        services::msgBox(QStringLiteral("The database has been successfully Validated, and will be re-opened."),
                         services::vbInformation);
    // Runs whether the check passed or failed, since the controls were hidden above and only a
    // successful open shows them again. Passing true lets the user pick another database if this
    // one is no longer found.
    OpenNewsDatabase(name, true);
}

// The settings are loaded again and the story list's categories renewed after the dialog, so
// changes made there take effect without reopening the database.
void frmMain::mnuDatabaseSettings_Click()
{
    const auto &db = newsProgram().NewsDB;
    if (!db)
        return;
    db->DisplaySettings();
    LoadSettings();
    if (m_storyList)
        m_storyList->UpdateCategories();
}

void frmMain::mnuRedateStories_Click()
{
    const auto &db = newsProgram().NewsDB;
    // A null connection stands for both cases, no NewsDB object and no open database, so one test
    // and one message serve them.
    const auto connection = db ? db->ADOConnection() : nullptr;
    if (!connection) {
        services::msgBox(QStringLiteral("You must open a News Database first!"), services::vbExclamation);
        return;
    }
    if (services::msgBox(QStringLiteral("Are you sure you want all the stories adjusted so they appear to be more "
                                        "recent?\n\nNote: This feature is only available to Quenlow users!"),
                         services::vbQuestion | services::vbYesNo | services::vbDefaultButton2) != services::vbYes)
        return;
    if (!RedateStories(*connection, QDateTime::currentDateTimeUtc())) {
        services::msgBox(QStringLiteral("The stories could not be adjusted: ") + connection->lastError(),
                         services::vbExclamation);
        return;
    }
    services::msgBox(QStringLiteral("Your Stories have been adjusted"), services::vbInformation);
    // Reached only after the stories were changed. The last filing time is set before the list and
    // the ticker are brought up to date.
    db->SetLastItemFiled(newscore::nitStory, ql::dateUtility().CurrentDateTime());
    if (m_storyList)
        m_storyList->UpdateDisplay();
    UpdateStoryTicker();
}

// Refreshes only the pane in front. The pane numbers are single bits (1 stories, 2 carts, 4
// contacts, 8 web sites), but they are compared whole, so a sum such as 3 refreshes nothing.
void frmMain::mnuViewRefresh_Click()
{
    switch (mlActivePane) {
    case 1:
        if (m_storyList)
            m_storyList->UpdateDisplay();
        break;
    case 2:
        ctlCartBrowser->UpdateDisplay();
        break;
    case 4:
        if (ctlContactsList)
            ctlContactsList->Refresh();
        break;
    case 8:
        if (ctlWebSitesList)
            ctlWebSitesList->Refresh();
        break;
    default:
        break;
    }
}

} // namespace desk
