// The news database, the audio store's catalogue and the directory through a
// restart of their PostgreSQL server (a throw-away cluster of the test's
// own): a save across the restart fails once in plain words and the next one
// works; a reading after the restart comes back by itself; a server that is
// down leaves the database open, and the health check brings it back; the
// story list's poll tells once that the database is gone and once that it is
// back; the store's catalogue and the directory come back under their names.

#include "AudioFixtures.h"
#include "SystemDirectory.h"
#include "ThrowAwayServer.h"

#include "newscore/EngineError.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/database/NewsDatabaseStructure.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "database/Connection.h"
#include "directory/Directory.h"
#include "services/Interaction.h"
#include "services/ScriptedInteraction.h"
#include "trace/Trace.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

namespace {

// Each test does some work on a private PostgreSQL server, then restarts, stops or freezes that
// server and looks at the first call after it and the next one. SetUp binds one connection to the
// news database and installs a scripted interaction, so message boxes are recorded and not shown.
// reopenCount and connectionLost on that shared connection tell what happened underneath. A
// connection re-opens itself at most once per kReopenIntervalMs, so tests that need a further
// attempt sleep a little longer than that first.
const QString kReopened =
    QStringLiteral("The connection to the news database was lost; it has been re-opened. Save again.");

} // namespace

// The cluster, the folder and the news database are made anew for each test, so a test may stop
// its server without disturbing another.
class DatabaseReconnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // Without a server to start, the tests are skipped and not failed. Nothing has been
        // installed at this point.
        if (!m_server.start(&error))
            GTEST_SKIP() << "no throw-away PostgreSQL server: " << error.toStdString();
        ASSERT_TRUE(m_server.createDatabase("news", &error)) << error.toStdString();
        // The temporary folder serves as the database location and starts out empty. The news log,
        // for one, writes nothing when its Logs folder is missing.
        for (const char *sub : {"Temp", "Logs", "StoryFiles"})
            ASSERT_TRUE(QDir(m_folder.path()).mkpath(QString::fromLatin1(sub)));
        m_address = m_server.address(m_folder.path(), "news");
        m_connection = database::Connection::open(m_address, database::OpenMode::ExistingOnly, &error);
        ASSERT_TRUE(m_connection) << error.toStdString();
        // The new database has no tables; its structure must be in place before the news database
        // is bound to it. 0 means success.
        ASSERT_EQ(newscore::ValidateDatabaseStructure(m_connection.get(), nullptr, true), 0);
        auto info = std::make_shared<newscore::DatabaseInfo>();
        info->setDatabaseLocation(m_address.location);
        info->setConnectText(m_address.connectText);
        info->setDatabaseName(m_address.name);
        info->setDatabaseFileName(m_address.name);
        info->setVersion(4.023f);
        info->setIsSQLServer(true);
        // The interaction is shared by the whole process, so the one it replaces is kept for
        // TearDown.
        m_previous = services::installInteraction(m_answerer);
        m_newsDB.BindOpenDatabase(m_connection, info, newscore::natEdit);
        m_newsDB.setCaller(directory::Caller::System());
    }
    void TearDown() override
    {
        // SetUp may have ended before the exchange, and then there is nothing to put back.
        if (m_previous)
            services::installInteraction(m_previous);
    }
    // Gives the message boxes since the start of the test, not since the last call, so a size of 1
    // means one message in the whole test.
    QStringList messages()
    {
        QStringList prompts;
        for (const auto &shown : m_answerer->shown("msgbox"))
            prompts << shown.prompt;
        return prompts;
    }
    void restart()
    {
        QString error;
        ASSERT_TRUE(m_server.restart(&error)) << error.toStdString();
    }
    // Returns the very object that was saved, so a test can edit it and save it again. A function
    // that returns a value cannot use ASSERT, hence the EXPECT.
    std::shared_ptr<newscore::cNewsStory> savedStory(const QString &title)
    {
        auto story = std::make_shared<newscore::cNewsStory>();
        story->setTitle(title);
        story->setBody("<p>Text</p>");
        story->setFullStory(true);
        EXPECT_TRUE(m_newsDB.SaveStory(story));
        return story;
    }

    // Members are destroyed in reverse order, so the news database and the connection go before
    // the folder and the server they depend on.
    testdb::ThrowAwayServer m_server;
    QTemporaryDir m_folder;
    database::DatabaseAddress m_address;
    // The same object the news database works with: a re-open happens inside it, so the tests can
    // go on asking it after a restart.
    std::shared_ptr<database::Connection> m_connection;
    newscore::cNewsDB m_newsDB;
    std::shared_ptr<services::ScriptedInteraction> m_answerer = std::make_shared<services::ScriptedInteraction>();
    std::shared_ptr<services::Interaction> m_previous;
};

