// Shows the item edit history window on a real X server (Xvfb) with a
// morning's rows of a news database in a temporary folder, and saves it as
// <folder>/frmEditHistory.png, for a person to look at.
//   xvfb-run -a desk_reports_edithistory_screenshots <folder>

#include "EditHistoryRows.h"
#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "reports/frmEditHistory.h"
#include "startup/NewsProgram.h"

#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Clock.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    // The rows are dated today because the window is searched with the dates it opens with, whose
    // last day is today.
    const QDate today = services::nowLocal().date();

    // The folder is removed when main returns, after the connection and database declared below it
    // have gone.
    QTemporaryDir newsFolder;
    for (const char *sub : {"Temp", "Logs", "StoryFiles"})
        QDir(newsFolder.path()).mkpath(QString::fromLatin1(sub));
    QString error;
    auto connection = database::Connection::open({newsFolder.path(), QString(), "News"},
                                                 database::OpenMode::CreateIfMissing, &error);
    database::SchemaReport report;
    // The structure is checked only on an open connection. Either failure ends here, and the
    // message joins both texts because only the step that failed has one to give.
    if (!connection || newscore::ValidateDatabaseStructure(connection.get(), &report) != 0) {
        std::fprintf(stderr, "no news database: %s\n", qPrintable(error + report.failure.description));
        return 1;
    }
    auto info = std::make_shared<newscore::DatabaseInfo>();
    info->setDatabaseLocation(newsFolder.path());
    info->setDatabaseName(QStringLiteral("News"));
    info->setStationName(QStringLiteral("Radio Plym"));
    auto db = std::make_shared<newscore::cNewsDB>();
    db->setCaller(directory::Caller::System());
    db->BindOpenDatabase(connection, info, newscore::natEdit);
    db->UpdateCategoryTree();
    // The window takes its database from the program object, so this must be set before the window
    // is made.
    desk::newsProgram().NewsDB = db;

    QList<int32_t> stories;
    for (const char *title : {"Council tax rises by 4.9%", "A38 closed at Plympton after lorry fire",
                              "Harbour master warns of storm surge", "Argyle sign striker on loan"}) {
        auto story = db->GetNewStory();
        story->setTitle(QString::fromLatin1(title));
        db->SaveStory(story);
        // The reference is read after the save, as the history rows below point at their stories
        // by it.
        stories << story->Reference();
    }
    // In a new database these two get the references 1 and 2, which the audio rows below use.
    connection->exec(QStringLiteral(R"(INSERT INTO "Audio" ("HDReference", "Title")
                                       VALUES ('4021', 'Council leader interview'),
                                              ('4022', 'Storm surge: harbour master'))"));
    auto bulletin = db->GetNewBulletin();
    bulletin->setTitle(QStringLiteral("Eight o'clock news"));
    db->SaveBulletin(bulletin);
    // Clears what the saves above recorded, so the picture shows just the rows listed here.
    connection->exec(QStringLiteral(R"(DELETE FROM "EditHistory")"));

    // The times are left empty and filled in below. Reference 9999 belongs to no story, which
    // shows how a row looks when its item is gone.
    const QList<HistoryRow> rows = {
        {41, stories[0], {}, "ann-marie", "STUDIO-2", "Story saved"},
        {42, 1, {}, "dpatel", "STUDIO-1", "Audio saved with cart 4021"},
        {41, stories[1], {}, "jsmith", "NEWSDESK", "Story saved"},
        {41, stories[1], {}, "jsmith", "NEWSDESK", "Story moved to Travel"},
        {43, bulletin->Reference(), {}, "ann-marie", "STUDIO-2", "Bulletin saved"},
        {42, 2, {}, "dpatel", "STUDIO-1", "Audio saved with cart 4022"},
        {4, 12, {}, "playout", "PLAYOUT-A", "Advert break 08:20 logged"},
        {41, stories[2], {}, "ann-marie", "STUDIO-2", "Story saved"},
        {41, stories[3], {}, "jsmith", "NEWSDESK", "Story saved"},
        {41, 9999, {}, "dpatel", "STUDIO-1", "Story deleted"},
        {43, bulletin->Reference(), {}, "ann-marie", "STUDIO-2", "Bulletin moved to On Air"},
    };
    int minute = 0;
    for (HistoryRow row : rows) {
        // Rows are 13 minutes apart, from 06:13 for the first to 08:23 for the eleventh. The loop
        // works on a copy because the list is const.
        row.local = QDateTime(today, QTime(6, 0).addSecs(60 * (minute += 13)));
        addHistoryRow(*connection, row, services::localZone());
    }

    int failures = 0;
    {
        // The inner block destroys the window before the program lets go of the database.
        desk::frmEditHistory window;
        // The window lives on the stack, so closing it must not delete it.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.SearchHistory();
        window.show();
        window.lvwResults->setCurrentItem(window.lvwResults->topLevelItem(4));
        if (!testsupport::saveWindowPicture(&window, folder, QStringLiteral("frmEditHistory")))
            ++failures;
    }
    // The program object outlives main's locals, so its hold on the database has to end before the
    // connection and the folder go.
    desk::newsProgram().NewsDB.reset();
    return failures == 0 ? 0 : 1;
}
