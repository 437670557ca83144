#include "audiostore/StoreTemporaries.h"

#include "config/FileModes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <signal.h>

namespace audiostore {

namespace {

constexpr QChar kSeparator = QLatin1Char('~');
// Whoever made it, a temporary this old belongs to nothing still running.
constexpr qint64 kAbandonedAfterSeconds = 24 * 60 * 60;
// The folders of a store that hold cart files.
const char *const kCartFolders[] = {"", "Pictures", "Peakfiles"};
// What earlier versions named their temporaries: no workstation, no
// process, so only their age tells.
const char *const kUnnamedPrefixes[] = {".import-", ".replaced-", ".deleting-", ".copying-", ".tags-", ".attachment-"};

} // namespace

bool RenameOver(const QString &from, const QString &to)
{
    // Whatever made the file (a copy keeps its source's mode, a temporary is
    // 0600), it is placed with the store's mode, so a colleague of the
    // station's group plays it.
    return config::PlaceFile(from, to);
}

QString ThisWorkstation()
{
    static const QString name = [] {
        QString host = QSysInfo::machineHostName();
        for (QChar &c : host) {
            if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
                c = QLatin1Char('_');
        }
        return host.isEmpty() ? QStringLiteral("localhost") : host;
    }();
    return name;
}

bool ProcessIsAlive(int64_t process)
{
    if (process <= 0)
        return false;
    return ::kill(pid_t(process), 0) == 0 || errno == EPERM;
}

QString MakeStoreTemporary(const QString &folder, const QString &kind, const QString &suffix)
{
    QTemporaryFile file(folder + QLatin1Char('/') + QLatin1Char('.') + kind + kSeparator + ThisWorkstation() +
                        kSeparator + QString::number(QCoreApplication::applicationPid()) + kSeparator +
                        QStringLiteral("XXXXXX") + suffix);
    if (!file.open())
        return QString();
    // The store's mode from the start, for the writers that fill the file
    // in place; whatever replaces it is given the mode again at its rename.
    (void)config::ApplyNewFileMode(int(file.handle()), folder, config::SecretReaders::Group);
    file.setAutoRemove(false);
    return file.fileName();
}

bool ParseStoreTemporary(const QString &fileName, QString *workstation, int64_t *process)
{
    if (!fileName.startsWith(QLatin1Char('.')))
        return false;
    const QStringList parts = fileName.split(kSeparator);
    if (parts.size() < 4 || parts.at(0).size() < 2 || parts.at(1).isEmpty())
        return false;
    bool number = false;
    const qint64 pid = parts.at(2).toLongLong(&number);
    if (!number)
        return false;
    if (workstation)
        *workstation = parts.at(1);
    if (process)
        *process = pid;
    return true;
}

int RemoveLeftTemporariesIn(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return 0;
    const QDateTime abandoned = QDateTime::currentDateTimeUtc().addSecs(-kAbandonedAfterSeconds);
    const QString here = ThisWorkstation();
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        QString workstation;
        int64_t process = 0;
        bool left = false;
        if (ParseStoreTemporary(name, &workstation, &process)) {
            left = (workstation == here && !ProcessIsAlive(process)) || entry.lastModified().toUTC() < abandoned;
        } else if (entry.lastModified().toUTC() < abandoned) {
            for (const char *prefix : kUnnamedPrefixes)
                left = left || name.startsWith(QLatin1String(prefix));
            // The audio editor's saves beside a cart's file.
            left = left || name.endsWith(QLatin1String(".saving"));
        }
        if (left && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

int RemoveLeftTemporaries(const QString &folder)
{
    int removed = 0;
    for (const char *sub : kCartFolders)
        removed += RemoveLeftTemporariesIn(sub[0] ? folder + QLatin1Char('/') + QLatin1String(sub) : folder);
    return removed;
}

ReplacementFile::ReplacementFile(const QString &target, const QString &kind)
    : m_target(target)
    , m_kind(kind)
{
}

ReplacementFile::~ReplacementFile()
{
    cancel();
}

bool ReplacementFile::open()
{
    const QFileInfo target(m_target);
    const QString made = MakeStoreTemporary(target.absolutePath(), m_kind, QLatin1Char('.') + target.suffix());
    if (made.isEmpty()) {
        m_failure = QStringLiteral("no new file can be made in '%1'").arg(target.absolutePath());
        return false;
    }
    setFileName(made);
    if (!QFile::open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_failure = errorString();
        QFile::remove(made);
        return false;
    }
    return true;
}

bool ReplacementFile::commit()
{
    if (!isOpen()) {
        m_failure = QStringLiteral("the new file is not open");
        return false;
    }
    const bool written = flush() && error() == QFileDevice::NoError;
    const QString made = fileName();
    close();
    if (!written || !RenameOver(made, m_target)) {
        m_failure = written ? QStringLiteral("'%1' could not be replaced").arg(m_target) : errorString();
        QFile::remove(made);
        setFileName(QString());
        return false;
    }
    setFileName(QString());
    return true;
}

void ReplacementFile::cancel()
{
    const QString made = fileName();
    if (made.isEmpty())
        return;
    close();
    QFile::remove(made);
    setFileName(QString());
}

} // namespace audiostore
