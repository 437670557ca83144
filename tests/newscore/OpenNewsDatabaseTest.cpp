// Opening and closing the news database on each engine: the fresh-machine
// path from an empty folder, the open's failure paths, the upgrade of an
// older database, and the network-file-system warning of the embedded file.

#include "OpenedNewsDBTest.h"

#include "newscore/database/DatabaseFolder.h"
#include "newscore/database/NewsDatabaseCatalogue.h"

#include "config/RegistryUtility.h"

#include <QFileInfo>

namespace Catalogue = newscore::NewsDatabaseCatalogue;
using database::DatabaseAddress;

// Opens news databases on both engines and compares what each open returns, shows and stores: the
// notices, the scripted answerer's prompts and message boxes, the log lines and the main record.
// The fixture adds two small readers to its base, one for the input prompts and one for a story
// count. Each test puts its rows or folder in place first, because the open decides from the
// stored version and station name whether to validate and whether to ask. Notices and answers pile
// up across opens, so a test that opens again clears them where it needs an exact list.
class OpenNewsDatabaseTest : public OpenedNewsDBTest {
protected:
    // Compared word for word, with the input box's title put in front by prompts().
    const QString kStationPrompt =
        "What is the name of your Station?\n\n(Your News database will be given this name as well)";

    // Input boxes only, in the order shown. Message boxes are read through shown("msgbox"), so an
    // empty list here does not mean that nothing came up.
    QStringList prompts()
    {
        QStringList shown;
        for (const services::ShownInteraction &input : answerer().shown("input"))
            shown << input.title + ": " + input.prompt;
        return shown;
    }
    // Takes the connection so that a database other than the fixture's own can be counted. Answers
    // -1 when no row comes back, which keeps a failed query apart from an empty table's 0.
    int storyCount(database::Connection &connection)
    {
        database::Query q = connection.query(R"(SELECT COUNT(*) FROM "Stories")");
        return q.next() ? q.value(0).toInt() : -1;
    }
};

TEST_P(OpenNewsDatabaseTest, FreshMachineCreatesOpensAndClosesTheDatabase)
{
    // Only the connection text comes from the fixture's address; folder and name are new, so
    // nothing the fixture prepared is found there.
    const DatabaseAddress fresh{folder() + "/Station", address().connectText, uniqueName("Fresh")};
    extraDatabase(fresh.name, false);
    QString error;
    ASSERT_TRUE(Catalogue::CreateNewsDatabase(fresh, QString(), &error)) << error.toStdString();

    // Queued before the open, since the prompt comes up while open() is still running.
    answerer().answer(QStringLiteral("Test FM"));
    ASSERT_EQ(open(fresh), 0);
    EXPECT_EQ(prompts(), QStringList({"Open Station Database: " + kStationPrompt}));
    for (const char *sub : {"Temp", "Logs", "StoryFiles"})
        EXPECT_TRUE(QFileInfo(fresh.location + "/" + sub).isDir()) << sub;
    EXPECT_FALSE(newsDB().ValidateSCDatabase()); // nothing was missing

    // Kept beyond the second open, where the same connection counts the stories again.
    std::shared_ptr<database::Connection> own = Catalogue::Find(fresh).connection;
    ASSERT_TRUE(own);
    // The record holds the current version and the station name just answered.
    EXPECT_EQ(mainRecord(*own), "4.023|Test FM");
    EXPECT_EQ(newsDB().DatabaseInfo()->StationName(), "Test FM");
    EXPECT_EQ(newsDB().ISSqlServer(), isServer());
    EXPECT_EQ(logLines(fresh.location), QStringList({"Database opened " + fresh.location, "Added Default Story"}));
    database::Query story = own->query(R"(SELECT "Category", "Title" FROM "Stories")");
    ASSERT_TRUE(story.next()) << story.error().toStdString();
    EXPECT_EQ(story.value(0).toInt(), 100);
    EXPECT_EQ(story.value(1).toString(), "Orvella News by Quenlow");
    EXPECT_FALSE(story.next());
    // The last field is 1 for an open that worked; the refused opens in the later tests end in 0.
    EXPECT_EQ(notices(), QStringList({"16|0|News Database Opened|'" + fresh.location + "/" + fresh.name + "'|1"}));

    // The second open asks nothing and adds no story.
    answerer().clear();
    notices().clear();
    ASSERT_EQ(open(fresh), 0);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(storyCount(*own), 1);
    // The close notice names a server database by its name and an embedded one by its file path,
    // while the opened notice has folder and name on both engines.
    const QString fileName = isServer() ? fresh.name : fresh.filePath();
    // Opening while a database is open closes the earlier one first, so the closed notice precedes
    // the opened one.
    EXPECT_EQ(notices(), QStringList({"16|1|News Database Closed|Test FM (" + fileName + ")|1",
                                      "16|0|News Database Opened|'" + fresh.location + "/" + fresh.name + "'|1"}));

    // These shared pointers outlive the close, so the checks below can tell that the info was
    // emptied and the connection shut, not merely let go.
    const std::shared_ptr<newscore::DatabaseInfo> held = newsDB().DatabaseInfo();
    const std::shared_ptr<database::Connection> connection = newsDB().ADOConnection();
    EXPECT_EQ(newsDB().CloseNewsDatabase(), 0);
    // A second close still answers 0 but sends nothing: two notices from the reopening plus one
    // close make three.
    EXPECT_EQ(newsDB().CloseNewsDatabase(), 0);
    EXPECT_EQ(notices().size(), 3); // one close notice
    EXPECT_FALSE(newsDB().DatabaseInfo());
    EXPECT_TRUE(held->DatabaseLocation().isEmpty());
    EXPECT_TRUE(held->StationName().isEmpty());
    EXPECT_EQ(held->Version(), 0.0f);
    EXPECT_FALSE(connection->isOpen());
    EXPECT_FALSE(newsDB().ISSqlServer());
    EXPECT_FALSE(newsDB().ValidateSCDatabase());
}

