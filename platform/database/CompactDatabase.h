#pragma once
// Checks and compacts a SQLite database file for the recovery utility: an
// integrity check first, then VACUUM. A file that fails the check is left as
// it was, so a damaged database is never rewritten from half its pages. A
// database another program is writing is refused by SQLite's own lock.

#include <QString>

namespace database {

struct CompactResult {
    bool ok = false;
    // The engine's words: "ok" after the check, or the first problems it
    // found; the reason when the file could not be opened or compacted.
    QString text;
};

CompactResult CheckAndCompact(const QString &path);

} // namespace database
