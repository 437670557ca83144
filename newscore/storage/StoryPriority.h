#pragma once
// A story's priority changed in place (cNewsDB::ChangeStoryPriority): only
// [Priority] of its row is written; no edit history, no change of
// [LastModified] and no change notice. StorySaved is raised (no story object,
// edited) when the row was changed.

#include <cstdint>

namespace newscore {

class cNewsDB;

namespace StoryPriority {

// False, changing nothing, without a connection, for a Reference of 0 or less,
// for a priority outside the story's 0 to 9 and for one that is no entry of
// the priority tree (its root included); false when no row has the Reference
// and when the statement fails (reported unless SilentMode).
bool Change(cNewsDB &newsDB, int32_t reference, int16_t newPriority);

} // namespace StoryPriority

} // namespace newscore
