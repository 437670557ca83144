#pragma once
// A story's priority changed in place (cNewsDB::ChangeStoryPriority): only
// [Priority] of its row is written; no edit history, no change of
// [LastModified] and no change notice. StorySaved is raised (no story object,
// edited) whenever the statement ran, also when no row has that Reference.

#include <cstdint>

namespace newscore {

class cNewsDB;

namespace StoryPriority {

// False, changing nothing, without a connection, for a Reference of 0 or less
// and for a priority that is no entry of the priority tree (its root
// included); false when the statement fails (reported unless SilentMode).
bool Change(cNewsDB &newsDB, int32_t reference, int16_t newPriority);

} // namespace StoryPriority

} // namespace newscore
