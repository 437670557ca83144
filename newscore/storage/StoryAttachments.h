#pragma once
// The attachment names of a stored story: one [StoryAttachments] row per
// attached file, in Position order. The files themselves lie in the
// database's "StoryFiles" folder, each named Reference + "-" + the name.

namespace database {
class Connection;
}

namespace newscore {

class cNewsStory;

namespace StoryAttachments {

// Appends the story's stored names, in order, to its list (a name already
// listed, in any letter case, is not added again); the list is not emptied
// first. False, changing nothing, without a connection or a story, or for a
// story that is not saved (Reference 0 or less). Two rows that share a
// position (two workstations adding at once) keep the order they were added
// in. Throws EngineError when the query fails.
bool ReadNames(database::Connection *connection, cNewsStory *story);

} // namespace StoryAttachments

} // namespace newscore
