#include "FileModes.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace config {

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool sharedByGroup(const struct stat &folder)
{
    return (folder.st_mode & S_IWGRP) != 0;
}

mode_t privateMode(SecretReaders readers)
{
    return readers == SecretReaders::Group ? 0640 : 0600;
}

// Gives `fd` the shared group of a folder; false when the folder is not
// shared or this account is no member of its group.
bool takeFolderGroup(int fd, const struct stat &folder)
{
    return sharedByGroup(folder) && ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) == 0;
}

} // namespace

mode_t SecretFileMode(const QString &folder, SecretReaders readers)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && sharedByGroup(info))
        return 0660;
    return privateMode(readers);
}

bool ApplyNewFileMode(int fd, const QString &folder, SecretReaders readers)
{
    struct stat folderInfo {};
    const bool shared = ::stat(QFile::encodeName(folder).constData(), &folderInfo) == 0 &&
                        takeFolderGroup(fd, folderInfo);
    // Not a member of the folder's group: the file keeps our own group,
    // which then must not write it.
    return ::fchmod(fd, shared ? 0660 : privateMode(readers)) == 0;
}

bool KeepFileMode(int fd, const QString &previous)
{
    struct stat old {};
    if (::stat(QFile::encodeName(previous).constData(), &old) != 0)
        return false;
    (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool GiveNewFileMode(const QString &path, SecretReaders readers)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool moded = ApplyNewFileMode(fd, QFileInfo(path).absolutePath(), readers);
    ::close(fd);
    return moded;
}

bool PlaceFile(const QString &made, const QString &target, SecretReaders readers)
{
    const QByteArray from = QFile::encodeName(made);
    const QByteArray to = QFile::encodeName(target);
    const QString folder = QFileInfo(target).absolutePath();
    const auto giveMode = [&](const QByteArray &path) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return;
        // A file this account may not give a mode (another's, moved in)
        // is placed as it is: the rename alone decides.
        (void)ApplyNewFileMode(fd, folder, readers);
        ::close(fd);
    };
    // A temporary beside its target gets its mode first, so it never shows
    // under the target's name with another; a file moved in from elsewhere
    // is left as it is until it has moved (a failed move must not change a
    // file in its owner's folder), and gets the mode at once after.
    if (QFileInfo(made).absolutePath() == folder) {
        giveMode(from);
        return ::rename(from.constData(), to.constData()) == 0;
    }
    if (::rename(from.constData(), to.constData()) != 0)
        return false;
    giveMode(to);
    return true;
}

bool GiveSaveFileMode(QFileDevice &file, const QString &target, SecretReaders readers)
{
    const int fd = file.handle();
    if (fd < 0)
        return false;
    if (QFileInfo::exists(target) && KeepFileMode(fd, target))
        return true;
    return ApplyNewFileMode(fd, QFileInfo(target).absolutePath(), readers);
}

bool WriteSecretFile(const QString &path, const QByteArray &bytes, SecretReaders readers, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return fail(error, QStringLiteral("The folder '%1' cannot be reached: %2").arg(folder, systemReason()));
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkstemp makes the file 0600: nobody else can read it while it is new.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return fail(error, QStringLiteral("The file '%1' cannot be written: %2").arg(path, systemReason()));
    const auto abandon = [&](const QString &what) {
        const QString reason = systemReason();
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error, QStringLiteral("The file '%1' cannot be written (%2): %3").arg(path, what, reason));
    };
    if (!ApplyNewFileMode(fd, folder, readers))
        return abandon(QStringLiteral("its mode"));
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return abandon(QStringLiteral("its content"));
        written += n;
    }
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("its content"));
    if (::close(fd) != 0) {
        const QString reason = systemReason();
        ::unlink(temporary.constData());
        return fail(error, QStringLiteral("The file '%1' cannot be written: %2").arg(path, reason));
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = systemReason();
        ::unlink(temporary.constData());
        return fail(error, QStringLiteral("The file '%1' cannot be put in place: %2").arg(path, reason));
    }
    return true;
}

bool CreateFileIfMissing(const QString &path, SecretReaders readers)
{
    const QByteArray name = QFile::encodeName(path);
    // Made with no permission at all, then given its mode: no moment in
    // which it is readable by anyone else.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0);
    if (fd < 0)
        return errno == EEXIST;
    const bool moded = ApplyNewFileMode(fd, QFileInfo(path).absolutePath(), readers);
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
    const QByteArray name = QFile::encodeName(absolute);
    if (::mkdir(name.constData(), 0700) != 0) {
        if (errno != EEXIST)
            return false;
        if (QFileInfo(absolute).isDir())
            return true;
        errno = ENOTDIR; // a file where the folder should be
        return false;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    struct stat parentInfo {};
    const bool shared = ::stat(QFile::encodeName(parent).constData(), &parentInfo) == 0 &&
                        takeFolderGroup(fd, parentInfo);
    (void)::fchmod(fd, shared ? 02770 : 0750);
    ::close(fd);
    return true;
}

} // namespace config
