#include "CompactDatabase.h"

#include "SqliteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace database {

namespace {

// A problem line longer than this is cut: the engine's words name pages
// and cells, never more.
constexpr int kProblemLineLength = 200;

CompactOutcome outcomeOf(int code)
{
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
        return CompactOutcome::Damaged;
    case SQLITE_NOTADB:
        return CompactOutcome::NotADatabase;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return CompactOutcome::InUse;
    default:
        return CompactOutcome::CannotOpen;
    }
}

CompactResult failure(const SqliteFile &file)
{
    CompactResult result;
    result.outcome = outcomeOf(file.lastCode());
    result.text = file.lastError();
    return result;
}

// What stands at the path when it is no regular file, in words ("a
// folder"); empty for a regular file or nothing at all (which the engine's
// open reports). A pipe or a device is never opened: its reading would wait
// for a writer, or never end.
QString notAFile(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

// The refusal before any open: not a regular file, or an empty one (which
// the engine would take for a new, sound database).
std::optional<CompactResult> refusedBeforeOpening(const QString &path)
{
    CompactResult result;
    if (const QString what = notAFile(path); !what.isEmpty()) {
        result.outcome = CompactOutcome::NotAFile;
        result.text = what;
        return result;
    }
    const QFileInfo info(path);
    if (info.exists() && info.size() == 0) {
        result.outcome = CompactOutcome::NotADatabase;
        result.text = QStringLiteral("the file is empty");
        return result;
    }
    return std::nullopt;
}

// The first lines of the problems, counted as lines: one row of the check
// may hold many.
QString problemLines(const QStringList &rows)
{
    QStringList lines;
    for (const QString &row : rows)
        for (const QString &line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line;
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < kProblemLinesShown; ++i)
        shown << (lines[i].size() > kProblemLineLength ? lines[i].left(kProblemLineLength - 3) + QStringLiteral("...")
                                                       : lines[i]);
    if (lines.size() > kProblemLinesShown)
        shown.last() = QStringLiteral("... and %1 more problems").arg(lines.size() - kProblemLinesShown + 1);
    return shown.join(QLatin1Char('\n'));
}

// PRAGMA integrity_check; an ok result when it answers "ok" alone.
CompactResult integrityCheck(SqliteFile &file)
{
    sqlite3_stmt *check = nullptr;
    const int prepared = sqlite3_prepare_v2(file.handle(), "PRAGMA integrity_check", -1, &check, nullptr);
    if (prepared != SQLITE_OK) {
        file.failed(prepared);
        return failure(file);
    }
    QStringList problems;
    int step = SQLITE_ROW;
    // The rows are read to the end (the check's own limit is 100 rows) so
    // that the report can say how many there were.
    while ((step = sqlite3_step(check)) == SQLITE_ROW)
        problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    sqlite3_finalize(check);
    if (step != SQLITE_DONE) {
        file.failed(step);
        return failure(file);
    }
    CompactResult result;
    if (problems != QStringList{QStringLiteral("ok")}) {
        result.outcome = CompactOutcome::Damaged;
        result.text = problemLines(problems);
        return result;
    }
    result.ok = true;
    result.outcome = CompactOutcome::Compacted;
    result.text = QStringLiteral("ok");
    return result;
}

} // namespace

CompactResult CheckAndCompact(const QString &path)
{
    if (auto refused = refusedBeforeOpening(path))
        return *refused;
    SqliteFile file;
    // Never made when missing: a mistyped name must not become a new file.
    if (!file.open(path, SqliteFile::Mode::ReadWrite))
        return failure(file);
    CompactResult result = integrityCheck(file);
    if (!result.ok)
        return result;
    char *message = nullptr;
    const int vacuumed = sqlite3_exec(file.handle(), "VACUUM", nullptr, nullptr, &message);
    sqlite3_free(message);
    if (vacuumed != SQLITE_OK) {
        file.failed(vacuumed);
        return failure(file);
    }
    return result;
}

CompactResult CheckDatabase(const QString &path)
{
    if (auto refused = refusedBeforeOpening(path))
        return *refused;
    SqliteFile file;
    // A read-only connection to a database in WAL mode makes "-wal" and
    // "-shm" files and, being read-only, leaves them behind. A connection
    // that may write but is told to write nothing is the last one out and
    // removes them, as the engine's lock decides. Where a "-wal" or a
    // "-journal" is already there, a writing connection could fold it into the
    // file: that file is read read-only and its companions stay as they were.
    const bool companions = QFileInfo::exists(path + QStringLiteral("-wal")) ||
                            QFileInfo::exists(path + QStringLiteral("-journal"));
    bool opened = false;
    if (!companions && file.open(path, SqliteFile::Mode::ReadWrite)) {
        char *message = nullptr;
        opened = sqlite3_exec(file.handle(), "PRAGMA query_only = ON", nullptr, nullptr, &message) == SQLITE_OK;
        sqlite3_free(message);
        if (!opened)
            file.close();
    }
    if (!opened && !file.open(path, SqliteFile::Mode::ReadOnly))
        return failure(file);
    return integrityCheck(file);
}

} // namespace database
