#include "ShippedFiles.h"

#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFileInfo>

namespace ql {

QString ShippedFilesFolder()
{
    const QString programFolder = fileSystemUtility().ApplicationFolder();
    const QString installed = QDir::cleanPath(programFolder + QStringLiteral("/../share/quenlow"));
    return QFileInfo(installed).isDir() ? installed : programFolder;
}

} // namespace ql
