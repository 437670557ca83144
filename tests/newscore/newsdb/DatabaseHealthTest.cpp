// The health check on each engine: a working connection, a housekeeping run
// under way, a connection lost under the object (ended by the server, or
// closed) re-opened quietly, and a re-open that fails.

#include "OpenedNewsDBFixture.h"

// Each test takes the log lines before it breaks something, calls CheckDatabaseHealthy and judges
// the result by the lines added, the notices and whether ADOConnection is still the same object.
// SetUp leaves the database in a state where a re-open that asked a question or filed a default
// story would show. loseConnection does the damage, and closed() and opened() give the two notices
// a re-open must raise.
class DatabaseHealthTest : public OpenedNewsDBFixture {
protected:
    void SetUp() override
    {
        OpenedNewsDBFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // An open that leaves no station name and, once its sample is gone,
        // no story: the re-open must neither ask nor add one.
        answerer().answer(QVariant());
        ASSERT_EQ(open(), 0);
        ASSERT_TRUE(db().exec(R"(DELETE FROM "Stories")"));
        ASSERT_TRUE(newsDB().DatabaseInfo()->StationName().isEmpty());
        // The open in this set-up has used the answerer and raised notices of its own; emptied
        // here, both hold only what the test itself causes.
        answerer().clear();
        notices().clear();
    }

    // Ends the object's connection: closed under it, or (PostgreSQL) its
    // server session ended.
    void loseConnection(bool byServer)
    {
        if (!byServer) {
            newsDB().ADOConnection()->close();
            return;
        }
        QVariant session;
        {
            // Asked over the object's own connection, because PostgreSQL answers with the session
            // that runs the query.
            database::Query pid = newsDB().ADOConnection()->query("SELECT pg_backend_pid()");
            ASSERT_TRUE(pid.next()) << pid.error().toStdString();
            session = pid.value(0);
        }
        // Sent through db() and not through the object's connection: a session that ends itself
        // could not report success.
        ASSERT_TRUE(db().exec("SELECT pg_terminate_backend(?)", {session})) << db().lastError().toStdString();
    }
    QString opened() const
    {
        return "16|0|News Database Opened|'" + address().location + "/" + address().name + "'|1";
    }
    QString closed() const
    {
        // The server engine names the database, the file engine gives its path.
        return "16|1|News Database Closed| (" + (isServer() ? address().name : address().filePath()) + ")|1";
    }
};

TEST_P(DatabaseHealthTest, WorkingConnectionIsHealthyWithoutALogLine)
{
    const QStringList before = logLines(address().location);
    EXPECT_TRUE(newsDB().CheckDatabaseHealthy());
    EXPECT_EQ(logLines(address().location), before);
    EXPECT_TRUE(notices().isEmpty());

    // A failure that leaves the connection usable is no reason to re-open.
    const std::shared_ptr<database::Connection> connection = newsDB().ADOConnection();
    // With the table renamed a read of Stories fails although the connection stays open. The name
    // is put back before the checks that follow.
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Stories" RENAME TO "StoriesAway")"));
    EXPECT_TRUE(newsDB().CheckDatabaseHealthy());
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "StoriesAway" RENAME TO "Stories")"));
    EXPECT_EQ(newsDB().ADOConnection(), connection);
    EXPECT_EQ(logLines(address().location), before);

    newscore::cNewsDB none;
    EXPECT_FALSE(none.CheckDatabaseHealthy());
}

TEST_P(DatabaseHealthTest, HealthyWithoutAProbeWhileHousekeepingRuns)
{
    const QStringList before = logLines(address().location);
    bool healthy = false;
    QObject::connect(&newsDB(), &newscore::cNewsDB::HouseKeepingStarted, [&] {
        // Closed from inside the run, so a probe would fail here. A healthy answer therefore shows
        // that the running housekeeping was enough.
        newsDB().ADOConnection()->close();
        healthy = newsDB().CheckDatabaseHealthy();
    });
    newsDB().PerformHouseKeeping();
    EXPECT_TRUE(healthy);
    EXPECT_FALSE(newsDB().ADOConnection()->isOpen()); // not re-opened
    EXPECT_EQ(logLines(address().location), before);
}

TEST_P(DatabaseHealthTest, LostConnectionIsReopenedQuietly)
{
    QList<bool> ways = {false};
    if (isServer())
        ways << true;
    for (bool byServer : ways) {
        SCOPED_TRACE(byServer ? "ended by the server" : "closed under the object");
        const QStringList before = logLines(address().location);
        // Holding the old connection keeps its address from being used again, so the comparison
        // after the re-open is meaningful.
        const std::shared_ptr<database::Connection> lost = newsDB().ADOConnection();
        loseConnection(byServer);
        notices().clear();

        ASSERT_TRUE(newsDB().CheckDatabaseHealthy());
        EXPECT_NE(newsDB().ADOConnection(), lost);
        ASSERT_TRUE(newsDB().ADOConnection()->isOpen());
        ASSERT_TRUE(newsDB().DatabaseInfo());
        EXPECT_EQ(newsDB().ApplicationType(), newscore::natEdit);
        EXPECT_TRUE(answerer().shown().isEmpty());
        // SetUp emptied the table, so a count of 0 shows that the re-open filed no default story.
        EXPECT_EQ(column(R"(SELECT COUNT(*) FROM "Stories")"), QStringList({"0"}));
        EXPECT_EQ(notices(), QStringList({closed(), opened()}));
        // Only the tail is compared: with 4 lines before and 7 after, the three from index 4 on.
        const QStringList added = logLines(address().location).mid(before.size());
        ASSERT_EQ(added.size(), 3) << added.join("\n").toStdString();
        EXPECT_TRUE(added[0].startsWith("Error checking Database Health - ")) << added[0].toStdString();
        EXPECT_EQ(added[1], "Database opened " + address().location);
        EXPECT_EQ(added[2], "Successfully re-opened database");
        EXPECT_TRUE(newsDB().CheckDatabaseHealthy());
    }
}

TEST_P(DatabaseHealthTest, FailedReopenIsReported)
{
    const QStringList before = logLines(address().location);
    loseConnection(false);
    // The database is no longer where it was.
    newsDB().DatabaseInfo()->setDatabaseName(uniqueName("Gone"));
    EXPECT_FALSE(newsDB().CheckDatabaseHealthy());
    // Unlike a check that succeeds, a failed re-open leaves the object without its database
    // information, and the last check below stays false.
    EXPECT_FALSE(newsDB().DatabaseInfo());
    EXPECT_TRUE(answerer().shown().isEmpty());
    const QStringList added = logLines(address().location).mid(before.size());
    ASSERT_EQ(added.size(), 2) << added.join("\n").toStdString();
    EXPECT_TRUE(added[0].startsWith("Error checking Database Health - "));
    EXPECT_EQ(added[1], "Failed to re-open database");
    EXPECT_FALSE(newsDB().CheckDatabaseHealthy());
}

NEWSROOM_ON_BOTH_ENGINES(DatabaseHealthTest);
