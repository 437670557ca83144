#pragma once
// Who may change what in the news database: the one rule the news database
// object asks before each write that a user right governs, and the windows
// ask before they offer or start one, so the two never disagree.
//
// The system (the audio store's callbacks, housekeeping, tools and the
// tests' fixtures) may make every write; a person only as the logged-on
// user's rights allow, and nobody logged on may make none. A refusal is
// traced and, unless the caller is silent, shown as a warning in the
// windows' own words; nothing is written then.
//
// What it cannot stop: code handed the database connection itself, or a
// person with the workstation's database credentials and a client of their
// own (see docs/architecture.md).

#include "directory/Caller.h"

#include <QString>

namespace newscore {

// The guarded writes, each with the right it needs.
enum class GuardedWrite {
    SaveStory,        // edit stories
    NewStory,         // create stories (a new row, on top of SaveStory)
    DeleteStory,      // edit stories
    MoveStory,        // edit stories
    StoryPriority,    // edit stories
    StoryAttachments, // edit stories
    SaveAudio,        // the audio rights
    NewAudio,         // the audio rights
    DeleteAudio,      // the audio rights
    MoveAudio,        // the audio rights
    SaveBulletin,     // edit stories and edit bulletins (over a stored bulletin)
    NewBulletin,      // edit stories and create bulletins (a new row)
    DeleteBulletin,   // edit bulletins
    LockBulletin,     // edit bulletins
    MoveBulletin,     // edit bulletins
    DatabaseSettings, // news administration
};

namespace WriteGuard {

// Whether the caller may make the write; shows and traces nothing.
bool Permits(const directory::Caller &caller, GuardedWrite write);

// The warning a person without any of the write's rights sees.
QString RefusalMessage(GuardedWrite write);

// The warning the caller sees when refused: the words of the first right
// it lacks.
QString RefusalMessage(const directory::Caller &caller, GuardedWrite write);

// The short name of the write in trace lines ("saving a story").
QString WriteName(GuardedWrite write);

// Permits, and on a refusal a trace line and (unless `silent`) the warning.
bool Check(const directory::Caller &caller, GuardedWrite write, bool silent);

// The refusal's trace line and warning alone, for a write that found out
// late (inside its transaction) that it needs a right the caller lacks.
void ReportRefusal(const directory::Caller &caller, GuardedWrite write, bool silent);

} // namespace WriteGuard

} // namespace newscore
