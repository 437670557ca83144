// Opening connections on both engines: the dialect's role, the session set-up
// and names handed to the driver on their own.

#include "DatabaseFixture.h"

#include <QFileInfo>
#include <chrono>
#include <thread>

using database::Connection;
using database::DatabaseAddress;
using database::OpenMode;

// Adds nothing to the fixture but gives these tests a suite name of their own, which the macro at
// the end of the file uses.
class ConnectionTest : public testdb::DatabaseFixture {};

TEST_P(ConnectionTest, DialectRoleAndSessionSettings)
{
    EXPECT_EQ(db().dialect().isServerRole(), isServer());
    // The server is asked for the setting its session really has, not what the connection was told
    // to set.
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
    // Pasted unquoted into a connection string, the space would end the name and `dbname=postgres`
    // would be read as a setting of its own, opening a different database. The apostrophe and
    // double quotes try the quoting itself.
    const QString name = uniqueName(QStringLiteral("News o'Brien dbname=postgres \"x\""));
    const DatabaseAddress address = extraDatabase(name);
    QString error;
    std::shared_ptr<Connection> other = Connection::open(address, OpenMode::CreateIfMissing, &error);
    ASSERT_TRUE(other) << error.toStdString();
    if (isServer()) {
        // A successful open is not enough, since the wrong database would open too; the server
        // must name the one it is in.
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
    // SQLite by default creates a file that is not there, so ExistingOnly has to prevent that.
    EXPECT_FALSE(QFileInfo::exists(folder() + "/NoSuchNews.sqlite"));
}

TEST_P(ConnectionTest, FailedStatementKeepsItsErrorAndTheConnectionGoesOn)
{
    EXPECT_FALSE(db().exec(QStringLiteral("SELECT * FROM \"NoSuchTable\"")));
    EXPECT_TRUE(db().lastError().contains(QLatin1String("NoSuchTable"))) << db().lastError().toStdString();
    EXPECT_NE(db().lastErrorNumber(), 0);
    // Run on the same connection right after the failure: it must work and also clear the error
    // that the failed statement left.
    database::Query one = db().query(QStringLiteral("SELECT ?"), {42});
    ASSERT_TRUE(one.next()) << one.error().toStdString();
    EXPECT_EQ(one.value(0).toInt(), 42);
    EXPECT_TRUE(db().lastError().isEmpty());
}

TEST_P(ConnectionTest, AStreamedStatementReadsItsValuesAsTheyWereBound)
{
    // Each value must come back as it was bound, and marks inside quotes
    // stay marks.
    const QString tricky = QStringLiteral("it's \\ a \"mark\" ? -- 'x' $1 é");
    const QDateTime moment(QDate(2024, 5, 1), QTime(14, 30, 5), Qt::UTC);
    // The text holds eight question marks, but the ones in '?' and "a?" are quoted. The other six
    // are placeholders and take the six values in order, the last two only for the WHERE
    // comparison.
    database::Query rows = db().stream(QStringLiteral("SELECT '?' AS \"a?\", ? AS t, ? AS n, ? AS d, ? AS z WHERE ? = ?"),
                                       {tricky, 42, moment, QVariant(QMetaType::fromType<QString>()), tricky, tricky});
    ASSERT_TRUE(rows.isOk()) << rows.error().toStdString();
    ASSERT_TRUE(rows.next()) << rows.error().toStdString();
    EXPECT_EQ(rows.value(0).toString(), "?");
    EXPECT_EQ(rows.value(1).toString(), tricky);
    EXPECT_EQ(rows.value(2).toInt(), 42);
    EXPECT_EQ(rows.dateValue(3), moment);
    // A null of string type must arrive as null, not as empty text.
    EXPECT_TRUE(rows.value(4).isNull());
    // The quoted literal is column 0, so the first bound value is column 1.
    EXPECT_EQ(rows.record().indexOf(QStringLiteral("t")), 1);
    // The end of the rows and a broken reading both make next() return false; readFailed() tells
    // them apart.
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(rows.readFailed());
}

TEST_P(ConnectionTest, AValueHoldingSqlIsTakenAsText)
{
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE \"Names\" (\"Name\" varchar(40))")));
    for (const char *name : {"a", "b", "x"})
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO \"Names\" VALUES (?)"), {QString::fromLatin1(name)}));
    // Values that would change the statement if they were part of its text.
    const QStringList attacks = {QStringLiteral("x' OR '1'='1"), QStringLiteral("x'; DROP TABLE \"Names\"; --"),
                                 QStringLiteral("x\\' OR 1=1 --"), QStringLiteral("$1"), QStringLiteral("?")};
    // Spliced into the text, the first value would match all three rows, and the second would drop
    // the table that the later rounds need. Bound, each is a name that no row has, so the result
    // is empty without an error.
    for (const QString &attack : attacks) {
        database::Query rows = db().stream(QStringLiteral("SELECT \"Name\", ? FROM \"Names\" WHERE \"Name\" = ?"),
                                           {attack, attack});
        ASSERT_TRUE(rows.isOk()) << attack.toStdString() << ": " << rows.error().toStdString();
        EXPECT_FALSE(rows.next()) << attack.toStdString() << " matched " << rows.value(0).toString().toStdString();
        EXPECT_FALSE(rows.readFailed()) << attack.toStdString();
    }
    // Written through the same binding, and counted.
    int changed = -1;
    // The counter starts at -1, so a 0 shows that the count was really written.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE \"Names\" SET \"Name\" = ? WHERE \"Name\" = ?"),
                          {QStringLiteral("y"), QStringLiteral("x' OR '1'='1")}, &changed));
    EXPECT_EQ(changed, 0);
    // Of a, b and x, two differ from x and are renamed. The new name holds an apostrophe, and the
    // count below finds both rows by it.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE \"Names\" SET \"Name\" = ? WHERE \"Name\" <> ?"),
                          {QStringLiteral("it's"), QStringLiteral("x")}, &changed));
    EXPECT_EQ(changed, 2);
    database::Query count = db().stream(QStringLiteral("SELECT COUNT(*) FROM \"Names\" WHERE \"Name\" = ?"),
                                        {QStringLiteral("it's")});
    ASSERT_TRUE(count.next()) << count.error().toStdString();
    EXPECT_EQ(count.value(0).toInt(), 2);
}

