#include "UserAudioPreferences.h"

#include "config/RegistryUtility.h"

namespace setup {

const QString UserAudioPreferences::kApplication = QStringLiteral("Dorededad3");
const QString UserAudioPreferences::kSection = QStringLiteral("AudioBrowser");

namespace {

// Where the browser keeps its settings under an application and a section.
QString settingsKey()
{
    return QStringLiteral("SOFTWARE\\VB and VBA Program Settings\\") + UserAudioPreferences::kApplication +
           QLatin1Char('\\') + UserAudioPreferences::kSection;
}

const QString kShowLengths = QStringLiteral("ShowLengths");
const QString kBoldPersonalArea = QStringLiteral("BoldPersonalArea");

} // namespace

UserAudioPreferences UserAudioPreferences::Load()
{
    const config::RegistryUtility registry;
    const auto root = config::RegistryRoot::CurrentUser;
    UserAudioPreferences preferences;
    preferences.ShowLengths = registry.ReadNumber(root, settingsKey(), kShowLengths, 1) != 0;
    preferences.BoldPersonalArea = registry.ReadNumber(root, settingsKey(), kBoldPersonalArea, 1) != 0;
    return preferences;
}

bool UserAudioPreferences::Save() const
{
    config::RegistryUtility registry;
    const auto root = config::RegistryRoot::CurrentUser;
    return registry.WriteNumber(root, settingsKey(), kShowLengths, ShowLengths ? 1 : 0) &&
           registry.WriteNumber(root, settingsKey(), kBoldPersonalArea, BoldPersonalArea ? 1 : 0);
}

} // namespace setup
