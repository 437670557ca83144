#pragma once
// The fixture of the open, close and health check tests: a news database
// object with a test host for its notices, a fake clock, and the fixture's
// complete news database of each engine to open through the catalogue.

#include "NewsDatabaseFixture.h"
#include "NewsHostRecorder.h"

#include "newscore/newsdb/cNewsDB.h"

#include "TestEnvironment.h"
#include "services/Clock.h"

#include <QDir>
#include <QFile>
#include <memory>

class OpenedNewsDBFixture : public NewsDatabaseFixture {
protected:
    void SetUp() override
    {
        NewsDatabaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_previousClock = services::installClock(m_clock);
        m_host = std::make_shared<NewsHostRecorder>();
        m_newsDB = std::make_unique<newscore::cNewsDB>();
        m_newsDB->setParentApp(newscore::HostApplication{QStringLiteral("Kelvane"), 4, 1, 7});
        m_newsDB->setCallback(m_host);
        m_newsDB->setCaller(directory::Caller::System());
        testsupport::freshAnswerer();
    }

    void TearDown() override
    {
        if (m_newsDB) {
            m_newsDB->CloseNewsDatabase();
            m_newsDB.reset(); // lets go of the connection before the database goes
        }
        if (m_previousClock)
            services::installClock(m_previousClock);
        NewsDatabaseFixture::TearDown();
    }

    newscore::cNewsDB &newsDB() { return *m_newsDB; }
    QStringList &notices() { return m_host->notices; }
    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }
    services::FakeClock &clock() { return *m_clock; }

    // Opens the fixture's database (or another address) as the main program does.
    int32_t open(const database::DatabaseAddress &where)
    {
        return newsDB().OpenNewsDatabase(where.location, where.connectText, where.name, newscore::natEdit);
    }
    int32_t open() { return open(address()); }

    // Today's news log lines of a database folder, without their times.
    QStringList logLines(const QString &location)
    {
        const QDateTime now = services::nowLocal();
        QFile file(location + "/Logs/" + newsDB().ComputerName() + "." + now.toString("yyyyMMdd") + ".log");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromLocal8Bit(file.readAll()).split("\r\n", Qt::SkipEmptyParts))
            lines << line.mid(QStringLiteral("hh:mm:ss - ").size());
        return lines;
    }

    // The main description record as "version|station".
    QString mainRecord(database::Connection &connection)
    {
        database::Query q = connection.query(
            R"(SELECT "Version", "StationName" FROM "Description" WHERE "SubType" IS NULL OR "SubType" = 0 ORDER BY "Reference")");
        EXPECT_TRUE(q.isOk()) << q.error().toStdString();
        QStringList rows;
        while (q.next())
            rows << QString::number(q.value(0).toFloat()) + "|" + q.value(1).toString();
        return rows.join(";");
    }

private:
    std::shared_ptr<services::FakeClock> m_clock = std::make_shared<services::FakeClock>(
        QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC));
    std::shared_ptr<services::Clock> m_previousClock;
    std::shared_ptr<NewsHostRecorder> m_host;
    std::unique_ptr<newscore::cNewsDB> m_newsDB;
};
