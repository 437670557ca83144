// The recovery utility's Repair Database on the news database the program
// makes (its indexes use the program's own collation, which a plain SQLite
// connection does not know): the check and the compaction pass and the
// database stays whole; a damaged copy and a file that is no database are
// reported in plain words and left as they were. "tarnvik --check" says the
// same without a window.
#include "RecoveryFixture.h"

#include "WindowDriver.h"

#include "database/CompactDatabase.h"
#include "database/Connection.h"
#include "database/SqliteCopy.h"
#include "newscore/database/DatabaseServer.h"
#include "services/GuiInteraction.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// Reads a whole file for a comparison before and after. A file that cannot be opened gives the
// same empty array as an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The status stays -1 when the program did not start, ran too long or crashed, which sets it apart
// from the exit codes 0 and 1 that the tests expect.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the built program to its end and collects its exit code and both output streams. A failed
// start or a run of over 30 seconds makes waitForFinished return false, and the caller gets the
// untouched defaults; the destructor of QProcess then ends a program that is still running.
ProgramRun tarnvik(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(TARNVIK_PROGRAM), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000))
        return run;
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Adds a news database with much unused space to the fixture, and a helper that drives the repair
// command through the scripted answers.
class RecoveryRepair : public RecoveryFixture {
protected:
    void SetUp() override
    {
        // Must come first: it makes the data folder and the answerer that the rest of this class
        // uses.
        RecoveryFixture::SetUp();
        newscore::DatabaseServer server(data() + "/News", QString());
        ASSERT_EQ(server.CreateDatabase("Kelvane"), 0) << server.LastError().toStdString();
        ASSERT_TRUE(QFileInfo(news()).isFile());
        // Settings rows, most of them deleted again: space to give back.
        QString error;
        // ExistingOnly makes a wrong path fail here instead of quietly giving a new, empty
        // database.
        auto db = database::Connection::openFile(news(), database::OpenMode::ExistingOnly, &error);
        ASSERT_TRUE(db) << error.toStdString();
        // 1500 values of 200 characters are about 300,000 bytes, besides their index entries.
        // SQLite keeps the pages emptied by the delete below for reuse, so the file stays large
        // until it is compacted. The row recovery.item7 is spared, to be looked up after the
        // compaction.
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
        // The answers are used in the order of the questions, the file box first and then the "Are
        // you sure" box. Clearing beforehand drops the boxes of an earlier run, so boxes() counts
        // this one alone.
        answerer->clear();
        answerer->answer(file);
        answerer->answer(kYes);
        window.mnuCompactRepair_Click();
        const QStringList shown = boxes();
        // Exactly two boxes are expected, the question and the outcome. Anything else comes back
        // as a text that matches no expected outcome, so the caller's comparison fails and prints
        // what was shown.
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
        // Preparing the statement already fails, because an index names a collation this
        // connection lacks. "check" stays null then, and finalizing a null statement does nothing.
        EXPECT_NE(sqlite3_prepare_v2(plain, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        EXPECT_TRUE(QString::fromUtf8(sqlite3_errmsg(plain)).contains("no such collation sequence"));
        sqlite3_finalize(check);
        sqlite3_close(plain);
    }
    // Taken after SetUp deleted its rows, so the size still includes the pages they left empty.
    const qint64 before = QFileInfo(news()).size();
    auto window = loaded();
    EXPECT_EQ(repair(*window, news()),
              "The database '" + news() + "' was checked and compacted: no problems were found in it.");
    // Nearly all the added rows are gone, so a real compaction must give back more than half of
    // the file.
    EXPECT_LT(QFileInfo(news()).size(), before / 2);

    // Whole afterwards: the kept row is found through its index in any case.
    QString error;
    auto db = database::Connection::openFile(news(), database::OpenMode::ExistingOnly, &error);
    ASSERT_TRUE(db) << error.toStdString();
    // The row was stored as "recovery.item7", so the upper-case text finds it only if the
    // program's collation still works on the compacted file.
    database::Query found = db->query(R"(SELECT "Value" FROM "Settings" WHERE "Item" = ?)", {"RECOVERY.ITEM7"});
    ASSERT_TRUE(found.next());
    EXPECT_EQ(found.value(0).toString().size(), 200);
    db.reset();

    // A separate process gives its own verdict on the compacted file. Its sentence says "checked"
    // and not "compacted", since --check only reads.
    const ProgramRun checked = tarnvik({"--check", news()});
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_EQ(checked.out.trimmed(), "The database '" + news() + "' was checked: no problems were found in it.");
}

TEST_F(RecoveryRepair, ADamagedCopyAndAFileThatIsNoDatabaseAreSaidSoAndKeptAsTheyWere)
{
    // The copy with one page of the settings' index overwritten.
    const QString damaged = data() + "/Kelvane copy.sqlite";
    QString error;
    // The damage is done to a copy made by the program's own routine, so the original database
    // stays whole.
    ASSERT_TRUE(database::CopySqliteDatabase(news(), damaged, &error)) << error.toStdString();
    {
        sqlite3 *plain = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(damaged).constData(), &plain, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt *statement = nullptr;
        // Reading the schema table does not need the program's collation, so a plain connection
        // can find where an index begins. The page size comes along in the same row.
        ASSERT_EQ(sqlite3_prepare_v2(plain,
                                     "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                     "WHERE type = 'index' AND tbl_name = 'Settings'",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        // One index is enough here, so only the first row is used.
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        const qint64 page = sqlite3_column_int64(statement, 0);
        const qint64 size = sqlite3_column_int64(statement, 1);
        // SQLite refuses to close a connection that still has an open statement, so the statement
        // goes first.
        sqlite3_finalize(statement);
        sqlite3_close(plain);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Pages count from 1: with pages of 4096 bytes, page 5 begins at 4 * 4096 = 16384.
        ASSERT_TRUE(file.seek((page - 1) * size));
        // Exactly one page is replaced in place, so the length of the file and all its other pages
        // stay the same.
        ASSERT_EQ(file.write(QByteArray(size, '\xA5')), size);
    }
    const QString notes = data() + "/notes.sqlite";
    QFile text(notes);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // 100 lines of 46 bytes give 4600 bytes, so the file is refused for its content and not for
    // being empty.
    text.write(QByteArray("The running order for Monday, not a database.\n").repeated(100));
    text.close();

    // "said" is how the box in the window must begin, and "checked" how the error output of the
    // program must begin.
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
        // Read once before both ways of checking, so neither the window nor the program may change
        // a byte.
        const QByteArray before = bytesOf(c.file);
        const QString said = repair(*window, c.file);
        EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
        EXPECT_EQ(bytesOf(c.file), before) << c.file.toStdString();
        const ProgramRun checked = tarnvik({"--check", c.file});
        EXPECT_EQ(checked.status, 1) << c.file.toStdString();
        EXPECT_TRUE(checked.err.startsWith(c.checked)) << checked.err.toStdString();
        EXPECT_EQ(bytesOf(c.file), before) << c.file.toStdString();
    }
    // The cases compare only the beginning of the message; this shows that the details found by
    // the check follow it.
    EXPECT_TRUE(repair(*window, damaged).contains("\n\nThe check found:\n"));
}

} // namespace

namespace {

// The root pages of every index of the file overwritten: a damage the check
// reports at length.
void damageEveryIndex(const QString &path)
{
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    // Page 1 is left out because it holds the file's header. Overwriting that would make the file
    // no database at all instead of a damaged one.
    ASSERT_EQ(sqlite3_prepare_v2(plain,
                                 "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                 "WHERE type = 'index' AND rootpage > 1",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    // The pages are collected first and written only after the connection is closed, so the schema
    // is not being read while the file changes under it.
    QList<QPair<qint64, qint64>> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages << qMakePair(sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1));
    sqlite3_finalize(statement);
    sqlite3_close(plain);
    // More than ten damaged indexes give the check enough to report for the limit on problem lines
    // to matter.
    ASSERT_GT(pages.size(), 10);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (const auto &[page, size] : pages) {
        ASSERT_TRUE(file.seek((page - 1) * size));
        ASSERT_EQ(file.write(QByteArray(size, '\xA5')), size);
    }
}

// The lines of the report between "The check found:" and the advice.
QStringList problemLinesOf(const QString &report)
{
    // Cuts the problem lines out of the report. A missing mark gives -1, so a report without
    // either mark, or with them in the wrong order, gives an empty list, which the caller treats
    // as a failure.
    const qsizetype from = report.indexOf("The check found:\n");
    const qsizetype to = report.indexOf("\n\nRestore the file from a backup");
    if (from < 0 || to < from)
        return {};
    const qsizetype start = from + qsizetype(qstrlen("The check found:\n"));
    return report.mid(start, to - start).split('\n');
}


TEST_F(RecoveryRepair, TheCheckReadsOnlyRegularFilesAndReportsAtMostTenProblemLines)
{
    const QString damaged = data() + "/damaged.sqlite";
    QString error;
    ASSERT_TRUE(database::CopySqliteDatabase(news(), damaged, &error)) << error.toStdString();
    damageEveryIndex(damaged);
    const QString pipe = data() + "/pipe.sqlite";
    // Opening a pipe to read normally waits until somebody writes to it. The kind of file must
    // therefore be found out before it is opened, or the run would reach the time limit and give
    // status -1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString empty = data() + "/empty.sqlite";
    {
        QFile file(empty);
        // Opening for writing is enough to make a file of no bytes, which is closed at the end of
        // the block.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString folder = data() + "/folder.sqlite";
    ASSERT_TRUE(QDir().mkpath(folder));

    const struct {
        const char *name;
        QString file;
        QString starts;
    } cases[] = {
        {"damaged", damaged, "The database '" + damaged + "' is damaged."},
        {"pipe", pipe, "'" + pipe + "' is a pipe, not a database file, so it cannot be checked"},
        {"empty", empty, "'" + empty + "' is not a database, so it cannot be checked"},
        {"folder", folder, "'" + folder + "' is a folder, not a database file, so it cannot be checked"},
        {"device", "/dev/null", "'/dev/null' is a device, not a database file, so it cannot be checked"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun checked = tarnvik({"--check", c.file});
        EXPECT_EQ(checked.status, 1);
        EXPECT_TRUE(checked.err.startsWith(c.starts)) << checked.err.toStdString();
        // SQLite names its companion files by adding these endings to the full name of the
        // database.
        EXPECT_FALSE(QFileInfo::exists(c.file + "-wal") || QFileInfo::exists(c.file + "-shm"));
    }

    // The damaged file's report in the window: ten lines of problems at
    // most, the last saying how many more; the box's answer is the same.
    auto window = loaded();
    const QString said = repair(*window, damaged);
    const QStringList lines = problemLinesOf(said);
    ASSERT_FALSE(lines.isEmpty()) << said.toStdString();
    EXPECT_LE(lines.size(), database::kProblemLinesShown) << said.toStdString();
    // Compares two conditions: the closing "... and N more problems" must be there when the limit
    // is reached and must be absent below it. With ten lines, that is nine problems and the count.
    EXPECT_EQ(lines.size() == database::kProblemLinesShown,
              lines.last().startsWith("... and ") && lines.last().endsWith(" more problems"))
        << said.toStdString();
    for (const QString &line : lines)
        EXPECT_LE(line.size(), 200);

    // Shown as the utility shows it, the box fits a 1024 x 768 screen (the
    // test's screen is smaller still) with its OK button inside.
    bool measured = false;
    // Registered before the box is opened below, because the click in here is what closes it.
    testwindows::whenShown<QMessageBox>([&](QMessageBox *box) {
        measured = true;
        const QRect frame = box->frameGeometry();
        EXPECT_LE(frame.height(), 768) << frame.height();
        EXPECT_LE(frame.width(), 1024) << frame.width();
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        EXPECT_TRUE(ok && ok->isVisible());
        if (ok && box->screen()) {
            // The button's place is turned into screen coordinates, since the available area of
            // the screen is given in those.
            const QRect place(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            EXPECT_TRUE(box->screen()->availableGeometry().contains(place));
        }
        box->button(QMessageBox::Ok)->click();
    });
    services::GuiInteraction().messageBox(said, services::vbExclamation, QStringLiteral("Tarnvik"));
    // Without this, a box that never appeared would pass, as none of the expectations above would
    // have run.
    EXPECT_TRUE(measured);
}

TEST_F(RecoveryRepair, ACheckedCopyInWalModeKeepsNoCompanionFiles)
{
    const QString copy = data() + "/copy.sqlite";
    QString error;
    ASSERT_TRUE(database::CopySqliteDatabase(news(), copy, &error)) << error.toStdString();
    {
        sqlite3 *plain = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(copy).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        // SQLite records WAL mode in the database file itself, so the program meets it when it
        // opens the file later.
        ASSERT_EQ(sqlite3_exec(plain, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(plain);
    }
    // Closing the last connection removes the companion file. This makes sure of it, so one found
    // after the check was left by the check.
    ASSERT_FALSE(QFileInfo::exists(copy + "-wal"));
    // Read after the change of mode, which itself alters the file.
    const QByteArray before = bytesOf(copy);
    const ProgramRun checked = tarnvik({"--check", copy});
    EXPECT_EQ(checked.status, 0) << checked.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(copy + "-shm"));
    EXPECT_EQ(bytesOf(copy), before);
}

// Needs neither a profile nor a database, so it runs without the fixture.
TEST(RecoveryProgram, HelpPrintsTheUsageAndEndsWell)
{
    const ProgramRun run = tarnvik({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("Usage: tarnvik")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("--check FILE"));
}

} // namespace
