#include "NewsProfileFolder.h"

#include "utility/FileSystemUtility.h"

#include "config/ProfileLibrary.h"

namespace setup {

namespace {

QString commonFolder()
{
    return ql::FileSystemUtility().SpecialFolder(ql::FileSystemUtility::kCommonAppDataFolder);
}

} // namespace

QString NewsProfileFolder(const QString &profile)
{
    if (!config::ProfileLibrary::IsValidProfileName(profile))
        return {};
    return commonFolder() + QStringLiteral("/Quenlow/Orvella News v4/News/Profiles/") + profile;
}

QString PlayoutProfileFolder(const QString &profile)
{
    if (!config::ProfileLibrary::IsValidProfileName(profile))
        return {};
    return commonFolder() + QStringLiteral("/Quenlow/Orvella v3/Profiles/") + profile;
}

QString SettingsFile(const QString &profile)
{
    const QString folder = NewsProfileFolder(profile);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Settings.ini");
}

} // namespace setup
