#pragma once
// The program settings of one workstation profile, kept in the profile's
// "Settings.ini" (NewsProfileFolder.h), so every user who runs the program
// under that profile on this computer shares them. A profile without the file
// starts from the older generation's values when the machine scope has them. A value equal to its
// default is never stored: writing it removes the key. The key
// "SetupWizardVersion" of section "General" lives in the same file and is
// neither read nor written here.

#include <QString>
#include <cstdint>

namespace setup {

class cSettings {
public:
    QString IniFile;
    int16_t StoryListUpdateInterval = 10;
    bool StoryListDisableUpdateDuringRecord = false;
    bool StartupAttemptAutoLogin = true;
    bool StartupOpenPreviousDB = true;
    bool StartupOpenLatestBulletin = false;
    bool ShutdownDisableCloseButton = false;
    bool DetectDeviceInsertion = true;
    bool BulletinsHideInfoTabs = false;
    bool BulletinsHidePlayers = false;
    bool BulletinsDisplayPlayoutClock = false;
    bool BulletinsSpeakToFile = false;
    int16_t BulletinReaderZoom = 100;
    int16_t BulletinManagerNumberBulletins = 0;
    bool ShowStoryListClock = false;
    int32_t ClockWarningSeconds = 3000;
    int32_t ClockUrgentWarningSeconds = 3300;

    // Loads the fields from the profile's file (defaults for what it does
    // not hold). False for an empty or invalid name, with nothing touched.
    bool ReadSettings(QString &ProfileName);
    // Writes every field (an empty name: the one last read, handed back).
    // False for no or an invalid name, or a folder that cannot be made.
    bool WriteSettings(QString &ProfileName);
    // Shows the settings dialog (frmSettings) on this object and writes the
    // file of the profile last read unless it was cancelled; False when
    // cancelled or the file could not be written.
    bool DisplaySettings();

private:
    // The older generation's values of the machine scope, taken when its
    // "DatabasePath" is set; True when they were.
    bool ImportRegistrySettings();

    QString mstrProfileName;
};

} // namespace setup
