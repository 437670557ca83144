#include "SettingsExport.h"

#include "config/IniFile.h"
#include "config/RegistryUtility.h"
#include "services/ConfigRoot.h"
#include "zip/ZipWriter.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ql {

namespace {

// Where the password sealing key is kept in the machine scope.
const QString kSiteKeyPath = config::kMakerKey + QStringLiteral("\\Newsroom");
const QString kSiteKeyName = QStringLiteral("SiteKey");

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

QString ExportSettings(const QString &folder)
{
    const QString target =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
    if (target.isEmpty() || !QDir().mkpath(target))
        return {};
    // Everything is made inside a folder only the owner can enter, in the
    // target folder so the finished package is renamed out of it, never
    // copied: nobody else can read it at any moment.
    QTemporaryDir work(QDir(target).filePath(QStringLiteral(".settings-backup-XXXXXX")));
    if (!work.isValid())
        return {};

    zipfile::ZipWriter writer;
    const QString machineFile = config::RegistryUtility::filePath(config::RegistryRoot::LocalMachine);
    if (QFile::exists(machineFile)) {
        const QString copy = work.filePath(QStringLiteral("machine.ini"));
        if (!QFile::copy(machineFile, copy))
            return {};
        config::IniFile ini(copy);
        if (ini.contains(kSiteKeyPath, kSiteKeyName) && !ini.remove(kSiteKeyPath, kSiteKeyName))
            return {};
        writer.AddFile(QStringLiteral("machine/") + QFileInfo(machineFile).fileName(), copy);
    }
    const QString userFile = config::RegistryUtility::filePath(config::RegistryRoot::CurrentUser);
    if (QFile::exists(userFile))
        writer.AddFile(QStringLiteral("user/") + QFileInfo(userFile).fileName(), userFile);

    // The profiles of every generation keep their Settings.ini below the
    // machine scope's folder.
    const QDir machine(services::machineConfigFolder());
    QStringList profiles;
    QDirIterator it(machine.path(), {QStringLiteral("Settings.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        profiles << it.next();
    profiles.sort();
    for (const QString &file : profiles)
        writer.AddFile(QStringLiteral("machine/") + machine.relativeFilePath(file), file);
    if (writer.EntryCount() == 0)
        return {};

    const QString name = QStringLiteral("Settings Backup %1.zip")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    const QString made = work.filePath(name);
    if (!writer.Write(made) || !QFile::setPermissions(made, kOwnerOnly))
        return {};
    const QString path = QDir(target).filePath(name);
    QFile::remove(path);
    if (!QFile::rename(made, path))
        return {};
    return path;
}

} // namespace ql