TEST_F(DatabaseReconnect, ASaveAcrossARestartFailsOncePlainlyAndTheNextWorks)
{
    const auto story = savedStory("Storm");
    restart();

    story->setBody("<p>Typed before the restart</p>");
    // The save finds the connection lost and has it re-opened, but the write is not repeated; the
    // caller learns of it and has to save again.
    EXPECT_FALSE(m_newsDB.SaveStory(story));
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
    EXPECT_TRUE(shown[0].contains(kReopened)) << shown[0].toStdString();
    // PostgreSQL's own text for an ended session must not reach the person.
    EXPECT_FALSE(shown[0].contains("FATAL")) << shown[0].toStdString();
    // The story stays marked as edited, so the typed text is still there for the second save.
    EXPECT_TRUE(story->IsEdited());
    EXPECT_EQ(m_connection->reopenCount(), 1);

    EXPECT_TRUE(m_newsDB.SaveStory(story));
    const auto stored = m_newsDB.GetStory(story->Reference());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Body(), "<p>Typed before the restart</p>");
    // The wait behind a hung workstation survives the re-open.
    database::Query wait = m_connection->query("SHOW lock_timeout");
    ASSERT_TRUE(wait.next());
    // A lock timeout belongs to the server session and is gone with it, so this value shows that
    // it was set again on the new one.
    EXPECT_EQ(wait.value(0).toString(), "10s");
}

TEST_F(DatabaseReconnect, ASaveOnAStoppedServerGivesUpWithinTheDatabasesWaitAndKeepsTheWork)
{
    const auto story = savedStory("Flood warning");
    // The wait is the database's setting, never less than the save wait and
    // two seconds.
    for (const auto &[item, value] : {std::pair{"Database.SaveWaitSeconds", "1"}, {"Database.AnswerWaitSeconds", "3"}})
        ASSERT_TRUE(m_connection->exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES (?, ?))",
                                       {QString::fromLatin1(item), QString::fromLatin1(value)}));
    // The rows just written take effect only when the settings are read. A save wait of 1 plus two
    // seconds gives 3, so the answer wait of 3 is just high enough to stand.
    ASSERT_TRUE(m_newsDB.ReadDatabaseSettings());
    ASSERT_EQ(m_connection->answerWaitSeconds(), 3);
    database::Query row = m_connection->query("SELECT pg_backend_pid()");
    ASSERT_TRUE(row.next());
    // The process that serves this connection. Frozen, it leaves the socket open and silent, so
    // the save meets no error and only the wait can end it.
    const pid_t backend = pid_t(row.value(0).toLongLong());
    // The parent process is frozen as well, or it could start a new session for a re-open while
    // the old one is silent.
    const pid_t postmaster = pid_t(m_server.processId());
    // Guards the signals below: kill with 0 would stop the test's own process group, and a
    // negative number would address other processes.
    ASSERT_GT(postmaster, 0);

    story->setBody("<p>Typed while the server was stopped</p>");
    ::kill(backend, SIGSTOP);
    ::kill(postmaster, SIGSTOP);
    QElapsedTimer waited;
    waited.start();
    const bool saved = m_newsDB.SaveStory(story);
    // Taken before the processes are woken. The checks wait until both run again, since a failed
    // ASSERT in between would leave the server frozen.
    const qint64 took = waited.elapsed();
    ::kill(postmaster, SIGCONT);
    ::kill(backend, SIGCONT);
    std::cout << "a save on a stopped server failed after " << took << " ms" << std::endl;
    EXPECT_FALSE(saved);
    // The 3 second answer wait plus one second of slack, so 3900 ms passes and 4100 ms does not.
    EXPECT_LE(took, 3000 + 1000);
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
    EXPECT_TRUE(shown[0].contains(
        "The news database did not answer within 3 seconds; your work is kept. Save again."))
        << shown[0].toStdString();
    EXPECT_TRUE(story->IsEdited());

    // The failed save may have used up an attempt to re-open, so the interval has to pass before
    // the next one is allowed.
    QThread::msleep(database::kReopenIntervalMs + 200);
    EXPECT_TRUE(m_newsDB.SaveStory(story));
    const auto stored = m_newsDB.GetStory(story->Reference());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Body(), "<p>Typed while the server was stopped</p>");
}

