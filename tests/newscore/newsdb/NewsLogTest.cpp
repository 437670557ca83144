// The news log: one file per computer and day in the database's "Logs"
// folder, lines "hh:mm:ss - text" with CR LF, nothing without an open
// database or its folder.

#include "NewsDBFixture.h"

#include "services/Clock.h"

#include <QSysInfo>

// Sets a fake clock, appends to the log and compares the bytes of the day's file. The clock
// decides both the file name and the time in front of the line. contents() gives a marker for a
// file that cannot be opened, so a missing file differs from an empty one.
class NewsLogTest : public NewsDBFixture {
protected:
    void TearDown() override
    {
        // The clock is shared by the process and must not outlast the test.
        services::installClock(nullptr);
        NewsDBFixture::TearDown();
    }
    void at(const QDateTime &utc) { services::installClock(std::make_shared<services::FakeClock>(utc)); }
    QString logFile(const char *date) const
    {
        return address().location + "/Logs/" + QSysInfo::machineHostName() + "." + date + ".log";
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_P(NewsLogTest, LinesGoToThisComputersFileOfTheDay)
{
    EXPECT_EQ(newsDB().LogLocation(), address().location + "/Logs");

    at(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9), Qt::UTC));
    EXPECT_TRUE(newsDB().AppendToLog("Database opened /srv/news"));
    // The last millisecond of the day: the fraction is dropped, not rounded up into the next day's
    // file.
    at(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999), Qt::UTC));
    EXPECT_TRUE(newsDB().AppendToLog("two\r\nlines"));
    at(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 1), Qt::UTC));
    EXPECT_TRUE(newsDB().AppendToLog("Added Default Story"));

    EXPECT_EQ(contents(logFile("20240305")), "14:05:09 - Database opened /srv/news\r\n23:59:59 - two\r\nlines\r\n");
    EXPECT_EQ(contents(logFile("20240306")), "00:00:01 - Added Default Story\r\n");
}

TEST_P(NewsLogTest, NothingWithoutTheFolderOrAnOpenDatabase)
{
    ASSERT_TRUE(QDir(address().location + "/Logs").removeRecursively());
    EXPECT_FALSE(newsDB().AppendToLog("lost"));
    // A missing folder is not created by the attempt.
    EXPECT_FALSE(QDir(address().location + "/Logs").exists());

    newscore::cNewsDB closed;
    EXPECT_EQ(closed.LogLocation(), "");
    EXPECT_FALSE(closed.AppendToLog("nowhere"));

    auto noFolder = std::make_shared<newscore::DatabaseInfo>();
    // The connection is open here, but the information names no location.
    closed.BindOpenDatabase(connection(), noFolder);
    EXPECT_EQ(closed.LogLocation(), "");
    EXPECT_FALSE(closed.AppendToLog("nowhere"));
}

NEWSROOM_ON_BOTH_ENGINES(NewsLogTest);
