// Shows the preferences dialog on a real X server over a news database with
// the default categories and a logged-on user with preferences of their
// own, and saves its three pages as frmCustomise-News.png,
// frmCustomise-StoryTicker.png and frmCustomise-Audio.png for a person to
// look at.
//   xvfb-run -a desk_setup_customise_screenshots <folder>

#include "ScreenshotNewsDatabase.h"
#include "SystemDirectory.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "run/ProgramObjects.h"
#include "setup/frmCustomise.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "ScopedConfigFolders.h"

#include "directory/Applications.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/SystemAccount.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

// Builds a news database and a user directory in a temporary folder, logs a new user on, fills in
// that user's preferences and then pictures the dialog page by page. The dialog finds its data
// through the shared program objects, so both have to be installed before it is made. The exit
// code is 1 when the setup fails or a picture could not be saved.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    testsupport::TestEnvironment environment;
    testsupport::ScopedConfigFolders scopes;
    const QString folder = testsupport::screenshotFolder(argc, argv);

    QTemporaryDir work;
    auto newsDB = std::make_shared<newscore::cNewsDB>();
    auto connection = testsupport::openScreenshotNewsDatabase(work.path(), *newsDB);
    if (!connection)
        return 1;
    // The dialog's category lists are filled from the news database, so the tree is loaded before
    // the dialog is made.
    newsDB->UpdateCategoryTree();

    QString error;
    auto directory = testsupport::openDirectoryAsSystem({work.path(), QString(), QStringLiteral("Directory")}, &error);
    if (!directory) {
        std::fprintf(stderr, "no directory: %s\n", qPrintable(error));
        return 1;
    }
    auto created = directory->CreateUser(QStringLiteral("jsmith"), QStringLiteral("Jo Smith"));
    created->setSystemAccount(directory::SystemAccount::Current());
    directory->SaveUser(*created);
    if (directory->LoginUser(QStringLiteral("jsmith"), directory::kNewsApplication, QStringLiteral("Orvella News")) !=
        directory::LoginResult::LoggedIn) {
        std::fprintf(stderr, "no login: %s\n", qPrintable(directory->LastError()));
        return 1;
    }
    // The dialog loads the preferences as it is constructed, so they are all set before that.
    directory::UserPreferences &preferences = directory->CurrentUser()->Preferences();
    preferences.setDefaultStoryCategory(101);
    preferences.SetPreference(QStringLiteral("AudioDefaultCategory"), 103);
    preferences.setDisplayItemPreview(true);
    preferences.setUseSoundEx(true);
    preferences.setItemListSortOrder(1);
    preferences.setListUpdateInterval(30);
    preferences.setRecentUnreadItemsSeconds(900);
    // The dialog shows hours in the largest unit that divides them: 24 appears as 1 with Days, 168
    // as 1 with Weeks and 0 as 0 with Weeks.
    const struct {
        int32_t hours;
        const char *caption;
    } filters[] = {{24, "Today"}, {168, "This Week"}, {0, "All Items"}};
    for (int n = 1; n <= 3; ++n) {
        // The preferences number the filters from 1 and the array from 0, hence n - 1.
        preferences.setStoryIndexHours(n, filters[n - 1].hours);
        preferences.setStoryIndexCaption(n, QString::fromUtf8(filters[n - 1].caption));
    }
    // A partial list gives a mix of ticked and clear boxes; an empty one would tick every
    // category.
    preferences.SetPreference(QStringLiteral("StoryTickerCategories"),
                              QStringLiteral("100|101|102|103|201|204|210|400|401"));

    desk::programObjects().Directory = directory;
    desk::newsProgram().NewsDB = newsDB;

    bool saved = true;
    {
        setup::frmCustomise dialog;
        dialog.show();
        const char *pages[] = {"frmCustomise-News", "frmCustomise-StoryTicker", "frmCustomise-Audio"};
        for (int page = 0; page < 3; ++page) {
            dialog.tbsSettings->setCurrentIndex(page);
            // The call stands before "&& saved" so that a page that fails does not keep the later
            // pages from being pictured.
            saved = testsupport::saveWindowPicture(&dialog, folder, QString::fromLatin1(pages[page])) && saved;
        }
        dialog.hide();
    }
    // The shared program objects hold owning pointers. Without these resets the database and the
    // directory would outlive main's locals, including the temporary folder their files are in.
    desk::newsProgram().NewsDB.reset();
    desk::programObjects().Directory.reset();
    return saved ? 0 : 1;
}
