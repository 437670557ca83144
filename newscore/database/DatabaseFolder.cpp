/*
 * Prepares a database's folder and settles which database it belongs to. WriteOwner stores the
 * owner as a small JSON mark, ReadOwner reads it back, and OtherOwner compares it with the
 * database that is asking, looking for SQLite files when the mark names nobody. The network check
 * is separate and uses either an installed test or statfs. That installed test is the only state
 * shared between calls, and a mutex guards it.
 */
#include "DatabaseFolder.h"
#include "config/FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

#include <sys/vfs.h>

namespace newscore::DatabaseFolder {

namespace {

// statfs magic numbers of file systems served over a network.
constexpr unsigned long kNetworkFileSystems[] = {
    0x6969,     // NFS
    0x517B,     // SMB
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2
    0x01021997, // 9P
    0x5346414F, // AFS
    0x6B414653, // kAFS
    0x00C36400, // Ceph
    0x65735546, // FUSE (sshfs, GlusterFS and others)
    0x564C,     // NCP
    0x73757245, // Coda
    0x47504653, // GPFS
    0x0BD00BD0, // Lustre
};

bool statfsSaysNetwork(const QString &folder)
{
    struct statfs info {};
    // A folder that cannot be queried, for instance because it does not exist, counts as local.
    if (statfs(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    // f_type may be a signed type, so a value with its top bit set, such as 0xFF534D42, could be
    // sign-extended. Keeping the low 32 bits lets it match the table.
    const unsigned long type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
    for (unsigned long network : kNetworkFileSystems)
        if (type == network)
            return true;
    return false;
}

QMutex g_testLock;
NetworkFileSystemTest g_test;

} // namespace

bool MakeWorkingFolders(const QString &location)
{
    bool made = true;
    const QDir folder(location);
    // MakeFolder stands before "&& made" so that the remaining folders are still attempted after
    // one has failed.
    for (const char *name : {"Temp", "Logs", "StoryFiles"})
        made = config::MakeFolder(folder.filePath(QString::fromLatin1(name))) && made;
    return made;
}

QString Owner::describe() const
{
    return server.isEmpty() ? QStringLiteral("'%1'").arg(name) : QStringLiteral("'%1' on %2").arg(name, server);
}

Owner ReadOwner(const QString &location)
{
    QFile file(QDir(location).filePath(kOwnerFileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 64 KiB. Malformed JSON gives an empty object and thus an empty name, which
    // OtherOwner treats as no mark.
    const QJsonObject mark = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    return Owner{mark.value(QLatin1String("engine")).toString(), mark.value(QLatin1String("server")).toString(),
                 mark.value(QLatin1String("name")).toString()};
}

bool WriteOwner(const QString &location, const Owner &owner)
{
    // QSaveFile replaces the old mark only on commit, so an early return leaves that mark in
    // place. A failed write also makes commit return false, which is why write's own result is not
    // tested.
    QSaveFile file(QDir(location).filePath(kOwnerFileName));
    if (!file.open(QIODevice::WriteOnly) || !config::GiveSaveFileMode(file, file.fileName()))
        return false;
    const QJsonObject mark{{QLatin1String("engine"), owner.engine},
                           {QLatin1String("server"), owner.server},
                           {QLatin1String("name"), owner.name}};
    file.write(QJsonDocument(mark).toJson());
    return file.commit();
}

QString OtherOwner(const QString &location, const Owner &owner, const QString &ownFileName)
{
    const Owner marked = ReadOwner(location);
    // A mark with a name decides alone. All three fields are compared, so the same name on another
    // server is a different owner.
    if (!marked.name.isEmpty())
        return marked == owner ? QString() : marked.describe();
    // A folder from before the mark: a SQLite database in it owns it.
    const QStringList files = QDir(location).entryList({QStringLiteral("*.sqlite")}, QDir::Files);
    // With "News.sqlite" as the own file, "Archive.sqlite" is reported; with an empty own name,
    // any SQLite file is.
    for (const QString &file : files)
        if (file != ownFileName)
            return QStringLiteral("'%1'").arg(file);
    return {};
}

bool IsOnNetworkFileSystem(const QString &folder)
{
    NetworkFileSystemTest test;
    {
        // The test is copied under the lock and called after its release. A slow test then blocks
        // nobody, and one that calls installNetworkFileSystemTest does not deadlock.
        QMutexLocker lock(&g_testLock);
        test = g_test;
    }
    return test ? test(folder) : statfsSaysNetwork(folder);
}

NetworkFileSystemTest installNetworkFileSystemTest(NetworkFileSystemTest test)
{
    QMutexLocker lock(&g_testLock);
    // After the swap the parameter holds the previous test, which is returned.
    std::swap(g_test, test);
    return test;
}

} // namespace newscore::DatabaseFolder