TEST_F(DatabaseReconnect, AReadingAfterARestartComesBackAfterOneRetry)
{
    const auto story = savedStory("Traffic");
    restart();
    std::shared_ptr<newscore::cNewsStory> read;
    // A read can be repeated without harm, so unlike a save it is tried again on the new
    // connection and the caller notices nothing.
    EXPECT_NO_THROW(read = m_newsDB.GetStory(story->Reference()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Title(), "Traffic");
    EXPECT_EQ(m_connection->reopenCount(), 1);
    EXPECT_TRUE(messages().isEmpty());
    // The change poll reads the stamps again rather than answering nothing.
    m_newsDB.SetLastItemFiled(newscore::nitStory, 45000.5);
    // A connection opens itself again at most once every few seconds.
    QThread::msleep(database::kReopenIntervalMs + 200);
    restart();
    EXPECT_GT(m_newsDB.GetLastItemFiled(newscore::nitStory), 0);
    EXPECT_FALSE(m_connection->connectionLost());
    // One re-open for each of the two restarts.
    EXPECT_EQ(m_connection->reopenCount(), 2);
}

TEST_F(DatabaseReconnect, AServerThatIsDownLeavesTheDatabaseOpenUntilItIsBack)
{
    const auto story = savedStory("Election");
    QString error;
    ASSERT_TRUE(m_server.stop(&error)) << error.toStdString();
    // A server that does not answer is treated differently from a re-open that fails for good: the
    // check says false, but the information and the connection below stay in place.
    EXPECT_FALSE(m_newsDB.CheckDatabaseHealthy());
    EXPECT_TRUE(m_newsDB.DatabaseInfo());
    EXPECT_EQ(m_newsDB.ADOConnection(), m_connection);
    // The retry needs a connection, and with the server down there is none to be had, so the read
    // ends in an error.
    EXPECT_THROW(m_newsDB.GetStory(story->Reference()), newscore::EngineError);
    EXPECT_TRUE(m_connection->connectionLost());

    // Either way of bringing the server up will do; restart is tried only when start fails.
    ASSERT_TRUE(m_server.start(&error) || m_server.restart(&error)) << error.toStdString();
    // The connection tries again at most once every few seconds.
    QThread::msleep(database::kReopenIntervalMs + 200);
    EXPECT_TRUE(m_newsDB.CheckDatabaseHealthy());
    EXPECT_TRUE(m_newsDB.DatabaseInfo());
    const auto read = m_newsDB.GetStory(story->Reference());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Title(), "Election");
}

TEST_F(DatabaseReconnect, TheStoryListsPollSaysOnceThatTheDatabaseIsGoneAndOnceThatItIsBack)
{
    savedStory("Harbour closed");
    savedStory("Ferries cancelled");
    newscore::uStoryList list;
    list.InitProperties();
    list.setNewsDatabase(&m_newsDB);
    list.comboDateRange->setCurrentIndex(list.comboDateRange->findData(0)); // every item
    ASSERT_TRUE(list.SetCategory(newscore::nitStory, 0, true));
    ASSERT_EQ(list.NumberItems(), 2);
    QList<bool> told;
    // Collects each signal in order, so repeated and missing ones both show in the list.
    QObject::connect(&list, &newscore::uStoryList::DatabaseReachable, [&](bool reachable) { told << reachable; });
    // Calls the timer's slot by name. The list lives in this thread, so the poll runs at once,
    // with no event loop and no waiting for the timer.
    const auto tick = [&] { QMetaObject::invokeMethod(&list, "timerUpdateList_Timer"); };

    QString error;
    ASSERT_TRUE(m_server.stop(&error)) << error.toStdString();
    for (int i = 0; i < 3; ++i)
        tick();
    // Three failed polls and one signal: the list tells of a change of state, not of each failure.
    EXPECT_EQ(told, QList<bool>{false});
    EXPECT_EQ(list.NumberItems(), 2) << "the rows stay while the database cannot be read";

    ASSERT_TRUE(m_server.start(&error) || m_server.restart(&error)) << error.toStdString();
    QThread::msleep(database::kReopenIntervalMs + 200);
    for (int i = 0; i < 3; ++i)
        tick();
    // The three polls after the return add a single true.
    EXPECT_EQ(told, (QList<bool>{false, true}));
    EXPECT_EQ(list.NumberItems(), 2);
    // The list only tells its host; the host says it to the person.
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" / ").toStdString();
}

