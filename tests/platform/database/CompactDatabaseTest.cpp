// Checking and compacting a SQLite database file: a file with many deleted
// rows shrinks, and a damaged, foreign, missing or busy file gives the
// engine's reason and is not rewritten.
#include "database/CompactDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture and so its own temporary folder, which is removed with it.
class CompactDatabaseTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // A database of 2000 rows of 500 bytes, of which all but 100 are deleted
    // when `deleteMost`.
    void makeDatabase(const QString &file, bool deleteMost)
    {
        withConnection(file, [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT)"));
            // One transaction around the inserts spares a commit to disk for each of the 2000
            // rows.
            ASSERT_TRUE(db.transaction());
            ASSERT_TRUE(query.prepare("INSERT INTO t (body) VALUES (?)"));
            for (int i = 0; i < 2000; ++i) {
                query.addBindValue(QString(500, QChar('a' + i % 26)));
                ASSERT_TRUE(query.exec());
            }
            ASSERT_TRUE(db.commit());
            if (deleteMost) {
                // SQLite numbers the rows from 1, so ids 1 to 100 stay. The pages of the other
                // 1900 become free inside the file, which does not shrink by itself.
                ASSERT_TRUE(query.exec("DELETE FROM t WHERE id > 100"));
            }
        });
    }

    // Runs `body` on a connection with a unique name. The inner block ends the handle before
    // removeDatabase, which Qt requires to be called with no handle or query left; `body` must
    // therefore keep neither.
    template <typename F> void withConnection(const QString &file, F body)
    {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(file);
            ASSERT_TRUE(db.open());
            body(db);
        }
        QSqlDatabase::removeDatabase(name);
    }

    QTemporaryDir m_folder;
};

TEST_F(CompactDatabaseTest, ManyDeletedRowsAreGivenBack)
{
    makeDatabase(path("news.sqlite"), true);
    const qint64 before = QFileInfo(path("news.sqlite")).size();
    const auto result = database::CheckAndCompact(path("news.sqlite"));
    EXPECT_TRUE(result.ok) << result.text.toStdString();
    // The rows left hold about 50 KB of the original 1 MB, so a quarter is a generous limit.
    EXPECT_LT(QFileInfo(path("news.sqlite")).size(), before / 4);
    withConnection(path("news.sqlite"), [](QSqlDatabase &db) {
        QSqlQuery query("SELECT COUNT(*) FROM t", db);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), 100);
    });
}

TEST_F(CompactDatabaseTest, FilesThatCannotBeCompactedGiveTheReasonAndStayAsTheyWere)
{
    // A damaged page: bytes overwritten in the middle of the table's pages.
    makeDatabase(path("damaged.sqlite"), false);
    {
        QFile file(path("damaged.sqlite"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The 8192 bytes straddle the middle of the file, 4096 on each side. The header at the
        // start stays whole, so the file still looks like a database.
        ASSERT_TRUE(file.seek(file.size() / 2 - 4096));
        file.write(QByteArray(8192, '\xA5'));
    }
    QFile foreign(path("notes.sqlite"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray("These are notes, not a database.").repeated(200));
    foreign.close();

    for (const char *name : {"damaged.sqlite", "notes.sqlite", "missing.sqlite"}) {
        QFile file(path(name));
        // The missing file cannot be opened and reads as empty both times, so the comparison says
        // nothing about it; the check after the loop does.
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        const auto result = database::CheckAndCompact(path(name));
        EXPECT_FALSE(result.ok) << name;
        EXPECT_FALSE(result.text.isEmpty()) << name;
        // SQLite's integrity check answers "ok" for a sound file, which must not be passed on as a
        // reason.
        EXPECT_NE(result.text, "ok") << name;
        const QByteArray after = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        EXPECT_EQ(after, before) << name;
    }
    EXPECT_FALSE(QFile::exists(path("missing.sqlite")));
}

TEST_F(CompactDatabaseTest, ADatabaseAnotherConnectionIsWritingIsRefusedByItsLock)
{
    makeDatabase(path("busy.sqlite"), true);
    withConnection(path("busy.sqlite"), [&](QSqlDatabase &db) {
        ASSERT_TRUE(db.transaction());
        QSqlQuery query(db);
        // A plain SQLite transaction takes the write lock only at its first write, so this insert
        // is what makes the file busy.
        ASSERT_TRUE(query.exec("INSERT INTO t (body) VALUES ('pending')"));
        const auto result = database::CheckAndCompact(path("busy.sqlite"));
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.text.contains("locked")) << result.text.toStdString();
        db.rollback();
    });
}

} // namespace
