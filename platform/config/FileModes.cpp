#include "FileModes.h"

#include <QDir>
#include <QFile>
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

} // namespace

mode_t SecretFileMode(const QString &folder, SecretReaders readers)
{
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && sharedByGroup(info))
        return 0660;
    return readers == SecretReaders::Group ? 0640 : 0600;
}

bool WriteSecretFile(const QString &path, const QByteArray &bytes, SecretReaders readers, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct stat folderInfo {};
    if (::stat(QFile::encodeName(folder).constData(), &folderInfo) != 0)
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
    if (sharedByGroup(folderInfo) && ::fchown(fd, static_cast<uid_t>(-1), folderInfo.st_gid) != 0) {
        // Not a member of the folder's group: the file keeps our own group,
        // which then must not write it.
        if (::fchmod(fd, readers == SecretReaders::Group ? 0640 : 0600) != 0)
            return abandon(QStringLiteral("its mode"));
    } else if (::fchmod(fd, SecretFileMode(folder, readers)) != 0) {
        return abandon(QStringLiteral("its mode"));
    }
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

} // namespace config