TEST_P(ConnectionTest, AStreamedReadingEndsCleanlyOrTellsWhyItStopped)
{
    // A statement that fails is told at once, and the connection goes on.
    database::Query bad = db().stream(QStringLiteral("SELECT * FROM \"NoSuchTable\" WHERE 1 = ?"), {1});
    // The failure must show before the first next(), so a caller can check isOk() without reading
    // a row.
    EXPECT_FALSE(bad.isOk());
    EXPECT_TRUE(bad.error().contains(QLatin1String("NoSuchTable"))) << bad.error().toStdString();
    EXPECT_FALSE(db().connectionLost());

    // Both forms give the numbers 1 to the bound value and have one placeholder. With 3, the
    // recursive form starts at 1, adds 2 and 3, and stops because 3 < 3 is false.
    const QString series = isServer() ? QStringLiteral("SELECT n FROM generate_series(1, ?) AS s(n)")
                                      : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s "
                                                       "WHERE n < ?) SELECT n FROM s");
    database::Query rows = db().stream(series, {100000});
    ASSERT_TRUE(rows.isOk()) << rows.error().toStdString();
    // One of the 100000 rows is taken before the other statement, which leaves 99999 to compare
    // with below.
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 1);
    // Another statement on the connection runs; on the server it ends the
    // reading, which says so rather than ending as if its rows were all.
    database::Query other = db().query(QStringLiteral("SELECT ?"), {7});
    ASSERT_TRUE(other.next()) << other.error().toStdString();
    EXPECT_EQ(other.value(0).toInt(), 7);
    int more = 0;
    while (rows.next())
        ++more;
    if (isServer()) {
        EXPECT_TRUE(rows.readFailed());
        EXPECT_LT(more, 99999);
        EXPECT_FALSE(rows.error().isEmpty());
        // A reading cut short by another statement must not be mistaken for a lost connection.
        EXPECT_FALSE(db().connectionLost());
    } else {
        // In SQLite each statement steps through its rows on its own, so the second one does not
        // disturb the first.
        EXPECT_FALSE(rows.readFailed());
        EXPECT_EQ(more, 99999);
    }

    // A reading given up half-way leaves the connection free.
    {
        // The block ends with 99999 rows unread, and destroying the query must discard them. The
        // next stream must then give exactly its own three rows.
        database::Query partly = db().stream(series, {100000});
        ASSERT_TRUE(partly.next());
    }
    database::Query after = db().stream(series, {3});
    int read = 0;
    while (after.next())
        ++read;
    EXPECT_EQ(read, 3) << after.error().toStdString();
    EXPECT_FALSE(after.readFailed());

    if (!isServer())
        return;
    // The server ends the session half-way: the reading fails as a lost
    // connection, and the next statement opens it again.
    std::shared_ptr<Connection> reader = openAnother();
    ASSERT_TRUE(reader);
    // The process number is fetched before the long reading starts, since another statement on the
    // same connection would end it, as shown above.
    database::Query pid = reader->query(QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(pid.next());
    const QVariant backend = pid.value(0);
    // Rows enough that the server is still sending when its session ends.
    database::Query cut =
        reader->stream(QStringLiteral("SELECT n, repeat('x', 200) FROM generate_series(1, ?) AS s(n)"), {1000000});
    ASSERT_TRUE(cut.isOk()) << cut.error().toStdString();
    ASSERT_TRUE(cut.next());
    ASSERT_TRUE(db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {backend})) << db().lastError().toStdString();
    int rest = 0;
    while (cut.next())
        ++rest;
    // Rows that had already arrived may still be read, so the exact number is not fixed, only that
    // some are missing.
    EXPECT_LT(rest, 999999);
    EXPECT_TRUE(cut.readFailed());
    EXPECT_EQ(reader->lastFailure(), database::FailureKind::Lost) << reader->lastError().toStdString();
    EXPECT_TRUE(reader->isLost());
    // Waits a little longer than kReopenIntervalMs, so that a new attempt to open the connection
    // is due when the next statement runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(database::kReopenIntervalMs + 100));
    database::Query again = reader->stream(series, {2});
    ASSERT_TRUE(again.isOk()) << again.error().toStdString();
    EXPECT_TRUE(again.next());
    EXPECT_EQ(reader->reopenCount(), 1);
}

