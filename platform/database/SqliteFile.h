#pragma once
// A SQLite file opened through SQLite's own interface, for the work Qt's
// driver cannot do: the integrity check, the compaction and the online
// backup. Every connection to one of our files, this one and the driver's
// (SqliteDialect), is prepared by the one routine below: the schemas' text
// columns and indexes name the case-folding collation, and without it SQLite
// cannot read those indexes at all ("no such collation sequence").

#include <QString>

struct sqlite3;

namespace database {

// Registers the collation and functions our schemas use and turns off
// double-quoted texts; false with `error` set when SQLite refuses.
bool prepareSqliteHandle(sqlite3 *db, QString *error);

class SqliteFile {
public:
    enum class Mode {
        ReadOnly,
        ReadWrite, // a missing file is an error, never made
        Create,    // made when missing
    };

    SqliteFile() = default;
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    // Opens and prepares the file; false with lastError() set. A lock held
    // by another connection is waited for up to `busyTimeoutMs`.
    bool open(const QString &path, Mode mode, int busyTimeoutMs = 0);
    void close();
    sqlite3 *handle() const { return m_db; }

    // SQLite's words and result code for the last failure on this file.
    QString lastError() const { return m_error; }
    int lastCode() const { return m_code; }
    // Keeps the handle's present error as the last failure and answers false.
    bool failed(int code);

private:
    sqlite3 *m_db = nullptr;
    QString m_error;
    int m_code = 0;
};

} // namespace database
