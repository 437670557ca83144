/*
 * Opens a SQLite file through SQLite's C interface and keeps its handle and last failure together.
 * open() closes what was held, opens the file in the asked mode and passes it through
 * prepareSqliteHandle; a failure on the way ends with no handle but with the code and words kept.
 */
#include "SqliteFile.h"

#include "SqliteTextFolding.h"

#include <QFile>
#include <sqlite3.h>

namespace database {

bool prepareSqliteHandle(sqlite3 *db, QString *error)
{
    if (!registerSqliteTextFolding(db, error))
        return false;
    // A double-quoted name that names no column is an error, never a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, static_cast<int *>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int *>(nullptr));
    return true;
}

SqliteFile::~SqliteFile()
{
    close();
}

void SqliteFile::close()
{
    // close_v2 accepts null, so closing twice or before any open does nothing.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteFile::failed(int code)
{
    m_code = code;
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    // A failure that left no message of its own on the handle.
    if (m_error.isEmpty() || m_error == QLatin1String("not an error"))
        m_error = QString::fromUtf8(sqlite3_errstr(code));
    return false;
}

bool SqliteFile::open(const QString &path, Mode mode, int busyTimeoutMs)
{
    close();
    m_error.clear();
    m_code = SQLITE_OK;
    const int flags = mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. failed() must read its
        // message first; only then may the handle be closed.
        failed(opened);
        close();
        return false;
    }
    QString error;
    if (!prepareSqliteHandle(m_db, &error)) {
        m_code = SQLITE_ERROR;
        m_error = error;
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, busyTimeoutMs);
    return true;
}

} // namespace database
