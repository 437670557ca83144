// Opening connections on both engines: the dialect's role, the session set-up
// and names handed to the driver on their own.

#include "DatabaseFixture.h"

#include <QFileInfo>
#include <chrono>
#include <thread>

using database::Connection;
using database::DatabaseAddress;
using database::OpenMode;

class ConnectionTest : public testdb::DatabaseFixture {};

TEST_P(ConnectionTest, DialectRoleAndSessionSettings)
{
    EXPECT_EQ(db().dialect().isServerRole(), isServer());
    if (isServer()) {
        database::Query zone = db().query(QStringLiteral("SHOW TimeZone"));
        ASSERT_TRUE(zone.next()) << zone.error().toStdString();
        EXPECT_EQ(zone.value(0).toString(), "UTC");
    } else {
        EXPECT_EQ(QFileInfo(db().databaseName()).fileName(), "News.sqlite");
        database::Query mode = db().query(QStringLiteral("PRAGMA journal_mode"));
        ASSERT_TRUE(mode.next());
        EXPECT_EQ(mode.value(0).toString(), "wal");
    }
}

TEST_P(ConnectionTest, NameWithQuotesAndConnectionWordsOpensThatVeryDatabase)
{
    const QString name = uniqueName(QStringLiteral("News o'Brien dbname=postgres \"x\""));
    const DatabaseAddress address = extraDatabase(name);
    QString error;
    std::shared_ptr<Connection> other = Connection::open(address, OpenMode::CreateIfMissing, &error);
    ASSERT_TRUE(other) << error.toStdString();
    if (isServer()) {
        database::Query current = other->query(QStringLiteral("SELECT current_database()"));
        ASSERT_TRUE(current.next());
        EXPECT_EQ(current.value(0).toString(), name);
    } else {
        EXPECT_TRUE(QFileInfo::exists(folder() + '/' + name + ".sqlite"));
    }
}

TEST_P(ConnectionTest, MissingDatabaseGivesAClearErrorAndMakesNothing)
{
    DatabaseAddress missing = address();
    missing.name = QStringLiteral("NoSuchNews");
    QString error;
    EXPECT_FALSE(Connection::open(missing, OpenMode::ExistingOnly, &error));
    EXPECT_TRUE(error.contains(QLatin1String("NoSuchNews"))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder() + "/NoSuchNews.sqlite"));
}

TEST_P(ConnectionTest, FailedStatementKeepsItsErrorAndTheConnectionGoesOn)
{
    EXPECT_FALSE(db().exec(QStringLiteral("SELECT * FROM \"NoSuchTable\"")));
    EXPECT_TRUE(db().lastError().contains(QLatin1String("NoSuchTable"))) << db().lastError().toStdString();
    EXPECT_NE(db().lastErrorNumber(), 0);
    database::Query one = db().query(QStringLiteral("SELECT ?"), {42});
    ASSERT_TRUE(one.next()) << one.error().toStdString();
    EXPECT_EQ(one.value(0).toInt(), 42);
    EXPECT_TRUE(db().lastError().isEmpty());
}

TEST_P(ConnectionTest, AStreamedStatementReadsItsValuesAsTheyWereBound)
{
    // On the server a streamed statement goes with its values written in:
    // each must come back as it was bound, marks inside quotes stay marks.
    const QString tricky = QStringLiteral("it's \\ a \"mark\" ? -- 'x' $1 é");
    const QDateTime moment(QDate(2024, 5, 1), QTime(14, 30, 5), Qt::UTC);
    database::Query rows = db().stream(QStringLiteral("SELECT '?' AS \"a?\", ? AS t, ? AS n, ? AS d, ? AS z WHERE ? = ?"),
                                       {tricky, 42, moment, QVariant(QMetaType::fromType<QString>()), tricky, tricky});
    ASSERT_TRUE(rows.isOk()) << rows.error().toStdString();
    ASSERT_TRUE(rows.next()) << rows.error().toStdString();
    EXPECT_EQ(rows.value(0).toString(), "?");
    EXPECT_EQ(rows.value(1).toString(), tricky);
    EXPECT_EQ(rows.value(2).toInt(), 42);
    EXPECT_EQ(rows.dateValue(3), moment);
    EXPECT_TRUE(rows.value(4).isNull());
    EXPECT_FALSE(rows.next());
}

TEST_P(ConnectionTest, LostConnectionIsToldApartFromAFailedStatement)
{
    std::shared_ptr<Connection> other = openAnother();
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->exec(QStringLiteral("SELECT * FROM \"NoSuchTable\"")));
    EXPECT_FALSE(other->connectionLost());

    // The engine's own states of a connection that has gone, and some that
    // only fail one statement.
    struct Case {
        const char *code;
        bool lost;
    };
    const QList<Case> cases = isServer()
        ? QList<Case>{{"08006", true}, {"08001", true}, {"57P01", true}, {"57P02", true}, {"57P03", true},
                      {"57014", false}, {"42P01", false}, {"23505", false}}
        : QList<Case>{{"10", true}, {"266", true}, {"3850", true}, {"14", true}, {"1294", true},
                      {"19", false}, {"5", false}, {"1", false}};
    for (const Case &c : cases) {
        other->setLastError(QStringLiteral("failed"), QString::fromLatin1(c.code));
        EXPECT_EQ(other->connectionLost(), c.lost) << c.code;
    }

    if (isServer()) {
        // The server ends the session: a write fails as a lost connection
        // (the connection is opened again behind it), while a reading is
        // repeated on the new session and succeeds.
        auto endSession = [&] {
            database::Query pid = other->query(QStringLiteral("SELECT pg_backend_pid()"));
            ASSERT_TRUE(pid.next()) << pid.error().toStdString();
            ASSERT_TRUE(db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.value(0)}))
                << db().lastError().toStdString();
        };
        endSession();
        EXPECT_FALSE(other->exec(QStringLiteral("CREATE TEMPORARY TABLE \"Scratch\" (\"Id\" integer)")));
        EXPECT_EQ(other->lastFailure(), database::FailureKind::Lost) << other->lastError().toStdString();
        EXPECT_EQ(other->reopenCount(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(database::kReopenIntervalMs + 100));
        endSession();
        EXPECT_TRUE(other->exec(QStringLiteral("SELECT 1"))) << other->lastError().toStdString();
        EXPECT_EQ(other->reopenCount(), 2);
    }

    std::shared_ptr<Connection> closed = openAnother();
    ASSERT_TRUE(closed);
    closed->close();
    EXPECT_FALSE(closed->exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(closed->connectionLost());
    EXPECT_FALSE(db().connectionLost());
}

NEWSROOM_ON_BOTH_ENGINES(ConnectionTest);
