// The recovery utility's Repair Database on the news database the program
// makes (its indexes use the program's own collation, which a plain SQLite
// connection does not know): the check and the compaction pass and the
// database stays whole; a damaged copy and a file that is no database are
// reported in plain words and left as they were. "tarnvik --check" says the
// same without a window.
#include "RecoveryFixture.h"

#include "database/Connection.h"
#include "database/SqliteCopy.h"
#include "newscore/database/DatabaseServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

ProgramRun tarnvik(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TARNVIK_PROGRAM), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class RecoveryRepair : public RecoveryFixture {
protected:
    void SetUp() override
    {
        RecoveryFixture::SetUp();
        newscore::DatabaseServer server(data() + "/News", QString());
        ASSERT_EQ(server.CreateDatabase("Kelvane"), 0) << server.LastError().toStdString();
        ASSERT_TRUE(QFileInfo(news()).isFile());
        // Settings rows, most of them deleted again: space to give back.
        QString error;
        auto db = database::Connection::openFile(news(), database::OpenMode::ExistingOnly, &error);
        ASSERT_TRUE(db) << error.toStdString();
        for (int i = 0; i < 1500; ++i)
            ASSERT_TRUE(db->exec(R"(INSERT INTO "Settings" ("Item", "Value") VALUES (?, ?))",
                                 {QStringLiteral("recovery.item%1").arg(i), QString(200, QChar('v'))}))
                << db->lastError().toStdString();
        ASSERT_TRUE(db->exec(R"(DELETE FROM "Settings" WHERE "Item" LIKE 'recovery.item%' AND "Item" <> ?)",
                             {QStringLiteral("recovery.item7")}));
    }
    QString news() const { return data() + "/News/Kelvane/Kelvane.sqlite"; }

    // Repair Database on `file`, answered Yes; the box that tells the outcome.
    QString repair(tarnvik::frmMain &window, const QString &file)
    {
        answerer->clear();
        answerer->answer(file);
        answerer->answer(kYes);
        window.mnuCompactRepair_Click();
        const QStringList shown = boxes();
        if (shown.size() != 2 || shown.first() != "Are you sure you want to Compact/Repair this database?\n\n" + file)
            return "unexpected boxes: " + shown.join(" | ");
        return shown.last();
    }
};

TEST_F(RecoveryRepair, TheProgramsNewsDatabasePassesItsCheckAndIsCompactedWhole)
{
    // A connection without the program's collation cannot even check it.
    {
        sqlite3 *plain = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(news()).constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *check = nullptr;
        EXPECT_NE(sqlite3_prepare_v2(plain, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        EXPECT_TRUE(QString::fromUtf8(sqlite3_errmsg(plain)).contains("no such collation sequence"));
        sqlite3_finalize(check);
        sqlite3_close(plain);
    }
    const qint64 before = QFileInfo(news()).size();
    auto window = loaded();
    EXPECT_EQ(repair(*window, news()),
              "The database '" + news() + "' was checked and compacted: no problems were found in it.");
    EXPECT_LT(QFileInfo(news()).size(), before / 2);

    // Whole afterwards: the kept row is found through its index in any case.
    QString error;
    auto db = database::Connection::openFile(news(), database::OpenMode::ExistingOnly, &error);
    ASSERT_TRUE(db) << error.toStdString();
    database::Query found = db->query(R"(SELECT "Value" FROM "Settings" WHERE "Item" = ?)", {"RECOVERY.ITEM7"});
    ASSERT_TRUE(found.next());
    EXPECT_EQ(found.value(0).toString().size(), 200);
    db.reset();

    const ProgramRun checked = tarnvik({"--check", news()});
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.out.trimmed(), "The database '" + news() + "' was checked: no problems were found in it.");
}

TEST_F(RecoveryRepair, ADamagedCopyAndAFileThatIsNoDatabaseAreSaidSoAndKeptAsTheyWere)
{
    // The copy with one page of the settings' index overwritten.
    const QString damaged = data() + "/Kelvane copy.sqlite";
    QString error;
    ASSERT_TRUE(database::CopySqliteDatabase(news(), damaged, &error)) << error.toStdString();
    {
        sqlite3 *plain = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(damaged).constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(plain,
                                     "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                     "WHERE type = 'index' AND tbl_name = 'Settings'",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(statement, 0);
        const qint64 size = sqlite3_column_int64(statement, 1);
        sqlite3_finalize(statement);
        sqlite3_close(plain);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek((page - 1) * size));
        ASSERT_EQ(file.write(QByteArray(size, '\xA5')), size);
    }
    const QString notes = data() + "/notes.sqlite";
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("The running order for Monday, not a database.\n").repeated(100));
    text.close();

    const struct {
        QString file;
        QString said;
        QString checked;
    } cases[] = {
        {damaged, "The database '" + damaged + "' is damaged, so it was not compacted and the file is as it was.",
         "The database '" + damaged + "' is damaged."},
        {notes, "'" + notes + "' is not a database, so it cannot be checked, compacted or repaired.",
         "'" + notes + "' is not a database"},
    };
    auto window = loaded();
    for (const auto &c : cases) {
        const QByteArray before = bytesOf(c.file);
        const QString said = repair(*window, c.file);
        EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
        EXPECT_EQ(bytesOf(c.file), before) << c.file.toStdString();
        const ProgramRun checked = tarnvik({"--check", c.file});
        EXPECT_EQ(checked.status, 1) << c.file.toStdString();
        EXPECT_TRUE(checked.err.startsWith(c.checked)) << checked.err.toStdString();
        EXPECT_EQ(bytesOf(c.file), before) << c.file.toStdString();
    }
    EXPECT_TRUE(repair(*window, damaged).contains("\n\nThe check found:\n"));
}

} // namespace