// The cases share one database and their order matters. The cancelled prompt leaves the station
// unnamed, so the next case is asked again; its answer is stored, so the last case is asked
// nothing.
TEST_P(OpenNewsDatabaseTest, OtherPathsOfTheOpen)
{
    const QString opened = "16|0|News Database Opened|'" + address().location + "/" + address().name + "'|1";
    struct Case {
        const char *what;
        DatabaseAddress where;
        QVariantList answers;
        bool silent;
        int32_t result;
        QStringList notices;
        int prompts;
    };
    // A refused connection ends the case quickly, and the timeout bounds the wait to five seconds.
    const QString refused = "host=127.0.0.1 port=1 connect_timeout=5";
    // A missing name or location and an unknown folder give -1, while connection text that cannot
    // be used gives the database error number. Only the first two also send a notice.
    const QList<Case> cases = {
        {"no location", {"", address().connectText, address().name}, {}, false, -1,
         {"16|0|News Database Opened|No Database specified|0"}, 0},
        {"no name", {address().location, address().connectText, ""}, {}, false, -1,
         {"16|0|News Database Opened|No Database specified|0"}, 0},
        {"a folder the catalogue does not know", {folder() + "/missing", address().connectText, address().name}, {},
         false, -1, {}, 0},
        {"a password in the connection text", {address().location, "host=localhost password=secret", "News"}, {},
         false, database::kDatabaseErrorNumber, {}, 0},
        {"a server that refuses", {address().location, refused, "News"}, {}, false, database::kDatabaseErrorNumber,
         {}, 0},
        {"a cancelled station prompt", address(), {QVariant()}, false, 0, {opened}, 1},
        {"asked again after the cancel", address(), {QStringLiteral("Test FM")}, false, 0, {opened}, 1},
        {"the station known", address(), {}, false, 0, {opened}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answerer().clear();
        for (const QVariant &a : c.answers)
            answerer().answer(a);
        // Closed before the notices are cleared, so the closing notice of the previous case does
        // not land in this one's list.
        newsDB().CloseNewsDatabase();
        notices().clear();
        newsDB().setSilentMode(c.silent);
        EXPECT_EQ(open(c.where), c.result);
        EXPECT_EQ(notices(), c.notices);
        EXPECT_EQ(prompts().size(), c.prompts);
        EXPECT_TRUE(answerer().shown("msgbox").isEmpty());
        // The info object exists exactly when the open answered 0.
        EXPECT_EQ(bool(newsDB().DatabaseInfo()), c.result == 0);
    }
    EXPECT_EQ(mainRecord(db()), "4.023|Test FM");

    // ".sqlite" in any case names the same database; silent asks nothing.
    ASSERT_TRUE(db().exec(R"(UPDATE "Description" SET "StationName" = NULL)"));
    answerer().clear();
    // With the station name now NULL an ordinary open would prompt, as the cancelled case did; a
    // silent one goes on with an empty name.
    newsDB().setSilentMode(true);
    ASSERT_EQ(open({address().location, address().connectText, address().name + ".SQLITE"}), 0);
    // The suffix is taken off, so the name equals the one without it.
    EXPECT_EQ(newsDB().DatabaseInfo()->DatabaseName(), address().name);
    EXPECT_TRUE(answerer().shown().isEmpty());
    EXPECT_EQ(newsDB().DatabaseInfo()->StationName(), "");
}

TEST_P(OpenNewsDatabaseTest, UpgradeValidatesAddsArchivesAndStampsTheMainRecordOnly)
{
    // A sub-record before the main record, both at 4.002; a part of the
    // structure missing; a story category 900 with a child of its own.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "Version", "StationName") VALUES (2, 4.002, 'Sub'))"));
    // A NULL SubType counts as the main record here, as 0 does in the next test. It is inserted
    // second, so code that took the first row would stamp the sub-record.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "Version", "StationName") VALUES (NULL, 4.002, 'Test FM'))"));
    ASSERT_TRUE(db().exec(R"(DROP TABLE "Sources")"));
    ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryCategories" ("ItemNumber", "ParentItemNumber", "SortKey", "Description", "KillHours") VALUES (900, 0, 1, 'Old Archive', 0))"));
    // This child shows that the archive takes over category 900 in place, without losing what
    // hangs below it.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryCategories" ("ItemNumber", "ParentItemNumber", "SortKey", "Description", "KillHours") VALUES (901, 900, 1, 'Kept Below', 0))"));
    // Audio categories of its own, so no defaults are seeded into the table.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "AudioCategories" ("ItemNumber", "ParentItemNumber", "SortKey", "Description", "KillHours") VALUES (100, 0, 1, 'Local Audio', 0))"));

    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(answerer().shown().isEmpty());
    // A query on a missing table would fail, so a count of 0 shows that the table is back, without
    // rows.
    EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Sources")"), QStringList({"0"}));
    EXPECT_EQ(column(R"(SELECT "Description" FROM "StoryCategories" WHERE "ItemNumber" >= 900 ORDER BY "ItemNumber")"),
              QStringList({"Story Archive", "Kept Below"}));
    EXPECT_EQ(column(R"(SELECT "Description" FROM "AudioCategories" WHERE "ItemNumber" = 900)"),
              QStringList({"Audio Archive"}));
    EXPECT_EQ(mainRecord(db()), "4.023|Test FM");
    database::Query sub = db().query(R"(SELECT "Version" FROM "Description" WHERE "SubType" = 2)");
    ASSERT_TRUE(sub.next());
    // Compared with a float tolerance, as 4.002 has no exact binary form.
    EXPECT_FLOAT_EQ(sub.value(0).toFloat(), 4.002f);
    EXPECT_EQ(newsDB().DatabaseInfo()->Version(), 4.023f);
}

