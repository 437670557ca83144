#pragma once
// Where the files shipped with the programs lie (language files, the update
// information document, templates): the install prefix's share/quenlow
// beside the program's bin folder, or, in a build tree where that does not
// exist, the program's own folder.

#include <QString>

namespace ql {

QString ShippedFilesFolder();

} // namespace ql
