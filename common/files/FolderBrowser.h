#pragma once
// The folder chooser, through the interaction service.

#include <QString>
#include <cstdint>

namespace qlGeneral {

// Chooser flags, as stored settings and callers number them.
enum BrowseForFolderFlags : int32_t {
    bifReturnOnlyFileSystemFolders = 1,
    bifEditBox = 16,
    bifValidate = 32,
    bifNewDialogStyle = 64,
};

// Asks for a folder, starting at `initialFolder` (the default folder when
// empty); "" when cancelled. Flags -1 mean 80 (new style with an edit box);
// with the edit box, a typed folder that does not exist is offered for
// creation: "Yes" makes it (with its parents) and chooses it, "No" or a
// failure to make it returns to the chooser. A chosen path loses any final "/"
// (the root stays "/").
QString BrowseForFolder(const QString &title, const QString &initialFolder, int32_t flags = -1);

} // namespace qlGeneral
