#include "UserAudioPreferences.h"

#include "audiobrowser/AudioBrowserSettings.h"
#include "config/RegistryUtility.h"

namespace setup {

const QString UserAudioPreferences::kApplication = QStringLiteral("Dorededad3");
const QString UserAudioPreferences::kSection = QStringLiteral("AudioBrowser");

namespace {

QString settingsKey()
{
    return audiobrowser::SettingsKey(UserAudioPreferences::kApplication, UserAudioPreferences::kSection);
}

const QString kShowLengths = QString::fromLatin1(audiobrowser::kShowLengthsValue);
const QString kBoldPersonalArea = QString::fromLatin1(audiobrowser::kBoldPersonalAreaValue);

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