TEST_P(ConnectionTest, AKeptStatementRunsWithEachRunsValuesOnEverySession)
{
    const QString sql = QStringLiteral("SELECT ? || 'x', ? + 1");
    // Folds a run into one string, so a single comparison covers both values: "b" and 2 give
    // "bx/3". A failure comes back as text with its error, which then shows in the test's message.
    const auto runKept = [](Connection &connection, const QString &statement, const QString &text, int number) {
        database::Query row = connection.queryKept(statement, {text, number});
        if (!row.next())
            return QStringLiteral("failed: ") + row.error();
        return row.value(0).toString() + QLatin1Char('/') + QString::number(row.value(1).toInt());
    };
    // More runs than the server plans afresh before it keeps one plan.
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ(runKept(db(), sql, QString::number(n), n), QStringLiteral("%1x/%2").arg(n).arg(n + 1));
    // A statement that fails is not kept: put right, it runs.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE \"Late\" (\"Name\" varchar(10))")));
    const QString late = QStringLiteral("SELECT count(*) || ?, ? FROM \"Late\"");
    // With the table gone the statement cannot be prepared. Once the table is back, the same text
    // must run, and the empty table's count of 0 joined to "a" gives "0a".
    ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE \"Late\"")));
    EXPECT_TRUE(runKept(db(), late, QStringLiteral("a"), 1).startsWith(QStringLiteral("failed: ")));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE \"Late\" (\"Name\" varchar(10))")));
    EXPECT_EQ(runKept(db(), late, QStringLiteral("a"), 1), QStringLiteral("0a/1"));
    // Two readings of one kept statement at once each read their own rows.
    {
        // Both are started before either is read. If they shared one result, the first would not
        // give its own "fx".
        database::Query first = db().queryKept(sql, {QStringLiteral("f"), 1});
        database::Query second = db().queryKept(sql, {QStringLiteral("g"), 2});
        ASSERT_TRUE(first.next() && second.next()) << first.error().toStdString() << second.error().toStdString();
        EXPECT_EQ(first.value(0).toString() + second.value(0).toString(), QStringLiteral("fxgx"));
    }
    // Kept after the one that failed, another statement has a name of its own.
    EXPECT_EQ(runKept(db(), QStringLiteral("SELECT ? || 'y', ? + 2"), QStringLiteral("d"), 1), QStringLiteral("dy/3"));
    // Goes back to the first statement after a failed and a different one, to see that its text
    // still leads to the right prepared statement.
    EXPECT_EQ(runKept(db(), sql, QStringLiteral("e"), 5), QStringLiteral("ex/6"));

    if (!isServer())
        return;
    // The server ends the session: the next run prepares the statement
    // again on the new one.
    std::shared_ptr<Connection> other = openAnother();
    ASSERT_TRUE(other);
    // This run leaves the statement prepared in the session that is about to end.
    EXPECT_EQ(runKept(*other, sql, QStringLiteral("b"), 2), QStringLiteral("bx/3"));
    database::Query pid = other->query(QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(pid.next()) << pid.error().toStdString();
    ASSERT_TRUE(db().exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.value(0)}))
        << db().lastError().toStdString();
    // No error may reach the caller here: the connection is opened again, the statement prepared
    // anew and the run repeated, all within this call.
    EXPECT_EQ(runKept(*other, sql, QStringLiteral("c"), 3), QStringLiteral("cx/4"));
    EXPECT_EQ(other->reopenCount(), 1);
}

