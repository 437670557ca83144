#pragma once
// Unique temporary files and folders, made atomically.

#include <QString>

namespace qlGeneral {

// Creates a new, empty file with a unique name in `folder` (the user's
// temporary folder when empty): the folder, the first three characters of the
// program's title in upper case without spaces, six unique characters, a
// point and `extension` (given without its point; an empty extension leaves
// the name ending in the point). Returns its full path, or "" when no file
// could be made (a failure in the user's temporary folder is also shown).
//
// The file exists when the name is returned: it is created exclusively, so no
// other program or caller can hold the same name, and nothing that existed is
// ever reused. Callers:
//   - that write into it: open it and write (it is empty);
//   - that rename or move another file onto the name: do so, replacing it;
//   - that need only the name for something the other program insists on
//     creating itself: delete the file first, then use the name;
//   - that need a folder: use GetTempFolder instead.
// In the user's temporary folder the file is private to the user (0600); in
// a folder the caller names it gets the mode a new file there normally gets,
// since such files usually become the real file (a cart's audio) by rename.
QString GetTempFile(const QString &folder, const QString &extension);

// Creates a new, empty folder with a unique name (the same prefix and six
// unique characters) in `folder`, or in the user's temporary folder when
// empty, and returns its full path; "" when none could be made.
QString GetTempFolder(const QString &folder = {});

} // namespace qlGeneral
