#include "WizardLocations.h"

#include "config/ProfileLocations.h"

#include <QRegularExpression>
#include <QStringList>

namespace setup {

WizardPlayout::WizardPlayout(const QString &profile)
    : DataFolder(config::ProfileLocation(profile, config::plDataFolder)),
      ServerConnection(config::ProfileLocation(profile, config::plNewsDatabaseConnection)),
      AudioStoreFolder(config::ProfileLocation(profile, config::plAudioStoreFolder)), m_profile(profile)
{
}

bool WizardPlayout::HasStoredLocation(int32_t kind) const { return config::HasProfileLocation(m_profile, kind); }

QString WizardPlayout::DisplayText() const { return ConnectionWithoutPassword(ServerConnection); }

bool WizardPlayout::Save() const
{
    bool saved = config::SetProfileLocation(m_profile, config::plDataFolder, DataFolder) &&
                 config::SetProfileLocation(m_profile, config::plNewsDatabaseConnection, ServerConnection) &&
                 config::SetProfileLocation(m_profile, config::plAudioStoreFolder, AudioStoreFolder);
    if (saved && config::ProfileLocation(m_profile, config::plNewsDatabaseLocation).isEmpty())
        saved = config::SetProfileLocation(m_profile, config::plNewsDatabaseLocation, DataFolder + QStringLiteral("/News"));
    return saved;
}

WizardDirectory::WizardDirectory(const QString &profile)
    : Folder(config::ProfileLocation(profile, config::plDirectoryFolder)),
      AdvancedLocation(config::ProfileLocation(profile, config::plDirectoryConnection)), m_profile(profile)
{
}

QString WizardDirectory::LocationDescription() const
{
    if (!AdvancedLocation.isEmpty())
        return QStringLiteral("PostgreSQL server: ") + ConnectionWithoutPassword(AdvancedLocation);
    return Folder;
}

bool WizardDirectory::Save() const
{
    return config::SetProfileLocation(m_profile, config::plDirectoryFolder, Folder) &&
           config::SetProfileLocation(m_profile, config::plDirectoryConnection, AdvancedLocation);
}

QString ConnectionWithoutPassword(const QString &connection)
{
    static const QRegularExpression password(QStringLiteral("^password\\s*="), QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString &part : connection.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (!password.match(part).hasMatch())
            kept << part;
    return kept.join(QLatin1Char(' '));
}

} // namespace setup
