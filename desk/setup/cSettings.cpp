#include "cSettings.h"

#include "NewsProfileFolder.h"
#include "frmSettings.h"

#include "files/IniValues.h"
#include "trace/Trace.h"
#include "vb/VbMath.h"

#include "config/IniFile.h"
#include "config/RegistryUtility.h"
#include "config/FileModes.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace setup {

namespace {

// One key of the file: where it lies, its default text, and its field.
struct Key {
    const char *section;
    const char *name;
    const char *defaultText;
    bool cSettings::*flag = nullptr;
    int16_t cSettings::*shortValue = nullptr;
    int32_t cSettings::*longValue = nullptr;
};

// In the order the keys are read and written.
const Key kKeys[] = {
    {"Startup", "AutoLogin", "1", &cSettings::StartupAttemptAutoLogin},
    {"Startup", "OpenPreviousDatabase", "1", &cSettings::StartupOpenPreviousDB},
    {"Startup", "OpenLatestBulletin", "0", &cSettings::StartupOpenLatestBulletin},
    {"Shutdown", "DisableCloseButton", "0", &cSettings::ShutdownDisableCloseButton},
    {"Devices", "DetectInsertion", "1", &cSettings::DetectDeviceInsertion},
    {"StoryList", "UpdateInterval", "10", nullptr, &cSettings::StoryListUpdateInterval},
    {"StoryList", "DisableUpdateDuringRecord", "0", &cSettings::StoryListDisableUpdateDuringRecord},
    {"Bulletins", "DisplayPlayoutClock", "0", &cSettings::BulletinsDisplayPlayoutClock},
    {"Bulletins", "HideInfoTabs", "0", &cSettings::BulletinsHideInfoTabs},
    {"Bulletins", "HidePlayers", "1", &cSettings::BulletinsHidePlayers},
    {"Bulletins", "SpeakToFile", "0", &cSettings::BulletinsSpeakToFile},
    {"Bulletins", "ReaderZoom", "100", nullptr, &cSettings::BulletinReaderZoom},
    {"Clock", "ShowStoryListClock", "0", &cSettings::ShowStoryListClock},
    {"Clock", "WarningSettings", "3000", nullptr, nullptr, &cSettings::ClockWarningSeconds},
    {"Clock", "UrgentWarningSeconds", "3300", nullptr, nullptr, &cSettings::ClockUrgentWarningSeconds},
    {"BulletinManager", "NumberBulletins", "4", nullptr, &cSettings::BulletinManagerNumberBulletins},
};

// The whole number at the start of a stored value; one beyond a field's
// range is held at the range's end rather than wrapping, so an odd value in
// the file never stops a start.
int64_t storedNumber(const QString &text)
{
    const double value = ql::vbVal(text);
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int64_t>(value);
}

} // namespace

bool cSettings::ReadSettings(QString &ProfileName)
{
    const QString file = SettingsFile(ProfileName);
    if (ProfileName.isEmpty() || file.isEmpty())
        return false;
    mstrProfileName = ProfileName;
    IniFile = file;
    config::MakeFolder(QFileInfo(IniFile).path());
    // A first start takes the older generation's values, once: the file it
    // writes is found the next time.
    if (!QFileInfo::exists(IniFile) && ImportRegistrySettings()) {
        QString remembered;
        if (!WriteSettings(remembered))
            return false;
    }
    const config::IniFile ini(IniFile);
    for (const Key &key : kKeys) {
        const int64_t n = storedNumber(
            ini.read(QString::fromLatin1(key.section), QString::fromLatin1(key.name), QString::fromLatin1(key.defaultText)));
        if (key.flag)
            this->*key.flag = n != 0;
        else if (key.shortValue)
            // A number too large for the field is a damaged file: the default
            // serves better than the field's end.
            this->*key.shortValue = static_cast<int16_t>(
                n >= INT16_MIN && n <= INT16_MAX ? n : storedNumber(QString::fromLatin1(key.defaultText)));
        else
            this->*key.longValue = static_cast<int32_t>(n);
    }
    return true;
}

bool cSettings::WriteSettings(QString &ProfileName)
{
    if (ProfileName.isEmpty())
        ProfileName = mstrProfileName;
    const QString file = SettingsFile(ProfileName);
    if (ProfileName.isEmpty() || file.isEmpty())
        return false;
    IniFile = file;
    if (!config::MakeFolder(QFileInfo(IniFile).path()))
        return false;
    for (const Key &key : kKeys) {
        QString text;
        if (key.flag)
            text = this->*key.flag ? QStringLiteral("1") : QStringLiteral("0");
        else if (key.shortValue)
            text = QString::number(this->*key.shortValue);
        else
            text = QString::number(this->*key.longValue);
        qlGeneral::WriteINIValue(QString::fromLatin1(key.section), QString::fromLatin1(key.name), text, IniFile,
                                 QString::fromLatin1(key.defaultText));
    }
    return true;
}

bool cSettings::ImportRegistrySettings()
{
    const config::RegistryUtility registry;
    const auto root = config::RegistryRoot::LocalMachine;
    const QString key = QStringLiteral("SOFTWARE\\Quenlow\\Tarrow v3\\Edit");
    if (registry.ReadString(root, key, QStringLiteral("DatabasePath")).isEmpty())
        return false;
    const auto number = [&](const char *name, int32_t defaultValue) {
        return registry.ReadNumber(root, key, QString::fromLatin1(name), defaultValue);
    };
    StoryListDisableUpdateDuringRecord = number("Audio.DisableUpdateStoryListDuringRecord", 0) != 0;
    ShowStoryListClock = false;
    ClockWarningSeconds = number("Clock.WarningSeconds", 3000);
    ClockUrgentWarningSeconds = number("Clock.UrgentWarningSeconds", 3300);
    StartupAttemptAutoLogin = number("Startup.AttemptAutoLogin", 1) != 0;
    StartupOpenPreviousDB = number("Startup.OpenPreviousNewsDatabase", 1) != 0;
    StartupOpenLatestBulletin = number("Startup.OpenLatestBulletin", 0) != 0;
    ShutdownDisableCloseButton = number("Shutdown.DisableCloseButton", 0) != 0;
    BulletinManagerNumberBulletins =
        static_cast<int16_t>(std::clamp<int32_t>(number("BulletinManager.NumberBulletins", 4), INT16_MIN, INT16_MAX));
    BulletinsHideInfoTabs = number("Bulletins.HideInfoTabs", 0) != 0;
    BulletinsDisplayPlayoutClock = number("PlayoutDisplayBulletinClock", 0) != 0;
    BulletinsSpeakToFile = number("Bulletin.SpeakToFile", 0) != 0;
    StoryListUpdateInterval =
        static_cast<int16_t>(std::clamp<int32_t>(number("UpdateStoryListInterval", 10), INT16_MIN, INT16_MAX));
    return true;
}

bool cSettings::DisplaySettings()
{
    qlGeneral::WriteTrace(QStringLiteral("Loading Settings Window"), -1);
    frmSettings dialog(*this);
    dialog.setModal(true);
    dialog.exec();
    if (dialog.Cancelled)
        return false;
    QString profile;
    return WriteSettings(profile);
}

} // namespace setup
