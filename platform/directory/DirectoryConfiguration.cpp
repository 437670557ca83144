#include "DirectoryConfiguration.h"

#include "Directory.h"

#include "config/ProfileLocations.h"
#include "services/FileModes.h"

#include <QDir>

namespace directory {

DirectoryConfiguration DirectoryConfiguration::ForProfile(const QString &profile)
{
    DirectoryConfiguration configuration;
    configuration.m_profile = profile;
    const QString folder = config::ProfileLocation(profile, config::plDirectoryFolder);
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return configuration;
    configuration.m_address.location = QDir::cleanPath(folder);
    configuration.m_address.connectText = config::ProfileLocation(profile, config::plDirectoryConnection);
    configuration.m_address.name = QString::fromLatin1(kDirectoryDatabaseName);
    return configuration;
}

std::shared_ptr<Directory> DirectoryConfiguration::OpenDefault(QString *error) const
{
    if (!IsConfigured()) {
        if (error)
            *error = QStringLiteral("Profile '%1' has no Directory location").arg(m_profile);
        return nullptr;
    }
    if (!m_address.isServer() && !services::MakeFolder(m_address.location)) {
        if (error)
            *error = QStringLiteral("The Directory folder '%1' could not be made").arg(m_address.location);
        return nullptr;
    }
    return Directory::Open(m_address, error);
}

} // namespace directory
