#include "SupportFileDatabaseCopy.h"

#include <QFile>
#include <sqlite3.h>

namespace setup {

namespace {

struct Handle {
    sqlite3 *db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

QString messageOf(sqlite3 *db, int code)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
}

} // namespace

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
    Handle from;
    Handle to;
    int code = sqlite3_open_v2(QFile::encodeName(source).constData(), &from.db, SQLITE_OPEN_READONLY, nullptr);
    if (code != SQLITE_OK)
        return fail(messageOf(from.db, code));
    code = sqlite3_open_v2(QFile::encodeName(target).constData(), &to.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
    if (code != SQLITE_OK)
        return fail(messageOf(to.db, code));
    sqlite3_busy_timeout(from.db, 5000);
    sqlite3_backup *backup = sqlite3_backup_init(to.db, "main", from.db, "main");
    if (!backup)
        return fail(messageOf(to.db, SQLITE_ERROR));
    // All pages in one step: the source is read under one read transaction,
    // so the copy is one moment of it however busy the writers are.
    int tries = 0;
    do {
        code = sqlite3_backup_step(backup, -1);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while ((code == SQLITE_OK || code == SQLITE_BUSY || code == SQLITE_LOCKED) && ++tries < 200);
    const int finished = sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE || finished != SQLITE_OK)
        return fail(messageOf(to.db, code != SQLITE_DONE ? code : finished));
    // The copy is a file of its own, readable without a "-wal" beside it.
    sqlite3_exec(to.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    return true;
}

} // namespace setup
