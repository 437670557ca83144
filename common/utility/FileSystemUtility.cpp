/*
 * Answers questions about paths and files, and searches, copies, moves and deletes them.
 * FindFirstFile and DeleteFilesWithProgress both select names through MatchesPattern, which puts
 * Windows wildcard rules on top of Qt's. A search is a stored snapshot: FindFirstFile hands out a
 * number, FindNextFile advances through the names under a mutex, and CloseFindHandle drops them.
 * Copying and deleting report 0 for success and an error number otherwise.
 */
#include "FileSystemUtility.h"

#include "services/ConfigRoot.h"
#include "services/Interaction.h"
#include "config/FileModes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <sys/statvfs.h>

namespace ql {

bool FileSystemUtility::FileExists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool FileSystemUtility::FolderExists(const QString &path) const
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FileSystemUtility::CreateFolder(const QString &path, int) const
{
    if (path.isEmpty())
        return false;
    config::MakeFolder(path);
    return QFileInfo(path).isDir();
}

bool FileSystemUtility::MatchesPattern(const QString &name, const QString &pattern)
{
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
        return true;
    // Brackets are plain characters in Windows patterns, a set in Qt's wildcards.
    QString p = pattern;
    // "[" becomes the set "[[]", which matches just that character; a lone "]" needs no change.
    p.replace(QLatin1String("["), QLatin1String("[[]"));
    // "name.*" also matches "name" with no extension, as on Windows.
    const bool anyExtension = p.endsWith(QLatin1String(".*"));
    QString re = QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion);
    QRegularExpression rx(QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption);
    if (rx.match(name).hasMatch())
        return true;
    // "report.*" is cut to "report" and tried again, but only for a name without a dot.
    if (anyExtension) {
        p.chop(2);
        re = QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion);
        QRegularExpression bare(QRegularExpression::anchoredPattern(re), QRegularExpression::CaseInsensitiveOption);
        return !name.contains('.') && bare.match(name).hasMatch();
    }
    return false;
}

// The names are collected now, without their folder; files created later do not appear. The first
// is returned here, so FindNextFile starts at index 1. The entry stays in the map until
// CloseFindHandle, while a result of 0 means nothing was found or stored.
int FileSystemUtility::FindFirstFile(const QString &pattern, int, QString &firstName)
{
    const QFileInfo info(pattern);
    const QString folder = info.path();
    const QString mask = info.fileName();
    Search search;
    const QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QString &name : all)
        if (MatchesPattern(name, mask))
            search.names.append(name);
    if (search.names.isEmpty()) {
        firstName.clear();
        return 0;
    }
    firstName = search.names.first();
    search.next = 1;
    std::lock_guard lock(m_mutex);
    const int handle = ++m_lastHandle;
    m_searches[handle] = search;
    return handle;
}

QString FileSystemUtility::FindNextFile(int handle)
{
    std::lock_guard lock(m_mutex);
    auto it = m_searches.find(handle);
    if (it == m_searches.end() || it->second.next >= it->second.names.size())
        return {};
    return it->second.names[it->second.next++];
}

void FileSystemUtility::CloseFindHandle(int handle)
{
    std::lock_guard lock(m_mutex);
    m_searches.erase(handle);
}

double FileSystemUtility::FileLength(const QString &path) const
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return -1;
    return static_cast<double>(info.size());
}

int64_t FileSystemUtility::DiskFreeSpace(const QString &path, int) const
{
    QString existing = path;
    // With only /data existing, /data/new/sub climbs to /data. A path that is its own parent ends
    // the climb, and the root folder is asked instead.
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).path() == existing ? QString() : QFileInfo(existing).path();
    // Asked of the file system itself: the mount table does not list every
    // folder a program may live in (a root that is not a mount point).
    struct statvfs space {};
    if (statvfs(QFile::encodeName(existing.isEmpty() ? QDir::rootPath() : existing).constData(), &space) != 0)
        return -1;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize, so space reserved
    // for root is left out.
    return static_cast<int64_t>(space.f_bavail) * static_cast<int64_t>(space.f_frsize);
}

