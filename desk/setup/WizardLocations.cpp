#include "WizardLocations.h"

#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "database/DatabaseAddress.h"
#include "directory/DirectoryConfiguration.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

WizardPlayout::WizardPlayout(const QString &profile)
    : DataFolder(config::ProfileLocation(profile, config::plDataFolder)),
      Connection(database::DatabaseConnection::FromLocation(
          config::ProfileLocation(profile, config::plNewsDatabaseConnection))),
      AudioStoreFolder(config::ProfileLocation(profile, config::plAudioStoreFolder)), m_profile(profile)
{
    AudioSettings.LoadProfile(profile);
}

bool WizardPlayout::HasStoredLocation(int32_t kind) const { return config::HasProfileLocation(m_profile, kind); }

bool WizardPlayout::Save() const
{
    bool saved = config::SetProfileLocation(m_profile, config::plDataFolder, DataFolder) &&
                 config::SetProfileLocation(m_profile, config::plNewsDatabaseConnection, Connection.LocationText()) &&
                 config::SetProfileLocation(m_profile, config::plAudioStoreFolder, AudioStoreFolder);
    if (saved && config::ProfileLocation(m_profile, config::plNewsDatabaseLocation).isEmpty())
        saved = config::SetProfileLocation(m_profile, config::plNewsDatabaseLocation, DataFolder + QStringLiteral("/News"));
    return saved && AudioSettings.SaveProfile(m_profile);
}

WizardDirectory::WizardDirectory(const QString &profile)
    : Folder(config::ProfileLocation(profile, config::plDirectoryFolder)),
      Connection(database::DatabaseConnection::FromLocation(
          config::ProfileLocation(profile, config::plDirectoryConnection))),
      m_profile(profile)
{
}

QString WizardDirectory::LocationDescription() const
{
    if (!AdvancedLocation().isEmpty())
        return QStringLiteral("PostgreSQL server ") + Connection.DisplayText();
    return Folder;
}

QString WizardDirectory::FindExisting() const
{
    const QString file =
        database::DatabaseAddress::sqliteFileName(QString::fromLatin1(directory::kDirectoryDatabaseName));
    for (const QString &profile : config::ProfileLibrary().ListProfiles(config::ProfilesKey())) {
        if (profile == m_profile || !config::ProfileLocation(profile, config::plDirectoryConnection).isEmpty())
            continue;
        const QString folder = config::ProfileLocation(profile, config::plDirectoryFolder);
        if (!folder.isEmpty() && QFileInfo(QDir(folder).filePath(file)).isFile())
            return folder;
    }
    return {};
}

bool WizardDirectory::Save() const
{
    return config::SetProfileLocation(m_profile, config::plDirectoryFolder, Folder) &&
           config::SetProfileLocation(m_profile, config::plDirectoryConnection, AdvancedLocation());
}

} // namespace setup
