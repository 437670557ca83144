// A server that stops answering (its processes stopped, as a hung machine
// leaves them) under a writing and under a reading, on a throw-away server
// of the test's own: each gives up within the connection's answer wait and a
// second, in the program's words, while the program's hook goes on running;
// nothing of the writing is kept, and once the server goes on the next
// statement works.

#include "database/Connection.h"
#include "database/ServerWait.h"

#include "ThrowAwayServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <vector>

using database::Connection;

namespace {

constexpr int kWaitSeconds = 2;
const QString kWriting =
    QStringLiteral("The news database did not answer within 2 seconds; your work is kept. Save again.");
const QString kReading = QStringLiteral("The news database did not answer within 2 seconds; try again in a moment.");

// Stops processes of the server and lets them go on however the test ends.
class Stopped {
public:
    explicit Stopped(std::vector<qint64> processes) : m_processes(std::move(processes))
    {
        for (const qint64 process : m_processes)
            ::kill(pid_t(process), SIGSTOP);
    }
    ~Stopped() { resume(); }
    void resume()
    {
        for (const qint64 process : m_processes)
            ::kill(pid_t(process), SIGCONT);
        m_processes.clear();
    }

private:
    std::vector<qint64> m_processes;
};

class SilentServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        if (!m_server.start(&error))
            GTEST_SKIP() << "no throw-away PostgreSQL server: " << error.toStdString();
        ASSERT_TRUE(m_server.createDatabase(QStringLiteral("news"), &error)) << error.toStdString();
        m_connection = open();
        ASSERT_TRUE(m_connection->exec(QStringLiteral("CREATE TABLE notes (line text)")));
        database::SetServerWaitHook([this] { ++m_hookRuns; });
    }
    void TearDown() override { database::SetServerWaitHook({}); }

    std::shared_ptr<Connection> open()
    {
        QString error;
        auto connection = m_server.superuser(QStringLiteral("news"), &error);
        EXPECT_TRUE(connection) << error.toStdString();
        connection->setSubject(QStringLiteral("news database"));
        connection->setAnswerWaitSeconds(kWaitSeconds);
        return connection;
    }
    qint64 backendOf(Connection &connection)
    {
        database::Query row = connection.query(QStringLiteral("SELECT pg_backend_pid()"));
        return row.next() ? row.value(0).toLongLong() : 0;
    }
    int count()
    {
        auto reader = open();
        database::Query row = reader->query(QStringLiteral("SELECT count(*) FROM notes"));
        return row.next() ? row.value(0).toInt() : -1;
    }

    testdb::ThrowAwayServer m_server;
    std::shared_ptr<Connection> m_connection;
    int m_hookRuns = 0;
};

TEST_F(SilentServer, AWritingGivesUpWithinItsWaitAndTheNextOneAfterwardsWorks)
{
    const qint64 backend = backendOf(*m_connection);
    ASSERT_GT(backend, 0);
    ASSERT_TRUE(m_connection->beginTransaction());
    ASSERT_TRUE(m_connection->exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QStringLiteral("first")}));
    {
        // The whole server is silent: the session and any new connection.
        Stopped stopped({backend, m_server.processId()});
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(m_connection->exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QStringLiteral("second")}));
        const qint64 took = waited.elapsed();
        std::cout << "a writing on a stopped server failed after " << took << " ms" << std::endl;
        EXPECT_GE(took, kWaitSeconds * 1000 - 100);
        EXPECT_LE(took, kWaitSeconds * 1000 + 1000);
        EXPECT_EQ(m_connection->lastError(), kWriting);
        EXPECT_EQ(m_connection->lastFailure(), database::FailureKind::NoAnswer);
        EXPECT_GT(m_hookRuns, 0) << "the program's events were not processed while it waited";
        // The transaction went with its session.
        EXPECT_TRUE(m_connection->rollback());

        // Still silent: opening the connection again gives up in time too.
        QThread::msleep(database::kReopenIntervalMs + 100);
        waited.restart();
        EXPECT_FALSE(m_connection->exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QStringLiteral("third")}));
        const qint64 reopening = waited.elapsed();
        std::cout << "opening again on a stopped server gave up after " << reopening << " ms" << std::endl;
        EXPECT_LE(reopening, kWaitSeconds * 1000 + 1000);
    }
    QThread::msleep(database::kReopenIntervalMs + 100);
    ASSERT_TRUE(m_connection->exec(QStringLiteral("INSERT INTO notes VALUES (?)"), {QStringLiteral("again")}))
        << m_connection->lastError().toStdString();
    // Nothing of the transaction that was given up was kept.
    EXPECT_EQ(count(), 1);
}

TEST_F(SilentServer, AReadingGivesUpWithinItsWaitAndTheNextOneAfterwardsWorks)
{
    ASSERT_TRUE(m_connection->exec(QStringLiteral("INSERT INTO notes VALUES ('kept')")));
    const qint64 backend = backendOf(*m_connection);
    ASSERT_GT(backend, 0);
    {
        Stopped stopped({backend});
        QElapsedTimer waited;
        waited.start();
        database::Query rows = m_connection->query(QStringLiteral("SELECT line FROM notes"));
        const qint64 took = waited.elapsed();
        std::cout << "a reading on a stopped server failed after " << took << " ms" << std::endl;
        EXPECT_FALSE(rows.isOk());
        EXPECT_LE(took, kWaitSeconds * 1000 + 1000);
        EXPECT_EQ(m_connection->lastError(), kReading);
    }
    QThread::msleep(database::kReopenIntervalMs + 100);
    database::Query rows = m_connection->query(QStringLiteral("SELECT line FROM notes"));
    ASSERT_TRUE(rows.isOk()) << rows.error().toStdString();
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toString(), QStringLiteral("kept"));
}

} // namespace
