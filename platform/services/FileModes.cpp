#include "FileModes.h"

#include "ConfigRoot.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace services {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Gives the shared group where there is one; only a member (or the
// administrator) can, and the mode is what keeps others out either way.
void giveSharedGroup(int fd)
{
    if (const std::optional<uint32_t> group = SharedGroup())
        (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(*group));
}

} // namespace

std::optional<uint32_t> SharedGroup()
{
    struct stat folder {};
    if (::stat(native(machineConfigFolder()).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    if ((folder.st_mode & S_IWGRP) == 0)
        return std::nullopt;
    return static_cast<uint32_t>(folder.st_gid);
}

uint32_t NewFileMode(FileKind kind)
{
    if (SharedGroup())
        return 0660;
    return kind == FileKind::Secret ? 0600 : 0640;
}

uint32_t NewFolderMode()
{
    return SharedGroup() ? 02770 : 0750;
}

bool ApplyNewFileMode(int fd, FileKind kind)
{
    giveSharedGroup(fd);
    return ::fchmod(fd, static_cast<mode_t>(NewFileMode(kind))) == 0;
}

bool KeepFileMode(int fd, const QString &previous)
{
    struct stat old {};
    if (::stat(native(previous).constData(), &old) != 0)
        return false;
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool CreateFileIfMissing(const QString &path, FileKind kind)
{
    const QByteArray name = native(path);
    // Made with no permission at all, then given its mode: no moment in
    // which it is readable by anyone else.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    if (fd < 0)
        return errno == EEXIST;
    const bool moded = ApplyNewFileMode(fd, kind);
    ::close(fd);
    if (!moded)
        ::unlink(name.constData());
    return moded;
}

bool MakeFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !MakeFolder(parent))
        return false;
    const QByteArray name = native(absolute);
    if (::mkdir(name.constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    giveSharedGroup(fd);
    (void)::fchmod(fd, static_cast<mode_t>(NewFolderMode()));
    ::close(fd);
    return true;
}

} // namespace services