TEST_F(DatabaseReconnect, TheStoresCatalogueAndTheDirectoryComeBackToo)
{
    QStringList traced;
    // Set before the store and the directory are opened, so that their connections report to this
    // list.
    database::Connection::setDefaultTracer([&traced](const QString &text) { traced << text; });
    // Puts the usual tracer back on every way out, a failed ASSERT included. Left in place, the
    // lambda would refer to a list that no longer exists.
    struct RestoreTracer {
        ~RestoreTracer()
        {
            database::Connection::setDefaultTracer(
                [](const QString &text) { qlGeneral::WriteTrace(text, qlGeneral::kTraceStepLevel); });
        }
    } restoreTracer;
    QString error;
    const database::DatabaseAddress catalogue = m_server.address(m_folder.path(), "store");
    ASSERT_TRUE(m_server.createDatabase("store", &error)) << error.toStdString();
    ASSERT_TRUE(m_server.createDatabase("directory", &error)) << error.toStdString();
    auto store = std::make_shared<audiostore::DuzoRazAudio>();
    ASSERT_TRUE(store->Open(QDir(m_folder.path()).filePath("carts"), catalogue)) << store->LastError().toStdString();
    const QString wav = QDir(m_folder.path()).filePath("tone.wav");
    ASSERT_TRUE(audiotest::writeWav(wav, audiotest::Tone{8000, 1, 8000}));
    ASSERT_TRUE(store->ImportAudioFile("00123", wav, audiostore::kImportNewAudio)) << store->LastError().toStdString();
    auto item = store->GetHDItem("00123");
    ASSERT_TRUE(item);
    item->setTitle("Jingle");
    ASSERT_EQ(store->SaveHDItem("00123", *item, audiostore::kSaveEverything), audiostore::srOK)
        << store->LastError().toStdString();
    // The directory has its own database on the same server, so one restart cuts the connections
    // of both the store and the directory.
    const auto directory = testsupport::openDirectoryAsSystem(m_server.address(m_folder.path(), "directory"), &error);
    ASSERT_TRUE(directory) << error.toStdString();
    const int usersBefore = int(directory->Users().size());

    restart();
    // The first use of either connection after the restart is a read, so both come back without an
    // error.
    const auto again = store->GetHDItem("00123");
    ASSERT_TRUE(again) << store->LastError().toStdString();
    EXPECT_EQ(again->Title(), "Jingle");
    EXPECT_EQ(int(directory->Users().size()), usersBefore);
    EXPECT_TRUE(messages().isEmpty());
    // Their re-opens are traced under their own names.
    EXPECT_TRUE(traced.contains("The connection to the audio store's catalogue was lost and has been re-opened"))
        << traced.join("\n").toStdString();
    EXPECT_TRUE(traced.contains("The connection to the directory was lost and has been re-opened"))
        << traced.join("\n").toStdString();

    // A write across a restart fails once, in words that name what was lost,
    // unless a read before it found the loss.
    auto user = directory->CreateUser("rita");
    ASSERT_TRUE(user) << directory->LastError().toStdString();
    // Both connections have just been re-opened, and a second restart too soon would find them
    // unable to do so again.
    QThread::msleep(database::kReopenIntervalMs + 200);
    restart();
    again->setTitle("Jingle two");
    EXPECT_NE(store->SaveHDItem("00123", *again, audiostore::kSaveEverything), audiostore::srOK);
    // Only the end is compared, as other text may stand before it.
    EXPECT_TRUE(store->LastError().endsWith(
        "The connection to the audio store's catalogue was lost; it has been re-opened. Save again."))
        << store->LastError().toStdString();
    // The failed save has already brought the connection back, so this one needs no wait.
    EXPECT_EQ(store->SaveHDItem("00123", *again, audiostore::kSaveEverything), audiostore::srOK)
        << store->LastError().toStdString();
    // The directory's save reads the stored entry (and the caller's rights)
    // first: that read finds the connection lost, re-opens it and is tried
    // again, so the write itself goes to the new connection at once.
    EXPECT_TRUE(directory->SaveUser(*user)) << directory->LastError().toStdString();
    store->Close();
}