// Version 4.5 is newer than 4.023, so it is validated only when the setting asks for it and is
// never stamped down. Versions 4.0 and 4.004 are validated without the setting and end at 4.023.
// Category 900 keeps its old name in all four rounds.
TEST_P(OpenNewsDatabaseTest, AlwaysValidateKeepsANewerVersionAndOlderOnesGetNoArchives)
{
    struct Case {
        float version;
        bool always;
        bool validated;
        QString versionAfter;
    };
    const QString key = config::kMakerKey;
    for (const Case &c : {Case{4.5f, true, true, "4.5"}, Case{4.5f, false, false, "4.5"},
                          Case{4.0f, false, true, "4.023"}, Case{4.004f, false, true, "4.023"}}) {
        SCOPED_TRACE(c.version);
        // The round before left the database open; closing it makes the next open start from the
        // rows written below.
        newsDB().CloseNewsDatabase();
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Description")"));
        ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "Version", "StationName") VALUES (0, ?, 'Test FM'))",
                              {double(c.version)}));
        // IF EXISTS is needed for the third round: the second one drops the table and, without
        // validation, does not get it back.
        ASSERT_TRUE(db().exec(R"(DROP TABLE IF EXISTS "Sources")"));
        ASSERT_TRUE(db().exec(R"(DELETE FROM "StoryCategories")"));
        ASSERT_TRUE(db().exec(R"(INSERT INTO "StoryCategories" ("ItemNumber", "ParentItemNumber", "SortKey", "Description", "KillHours") VALUES (900, 0, 1, 'Old Archive', 0))"));
        ASSERT_TRUE(config::RegistryUtility().WriteNumber(config::RegistryRoot::LocalMachine, key,
                                                      "AlwaysValidateDatabases", c.always ? 1 : 0));
        ASSERT_EQ(open(), 0);
        // Still one row, so the stamp updates the record and does not add another.
        EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Description")"), QStringList({"1"}));
        EXPECT_EQ(mainRecord(db()), c.versionAfter + "|Test FM");
        database::Query sources = db().query(R"(SELECT COUNT(*) FROM "Sources")");
        // The table was dropped above, so the query works only if validation ran and rebuilt it.
        EXPECT_EQ(sources.isOk(), c.validated);
        EXPECT_EQ(column(R"(SELECT "Description" FROM "StoryCategories" WHERE "ItemNumber" = 900)"),
                  QStringList({"Old Archive"}));
    }
    // The setting lives outside the database, so it would otherwise still be there for the opens
    // of later tests.
    config::RegistryUtility().DeleteValue(config::RegistryRoot::LocalMachine, key, "AlwaysValidateDatabases");
}

