#pragma once
// A stored story's attachments: one [StoryAttachments] row per attached file,
// in Position order, and a copy of the file in the database's "StoryFiles"
// folder named with the story's Reference, "-" and the attachment name
// (story 1234's Map.jpg is "1234-Map.jpg"). All stories share the folder; the
// prefix keeps them apart.
//
// An attachment name is a plain file name: a name with a folder separator
// ("/" or "\"), "." or "..", or more characters than the column holds is
// refused, so no name can place a copy, or remove a file, outside the folder.
// Names compare without regard to letter case, as the column does.

#include <QString>
#include <cstdint>

namespace database {
class Connection;
}

namespace newscore {

class cNewsStory;

namespace StoryAttachments {

// The attachment folder of the database folder; "" when there is none.
QString Folder(const QString &databaseLocation);
// What every copy of the story's attachments starts with: "<Reference>-".
QString FilePrefix(int32_t storyReference);
// Whether `name` can be an attachment name (see above).
bool IsAttachmentName(const QString &name);

// Appends the story's stored names, in order, to its list (a name already
// listed, in any letter case, is not added again); the list is not emptied
// first. False, changing nothing, without a connection or a story, or for a
// story that is not saved (Reference 0 or less). Two rows that share a
// position (two workstations adding at once) keep the order they were added
// in. Throws EngineError when the query fails.
bool ReadNames(database::Connection *connection, cNewsStory *story);

// Attaches a copy of `source` to the stored story under `name` (when empty,
// the file-name part of `source`, handed back in `name`): the copy is
// written completely, then its row added at one past the story's highest
// position and the copy put in place in one step, and the name appended to
// the story's list (no edited mark). False, with nothing changed, without a
// connection, a folder or a story, for a story not yet saved, a source that
// is missing or empty, a name that is no attachment name or one the story
// already has (in its list or stored), or a copy that fails (traced); a file
// of the copy's name that has no row is replaced. Throws EngineError, with
// nothing changed, when a query or the row fails.
bool Add(database::Connection *connection, const QString &folder, cNewsStory *story, const QString &source,
         QString &name);

// Removes the attachment whose copy is `fileName` (the full path the story
// gives for it): its rows first, then the copy. False, changing nothing,
// without a connection, a folder or a story, or for a path that is no copy
// of this story's in the attachment folder. A copy that is missing or empty
// (damaged, since no empty file can be attached) does not keep its row; a
// copy that cannot be deleted is only traced. The story's list is left as it is. Throws EngineError, leaving row
// and copy, when the statement fails.
bool Remove(database::Connection *connection, const QString &folder, cNewsStory *story, const QString &fileName);

// Moves the attachment whose copy is `fileName` one position up (towards 1)
// or down: it trades places with the attachment at the neighbouring position
// number, or takes that number when it is free. False, changing nothing,
// without a connection or a saved story, for an empty name, an attachment
// that is not stored or already first (last), or when the swap fails (rolled
// back and traced). Throws EngineError when a look-up fails.
bool Move(database::Connection *connection, cNewsStory *story, const QString &fileName, bool moveUp);

} // namespace StoryAttachments

} // namespace newscore
