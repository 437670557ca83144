#include "FileOperations.h"

#include "utility/UtilityObjects.h"

#include "config/TextDecoding.h"
#include "services/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace qlGeneral {

namespace {

int32_t refuse(const QString &source, const QString &destination, const QString &why)
{
    services::msgBox(QStringLiteral("Could not rename '") + source + QStringLiteral("' to '") + destination +
                         QStringLiteral("' as ") + why,
                     services::vbExclamation);
    return -1;
}

bool pathExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

int32_t RenameFile(const QString &source, const QString &destination)
{
    ql::FileSystemUtility &fs = ql::fileSystemUtility();
    if (fs.FolderPart(source).isEmpty() || fs.FolderPart(destination).isEmpty())
        return refuse(source, destination, QStringLiteral("there was no folder path information included."));
    const QString destinationExists = QStringLiteral("the destination file already exists..");
    if (pathExists(destination))
        return refuse(source, destination, destinationExists);

    // On one file system the move is a single rename that refuses to replace
    // a file, so a file that appeared since the check above is never lost.
    if (renameat2(AT_FDCWD, QFile::encodeName(source).constData(), AT_FDCWD,
                  QFile::encodeName(destination).constData(), RENAME_NOREPLACE) == 0)
        return 0;
    const int error = errno;
    if (error == EEXIST)
        return refuse(source, destination, destinationExists);
    if (error != EXDEV && error != EINVAL && error != ENOSYS)
        return error;
    // Across file systems (or where the no-replace rename is not offered):
    // copy with progress, then remove the source.
    return fs.CopyFileWithProgress(source, destination, QStringLiteral("Renaming File..."), true, false);
}

QString ReadFileLine(QIODevice &file)
{
    if (!file.isOpen() || !file.isReadable() || file.atEnd())
        return {};
    QByteArray line;
    char c = 0;
    while (file.getChar(&c)) {
        if (c == '\n')
            break;
        if (c != '\r')
            line += c;
    }
    if (QFileDevice *device = qobject_cast<QFileDevice *>(&file); device && device->error() != QFileDevice::NoError)
        return {};
    return config::decodeText(line);
}

void CloseFindHandle(int &handle)
{
    ql::fileSystemUtility().CloseFindHandle(handle);
    handle = 0;
}

} // namespace qlGeneral
