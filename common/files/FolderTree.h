#pragma once
// Recursive file lists.

#include <QString>
#include <QStringList>

namespace qlGeneral {

// Every file below `folder` whose name matches `pattern` (matched as Windows
// matches it: without regard to case, "*.*" also matching names without a
// point; "" means "*.*"), as full paths. Every sub-folder is searched,
// whatever its name: the pattern chooses files only. With includeFolders,
// each sub-folder is listed too, before its contents. Entries come in name
// order (ignoring case), a folder's contents right after the folder's place.
// A folder reached again through a link is not searched twice. Empty when
// the folder is empty text, missing, or holds nothing that matches.
QStringList GetFolderTree(const QString &folder, const QString &pattern, bool includeFolders);

} // namespace qlGeneral
