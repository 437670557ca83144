#include "CompactDatabase.h"

#include "SqliteFile.h"

#include <QStringList>
#include <sqlite3.h>

namespace database {

namespace {

// The problems integrity_check lists can run to thousands of lines.
constexpr int kProblemsShown = 10;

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
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        if (problems.size() < kProblemsShown)
            problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    }
    sqlite3_finalize(check);
    if (step != SQLITE_DONE) {
        file.failed(step);
        return failure(file);
    }
    CompactResult result;
    if (problems != QStringList{QStringLiteral("ok")}) {
        result.outcome = CompactOutcome::Damaged;
        result.text = problems.join('\n');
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
    SqliteFile file;
    if (!file.open(path, SqliteFile::Mode::ReadOnly))
        return failure(file);
    return integrityCheck(file);
}

} // namespace database
