#include "ProfileLibrary.h"

#include "IniFile.h"
#include "RegistryUtility.h"

#include "services/Interaction.h"

#include <QRegularExpression>

namespace config {

namespace {

// The value that lists a profile under the profiles key.
const QString kListedValue = QStringLiteral("Listed");

} // namespace

bool ProfileLibrary::IsValidProfileName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9 _\\-][A-Za-z0-9 _.\\-]{0,63}$"));
    return name == name.trimmed() && pattern.match(name).hasMatch();
}

QStringList ProfileLibrary::ListProfiles(const QString &profilesKey) const
{
    const QString prefix = profilesKey + QLatin1Char('\\');
    QStringList profiles;
    for (const QString &section : IniFile(RegistryUtility::filePath(RegistryRoot::CurrentUser)).sections()) {
        if (!section.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString name = section.mid(prefix.size());
        if (IsValidProfileName(name) && !profiles.contains(name, Qt::CaseInsensitive))
            profiles << name;
    }
    return profiles;
}

bool ProfileLibrary::AddProfile(const QString &profilesKey, const QString &profile)
{
    if (!IsValidProfileName(profile))
        return false;
    return RegistryUtility().WriteNumber(RegistryRoot::CurrentUser, profilesKey + QLatin1Char('\\') + profile,
                                         kListedValue, 1);
}

QString ProfileLibrary::ChooseProfile(const QString &profilesKey)
{
    const QStringList profiles = ListProfiles(profilesKey);
    if (profiles.size() <= 1) {
        QString profile = profiles.isEmpty() ? m_suggested.trimmed() : profiles.first();
        if (!IsValidProfileName(profile))
            return {};
        if (profiles.isEmpty() && !AddProfile(profilesKey, profile))
            return {};
        return profile;
    }
    int preselected = -1;
    for (int i = 0; i < profiles.size(); ++i)
        if (profiles.at(i).compare(m_suggested, Qt::CaseInsensitive) == 0)
            preselected = i;
    const std::optional<int> chosen = services::interaction().chooseFromList(
        QStringLiteral("Choose the profile to use:"), QStringLiteral("Choose Profile"), profiles, preselected);
    if (!chosen || *chosen < 0 || *chosen >= profiles.size())
        return {};
    return profiles.at(*chosen);
}

} // namespace config
