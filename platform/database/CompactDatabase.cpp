#include "CompactDatabase.h"

#include <QFile>
#include <QStringList>
#include <sqlite3.h>

namespace database {

namespace {

// The problems integrity_check lists can run to thousands of lines.
constexpr int kProblemsShown = 10;

QString engineText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

CompactResult CheckAndCompact(const QString &path)
{
    CompactResult result;
    sqlite3 *db = nullptr;
    // Never made when missing: a mistyped name must not become a new file.
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        result.text = db ? engineText(db) : QString::fromUtf8(sqlite3_errstr(opened));
        sqlite3_close(db);
        return result;
    }

    sqlite3_stmt *check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
        result.text = engineText(db);
        sqlite3_close(db);
        return result;
    }
    QStringList problems;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(check)) == SQLITE_ROW) {
        if (problems.size() < kProblemsShown)
            problems << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
    }
    if (step != SQLITE_DONE) {
        result.text = engineText(db);
        sqlite3_finalize(check);
        sqlite3_close(db);
        return result;
    }
    sqlite3_finalize(check);
    if (problems != QStringList{QStringLiteral("ok")}) {
        result.text = problems.join('\n');
        sqlite3_close(db);
        return result;
    }

    char *message = nullptr;
    if (sqlite3_exec(db, "VACUUM", nullptr, nullptr, &message) != SQLITE_OK) {
        result.text = message ? QString::fromUtf8(message) : engineText(db);
        sqlite3_free(message);
        sqlite3_close(db);
        return result;
    }
    result.ok = true;
    result.text = QStringLiteral("ok");
    sqlite3_close(db);
    return result;
}

} // namespace database
