#include "ProfileLocations.h"

#include "ProfileLibrary.h"
#include "RegistryUtility.h"

#include <QDir>
#include <QStandardPaths>

namespace config {

namespace {

QString valueName(int32_t kind)
{
    return QStringLiteral("Location%1").arg(kind);
}

// The directory's folder is kept as the person typed it, blanks and all (a
// folder name may begin or end with one); the other locations lose the
// blanks around them.
QString stored(int32_t kind, const QString &value)
{
    return kind == plDirectoryFolder ? value : value.trimmed();
}

} // namespace

QString ProposedProfileLocation(int32_t kind)
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/quenlow/");
    switch (kind) {
    case plDataFolder:
        return root + QStringLiteral("Data");
    case plAudioStoreFolder:
        return root + QStringLiteral("AudioStore");
    case plDirectoryFolder:
        return root + QStringLiteral("Directory");
    default:
        return {};
    }
}

QString ProfilesKey()
{
    return QStringLiteral("SOFTWARE\\Quenlow\\Orvella v3\\Profiles");
}

QString ProfileKey(const QString &profile)
{
    if (!ProfileLibrary::IsValidProfileName(profile))
        return {};
    return ProfilesKey() + QLatin1Char('\\') + profile;
}

QString ProfileLocation(const QString &profile, int32_t kind)
{
    const QString key = ProfileKey(profile);
    if (key.isEmpty())
        return {};
    return stored(kind, RegistryUtility().ReadString(RegistryRoot::LocalMachine, key, valueName(kind)));
}

bool HasProfileLocation(const QString &profile, int32_t kind)
{
    const QString key = ProfileKey(profile);
    return !key.isEmpty() && RegistryUtility().ValueExists(RegistryRoot::LocalMachine, key, valueName(kind));
}

bool SetProfileLocation(const QString &profile, int32_t kind, const QString &value)
{
    const QString key = ProfileKey(profile);
    if (key.isEmpty())
        return false;
    RegistryUtility registry;
    if (value.trimmed().isEmpty())
        return registry.DeleteValue(RegistryRoot::LocalMachine, key, valueName(kind));
    return registry.WriteString(RegistryRoot::LocalMachine, key, valueName(kind), stored(kind, value));
}

QString StationDatabaseFolder(const QString &stored, const QString &dataFolder)
{
    if (!stored.isEmpty() || dataFolder.isEmpty())
        return stored;
    return QDir(dataFolder).filePath(QStringLiteral("Stations"));
}

} // namespace config
