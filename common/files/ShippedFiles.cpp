#include "ShippedFiles.h"

#include "utility/UtilityObjects.h"

#include <QDir>
#include <QFileInfo>

// NEWSROOM_PROGRAM_TO_SHIPPED and NEWSROOM_PROGRAM_TO_LIBRARIES: both folders
// as seen from the programs' folder of an installed tree (cmake/Install.cmake).

namespace ql {

namespace {
QString installedOrOwn(const QString &programFolder, const char *relative)
{
    const QString installed = QDir::cleanPath(programFolder + QLatin1Char('/') + QLatin1String(relative));
    return QFileInfo(installed).isDir() ? installed : programFolder;
}
} // namespace

QString ShippedFilesFolder(const QString &programFolder)
{
    return installedOrOwn(programFolder, NEWSROOM_PROGRAM_TO_SHIPPED);
}

QString ShippedLibrariesFolder(const QString &programFolder)
{
    return installedOrOwn(programFolder, NEWSROOM_PROGRAM_TO_LIBRARIES);
}

QString ShippedFilesFolder()
{
    return ShippedFilesFolder(fileSystemUtility().ApplicationFolder());
}

QString ShippedLibrariesFolder()
{
    return ShippedLibrariesFolder(fileSystemUtility().ApplicationFolder());
}

} // namespace ql
