#pragma once
// A consistent copy of a SQLite database that may be in use, through SQLite's
// online backup: the copy holds every committed change, also those still in
// the "-wal" file, and never a half-written transaction.

#include <QString>

namespace database {

// Copies the database file `source` into a new file `target`; false with
// `error` set when it could not be read or written (nothing is left at
// `target` then).
bool CopySqliteDatabase(const QString &source, const QString &target, QString *error);

} // namespace database