TEST_P(ConnectionTest, LostConnectionIsToldApartFromAFailedStatement)
{
    // A connection of its own, because the test overwrites its error state and ends its session.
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
    // The server's codes 57P01 and 57014 begin alike yet fall on different sides, so the first two
    // characters do not decide. SQLite's extended codes keep the primary code in the low byte: 266
    // is 256 + 10, 3850 is 15 * 256 + 10 and 1294 is 5 * 256 + 14, so they count as 10 and 14 do.
    const QList<Case> cases = isServer()
        ? QList<Case>{{"08006", true}, {"08001", true}, {"57P01", true}, {"57P02", true}, {"57P03", true},
                      {"57014", false}, {"42P01", false}, {"23505", false}}
        : QList<Case>{{"10", true}, {"266", true}, {"3850", true}, {"14", true}, {"1294", true},
                      {"19", false}, {"5", false}, {"1", false}};
    for (const Case &c : cases) {
        // The code is set directly, so the sorting is tested without provoking each failure.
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
        // The failed write has already brought the connection back, so the count rises although
        // the caller got an error.
        EXPECT_EQ(other->reopenCount(), 1);
        // Lets the interval since the first reopening pass, so the second one is not held back.
        std::this_thread::sleep_for(std::chrono::milliseconds(database::kReopenIntervalMs + 100));
        endSession();
        EXPECT_TRUE(other->exec(QStringLiteral("SELECT 1"))) << other->lastError().toStdString();
        EXPECT_EQ(other->reopenCount(), 2);
    }

    std::shared_ptr<Connection> closed = openAnother();
    ASSERT_TRUE(closed);
    // A connection closed on purpose also reports itself as lost when used, and the fixture's own
    // connection must not be affected.
    closed->close();
    EXPECT_FALSE(closed->exec(QStringLiteral("SELECT 1")));
    EXPECT_TRUE(closed->connectionLost());
    EXPECT_FALSE(db().connectionLost());
}

// GoogleTest runs TEST_P bodies only for the parameters a suite is instantiated with, so without
// this line none of the tests above would run.
NEWSROOM_ON_BOTH_ENGINES(ConnectionTest);
