#pragma once
// Checks and compacts a SQLite database file for the recovery utility: an
// integrity check first, then VACUUM. A file that fails the check is left as
// it was, so a damaged database is never rewritten from half its pages. A
// database another program is writing is refused by SQLite's own lock. The
// file is opened as every connection of ours opens it (SqliteFile.h), so the
// check reads the indexes built with our collation.

#include <QString>

namespace database {

enum class CompactOutcome {
    Compacted,     // the check found nothing and VACUUM ran (or, checking only, the check found nothing)
    Damaged,       // the check found problems, or the engine called the file malformed
    NotADatabase,  // the file is no SQLite database (an empty file included)
    NotAFile,      // a folder, a pipe, a device: never opened, so never waited on
    InUse,         // another connection holds a lock on it
    CannotOpen,    // missing, unreadable, or another failure of the engine
};

struct CompactResult {
    bool ok = false;
    CompactOutcome outcome = CompactOutcome::CannotOpen;
    // The engine's words: "ok" after the check, or the first problems it
    // found (at most kProblemLinesShown lines, with a last line saying how
    // many more there were); the reason when the file could not be opened or
    // compacted; for NotAFile what the path is ("a folder", "a pipe", ...).
    QString text;
};

// The problems integrity_check lists can run to thousands of lines, and one
// of its rows to many lines: a report shows this many lines at most.
inline constexpr int kProblemLinesShown = 10;

// The integrity check, then VACUUM when it passes.
CompactResult CheckAndCompact(const QString &path);
// The integrity check alone; the file is only read, and the check leaves no
// "-wal" or "-shm" file of its own beside it.
CompactResult CheckDatabase(const QString &path);

} // namespace database
