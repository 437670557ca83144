#include "SqliteCopy.h"

#include "SqliteFile.h"

#include <QFile>
#include <sqlite3.h>

namespace database {

bool CopySqliteDatabase(const QString &source, const QString &target, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        QFile::remove(target);
        return false;
    };
    if (!QFile::exists(source))
        return fail(QStringLiteral("The database file %1 does not exist").arg(source));
    SqliteFile from;
    SqliteFile to;
    if (!from.open(source, SqliteFile::Mode::ReadOnly, 5000))
        return fail(from.lastError());
    if (!to.open(target, SqliteFile::Mode::Create))
        return fail(to.lastError());
    sqlite3_backup *backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) {
        to.failed(sqlite3_errcode(to.handle()));
        return fail(to.lastError());
    }
    // All pages in one step: the source is read under one read transaction,
    // so the copy is one moment of it however busy the writers are.
    int code = SQLITE_OK;
    int tries = 0;
    do {
        code = sqlite3_backup_step(backup, -1);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while ((code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED) && ++tries < 200);
    const int finished = sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE || finished != SQLITE_OK) {
        to.failed(code != SQLITE_DONE ? code : finished);
        return fail(to.lastError());
    }
    // The copy is a file of its own, readable without a "-wal" beside it.
    sqlite3_exec(to.handle(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return true;
}

} // namespace database
