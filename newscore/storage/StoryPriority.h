#pragma once
// A story's priority changed in place (cNewsDB::ChangeStoryPriority): only
// [Priority] of its row is written; no edit history, no change of
// [LastModified] and no change notice. The caller raises StorySaved (no story
// object, edited) when the row was changed.

#include "StorageContext.h"

#include "directory/DirectoryTree.h"

#include <cstdint>

namespace newscore {

namespace StoryPriority {

// False, changing nothing, without a connection, for a Reference of 0 or less,
// for a priority outside the story's 0 to 9 and for one that is no entry of
// the `priorities` tree (its root included); false when no row has the
// Reference and when the statement fails (reported unless silent mode). True
// when the row was changed.
bool Change(const StorageContext &context, const directory::DirectoryTree::Ptr &priorities, int32_t reference,
            int16_t newPriority);

} // namespace StoryPriority

} // namespace newscore