QString FileSystemUtility::FileExtension(const QString &path) const
{
    const QString name = FileName(path);
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FileSystemUtility::FileName(const QString &path) const
{
    const int slash = path.lastIndexOf('/');
    return path.mid(slash + 1);
}

QString FileSystemUtility::FileTitle(const QString &path) const
{
    const QString name = FileName(path);
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? name : name.left(dot);
}

QString FileSystemUtility::FolderPart(const QString &path, int) const
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// The dot is searched in the name alone, so "/a.b/c" stays whole; "/a.b/c.txt" has 10 characters,
// loses 5 - 1 = 4 and gives "/a.b/c".
QString FileSystemUtility::RemoveExtension(const QString &path) const
{
    const QString name = FileName(path);
    const int dot = name.lastIndexOf('.');
    return dot < 0 ? path : path.left(path.size() - (name.size() - dot));
}

QString FileSystemUtility::SpecialFolder(int folderNumber) const
{
    // The common application data folder is the machine scope's folder, so
    // what is kept there (profile folders, their Settings.ini) is shared by
    // everyone on the workstation, as the registry's machine scope is.
    if (folderNumber == kCommonAppDataFolder)
        return services::machineConfigFolder();
    return QDir::rootPath();
}

FileTime FileSystemUtility::FileWriteTime(const QString &path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    // Milliseconds since 1970 are moved to the 1601 start and then scaled to 100 ns ticks, the
    // reverse of DateUtility::FileTimeToDate.
    const quint64 ms = static_cast<quint64>(info.lastModified().toMSecsSinceEpoch() + 11644473600000LL);
    const quint64 ticks = ms * 10000;
    return {static_cast<uint32_t>(ticks & 0xFFFFFFFFu), static_cast<uint32_t>(ticks >> 32)};
}

int32_t FileSystemUtility::CopyFileWithProgress(const QString &source, const QString &destination,
                                                const QString &caption, bool move, bool) const
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return ENOENT;
    // If placing the source directly fails, the move goes on as a copy followed by deletion.
    if (move && config::PlaceFile(source, destination))
        return 0;
    // Written beside the destination and renamed over it, so a failed copy
    // never leaves half a file under the destination's name.
    const QString partial = destination + QStringLiteral(".partial");
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return EACCES;
    const qint64 total = in.size();
    const bool showProgress = total > 8 * 1024 * 1024;
    if (showProgress)
        services::interaction().progressBegin(caption, true);
    qint64 done = 0;
    QByteArray block;
    int32_t result = 0;
    // An empty block means the end or a read error; in.error() after the loop tells them apart.
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            result = ENOSPC;
            break;
        }
        done += block.size();
        if (showProgress) {
            services::interaction().progressUpdate(int(done * 100 / qMax<qint64>(total, 1)), caption);
            if (services::interaction().progressCancelRequested()) {
                result = ECANCELED;
                break;
            }
        }
    }
    // Reached after a break too, so a cancelled or failed copy also ends its progress display.
    if (showProgress)
        services::interaction().progressEnd();
    out.close();
    if (result == 0 && in.error() != QFile::NoError)
        result = EIO;
    if (result == 0 && !config::PlaceFile(partial, destination))
        result = errno;
    if (result != 0) {
        QFile::remove(partial);
        return result;
    }
    // The source is removed only once the copy is in place, so a failed or cancelled move keeps
    // it.
    if (move)
        QFile::remove(source);
    return 0;
}

int32_t FileSystemUtility::DeleteFilesWithProgress(const QString &pattern, const QString &, bool) const
{
    const QFileInfo info(pattern);
    const QDir folder(info.path());
    int32_t result = 0;
    // Deletion continues after a failure, since the result test stands last in the condition. No
    // matching file gives 0.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
        if (MatchesPattern(name, info.fileName()) && !QFile::remove(folder.filePath(name)) && result == 0)
            result = EACCES;
    return result;
}

int32_t FileSystemUtility::DeleteFile(const QString &path, const QString &, int, int) const
{
    // exists() follows links, so a link with a missing target needs the second test to be deleted.
    // A path that is not there counts as deleted.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return 0;
    if (std::remove(QFile::encodeName(path).constData()) == 0)
        return 0;
    return errno == 0 ? EIO : errno;
}

QString FileSystemUtility::ApplicationFolder() const
{
    // Qt knows the program's folder only while an application object exists; the current folder
    // stands in otherwise.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace ql
