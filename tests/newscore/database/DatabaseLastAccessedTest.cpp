// The last-access stamp of the description record, on a connection of its
// own: the main record only (or the sub-record asked for), the time as a
// date, and no overwriting of sub-records when the update fails.

#include "NewsDatabaseFixture.h"

#include "newscore/database/DatabaseLastAccessed.h"

#include "TestEnvironment.h"

#include <QFile>

using ADO_DatabaseFunctions::UpdateDatabaseLastAccessed;

class DatabaseLastAccessedTest : public NewsDatabaseFixture {
protected:
    void SetUp() override
    {
        NewsDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The main record (SubType NULL) and sub-record 2.
        ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "StationName") VALUES (?, 'Main'))",
                              {QVariant(QMetaType::fromType<int>())}));
        ASSERT_TRUE(db().exec(R"(INSERT INTO "Description" ("SubType", "StationName") VALUES (2, 'Sub'))"));
        testsupport::freshAnswerer();
    }

    bool stamp(const QDateTime &when, int32_t subType, const QString &name = {})
    {
        return UpdateDatabaseLastAccessed(address().location, address().connectText,
                                          name.isEmpty() ? address().name : name, when, "Kelvane v4.1.7", false,
                                          subType);
    }

    static QList<services::ShownInteraction> boxes()
    {
        return testsupport::TestEnvironment::instance().answerer().shown("msgbox");
    }

    // "station: when / software" of each record.
    QStringList records()
    {
        database::Query q = db().query(R"(SELECT "StationName", "LastAccessed", "LastAccessedSoftware" FROM "Description" ORDER BY "Reference")");
        QStringList result;
        while (q.next())
            result << q.value(0).toString() + ": " + q.dateValue(1).toString("yyyy-MM-dd hh:mm:ss") + " / " +
                          q.value(2).toString();
        return result;
    }
};

TEST_P(DatabaseLastAccessedTest, MainRecordOnlyThenTheSubRecordAskedFor)
{
    const QDateTime morning(QDate(2024, 10, 27), QTime(2, 30, 5), Qt::LocalTime);
    ASSERT_TRUE(stamp(morning, 0));
    EXPECT_EQ(records(), QStringList({"Main: 2024-10-27 02:30:05 / Kelvane v4.1.7", "Sub:  / "}));

    ASSERT_TRUE(stamp(QDateTime(QDate(2024, 10, 28), QTime(9, 0), Qt::LocalTime), 2));
    EXPECT_EQ(records(), QStringList({"Main: 2024-10-27 02:30:05 / Kelvane v4.1.7",
                                      "Sub: 2024-10-28 09:00:00 / Kelvane v4.1.7"}));

    // -1 names the main record too.
    ASSERT_TRUE(stamp(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::LocalTime), -1));
    EXPECT_EQ(records().first(), "Main: 2025-01-01 00:00:00 / Kelvane v4.1.7");
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_P(DatabaseLastAccessedTest, FileNamesAndMissingDatabases)
{
    const QDateTime when(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime);
    if (!isServer()) {
        EXPECT_TRUE(stamp(when, 0, "News.sqlite"));
        EXPECT_TRUE(stamp(when, 0, "News"));
        EXPECT_FALSE(stamp(when, 0, "Elsewhere")); // no such file: none is made
        EXPECT_FALSE(QFile::exists(folder() + "/Elsewhere.sqlite"));
        QFile empty(folder() + "/Empty.sqlite");
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
        empty.close();
        EXPECT_FALSE(stamp(when, 0, "Empty"));
    } else {
        EXPECT_FALSE(stamp(when, 0, "nrtest_no_such_database"));
    }
    EXPECT_FALSE(UpdateDatabaseLastAccessed("", "", "News", when, "x", false, 0));
    EXPECT_TRUE(boxes().isEmpty()) << "none of these is shown";
}

TEST_P(DatabaseLastAccessedTest, TableWithoutSubTypesHasOneRecordToStamp)
{
    ASSERT_TRUE(db().exec(R"(DROP INDEX "Description$SubType")"));
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Description" DROP COLUMN "SubType")"));
    ASSERT_TRUE(stamp(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime), 0));
    EXPECT_EQ(records(), QStringList({"Main: 2024-05-01 12:00:00 / Kelvane v4.1.7",
                                      "Sub: 2024-05-01 12:00:00 / Kelvane v4.1.7"}));
}

TEST_P(DatabaseLastAccessedTest, FailedUpdateIsShownAndTouchesNoSubRecord)
{
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Description" DROP COLUMN "LastAccessedSoftware")"));
    EXPECT_FALSE(stamp(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime), 0));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    const QString where = "'" + address().location + "/" + (isServer() ? address().name : "News.sqlite") + "'";
    EXPECT_TRUE(shown[0].prompt.startsWith("There was a problem updating the Database Last Accessed Information (ADO) in " +
                                           where))
        << shown[0].prompt.toStdString();
    EXPECT_FALSE(shown[0].prompt.contains("host=")) << "the connection settings are never shown";
    database::Query q = db().query(R"(SELECT COUNT(*) FROM "Description" WHERE "LastAccessed" IS NOT NULL)");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);

    testsupport::freshAnswerer();
    EXPECT_FALSE(stamp(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime), 2));
    const auto second = boxes();
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second[0].prompt.contains("for SubType 2 in " + where)) << second[0].prompt.toStdString();
}

TEST_P(DatabaseLastAccessedTest, MainRecordConditionThatFailsIsNotRetriedOnEveryRecord)
{
    if (!isServer())
        GTEST_SKIP() << "SQLite compares any column with a number";
    // Sub-types kept as text: comparing them with a number fails on the server.
    ASSERT_TRUE(db().exec(R"(DROP INDEX "Description$SubType")"));
    ASSERT_TRUE(db().exec(R"(ALTER TABLE "Description" ALTER COLUMN "SubType" TYPE citext)"));
    EXPECT_FALSE(stamp(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::LocalTime), 0));
    EXPECT_EQ(boxes().size(), 1);
    EXPECT_EQ(records(), QStringList({"Main:  / ", "Sub:  / "}));
}

NEWSROOM_ON_BOTH_ENGINES(DatabaseLastAccessedTest);
