#pragma once
// Where the files shipped with the programs lie (language files, the update
// information document, templates, pictures, the help set) and where the
// libraries the programs load by name lie (the converter, the bulletin clock).
// An installed program finds both from its own folder: share/quenlow and the
// project's library folder beside its bin folder. A program of the build tree,
// where those do not exist, finds both in its own folder.

#include <QString>

namespace ql {

QString ShippedFilesFolder();
QString ShippedLibrariesFolder();

// The same for a program in programFolder.
QString ShippedFilesFolder(const QString &programFolder);
QString ShippedLibrariesFolder(const QString &programFolder);

} // namespace ql