// A view under the table's name blocks the table from being made, so the validation cannot
// succeed.
TEST_P(OpenNewsDatabaseTest, FailedValidationLeavesNothingOpen)
{
    // The table goes first, because a view cannot take a name that a table still holds.
    ASSERT_TRUE(db().exec(R"(DROP TABLE "Sources")"));
    ASSERT_TRUE(db().exec(R"(CREATE VIEW "Sources" AS SELECT 1 AS "ItemNumber")"));
    const int32_t status = open();
    EXPECT_NE(status, 0);
    const QString fileName = isServer() ? address().name : address().filePath();
    EXPECT_EQ(notices(),
              QStringList({"16|0|News Database Opened|'" + fileName + "' - Couldn't validate the Database's Structure|0"}));
    EXPECT_EQ(answerer().shown("msgbox").size(), 1); // the validation's own report
    EXPECT_FALSE(newsDB().DatabaseInfo());
    // The connection object stays but is shut, whereas the info object is gone altogether.
    ASSERT_TRUE(newsDB().ADOConnection());
    EXPECT_FALSE(newsDB().ADOConnection()->isOpen());
    EXPECT_FALSE(newsDB().ValidateSCDatabase());
    // Closing after a failed open answers 0 and sends no notice, so the count stays at 1.
    EXPECT_EQ(newsDB().CloseNewsDatabase(), 0);
    EXPECT_EQ(notices().size(), 1);
}

// Three opens, the first silent: the silent one must neither warn nor use up the single warning,
// which the second open shows and the third does not repeat.
TEST_P(OpenNewsDatabaseTest, NetworkFileSystemWarningOnceAndNotWhenSilent)
{
    QStringList asked;
    // The replacement says yes for any folder and notes which were asked about. It refers to the
    // local list, so it must be taken out again before the test ends.
    const auto previous = newscore::DatabaseFolder::installNetworkFileSystemTest([&](const QString &folder) {
        asked << folder;
        return true;
    });
    // Current version and a known station, so neither an upgrade nor a prompt mixes with the
    // warning.
    ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "Version", "StationName") VALUES (0, 4.023, 'Test FM'))"));
    newsDB().setSilentMode(true);
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(answerer().shown("msgbox").isEmpty());
    newsDB().setSilentMode(false);
    ASSERT_EQ(open(), 0);
    ASSERT_EQ(open(), 0);
    newscore::DatabaseFolder::installNetworkFileSystemTest(previous);

    const QList<services::ShownInteraction> boxes = answerer().shown("msgbox");
    if (isServer()) {
        // A server database is made for sharing: its folder is never asked about.
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_TRUE(asked.isEmpty());
    } else {
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].prompt.contains("network file system")) << boxes[0].prompt.toStdString();
        EXPECT_TRUE(boxes[0].prompt.contains("PostgreSQL")) << boxes[0].prompt.toStdString();
        // Masked, because the style may carry other bits beside the exclamation icon.
        EXPECT_EQ(boxes[0].style & services::vbExclamation, services::vbExclamation);
    }
}

// A TEST_P body runs only once it is instantiated, which this line does for each engine.
NEWSROOM_ON_BOTH_ENGINES(OpenNewsDatabaseTest);
