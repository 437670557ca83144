#pragma once
// The general playout object of a run: the playout profile's locations
// (config/ProfileLocations.h), the audio store opened on the profile's audio
// store folder (location 256) and the host's callback. The program opens the
// profile on it once at start-up and closes it at the end.
//
// It also knows this workstation: its number among the store's
// workstations and its record (first field: its name), kept in the machine
// scope under the profile's key ("WorkstationNumber", "WorkstationName"),
// and gives the store's play log while the store is open.

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/IDuzoRazCallback.h"
#include "audiostore/PlayLog.h"
#include "audiostore/RunAudioSettings.h"

#include "config/ProfileLocations.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace audiostore {

class DuzoRazGeneral {
public:
    DuzoRazGeneral();
    ~DuzoRazGeneral();
    DuzoRazGeneral(const DuzoRazGeneral &) = delete;
    DuzoRazGeneral &operator=(const DuzoRazGeneral &) = delete;

    int32_t DebugMode() const { return m_debugMode; }
    void setDebugMode(int32_t level) { m_debugMode = level; }

    // The playout audio object: the audio store of carts, open once the
    // profile is open.
    std::shared_ptr<audiostore::DuzoRazAudio> DuzoRazAudio() const { return m_audio; }
    // The run's audio settings, handed on to the store's settings when the
    // store opens.
    std::shared_ptr<RunAudioSettings> AudioSettings() const { return m_settings; }
    void setAudioSettings(std::shared_ptr<RunAudioSettings> settings);

    // Opens the profile: its locations, and the audio store in the audio
    // store folder (made when missing). The three flags are the callers'
    // and change nothing here. False, with LastError, for an invalid profile
    // name, no audio store folder or a store that does not open.
    bool OpenProfile(const QString &profile, bool a = true, bool b = true, bool c = true);
    QString Profile() const { return m_profile; }
    // Takes the host program's name; false when the profile is not open.
    bool SetApplication(const QString &applicationName, bool flag = true);
    QString ApplicationName() const { return m_application; }
    // Closes the store; true when it was open.
    bool Close();

    // The profile's location of a kind (ProfileLocationKind); "" when none.
    // A location changed with SetLocation answers its new value until it
    // is saved. Known from OpenProfile on, even when the store did not open,
    // so a profile whose store folder is wrong can be mended. The station
    // databases' folder (6) is "Stations" in the data folder when not set.
    QString GetLocation(int32_t kind) const;
    // Changes a location for this run; SaveProfile stores it.
    void SetLocation(int32_t kind, const QString &value);
    // The profile whose locations GetLocation answers; "" before OpenProfile.
    QString LocationsProfile() const { return m_locationsProfile; }
    // Stores the changed locations as the profile's; false (nothing
    // stored, the changes kept) for an invalid profile name or a refused
    // write. The flag is the callers' and changes nothing here.
    bool SaveProfile(const QString &profile, bool flag = true);

    // This workstation's number (0 until one is set) and its record, read
    // from the machine scope of the profile last opened.
    struct WorkstationRecord {
        QString Name;
    };
    int32_t WorkstationNumber() const;
    // The record of workstation `number`: only this workstation's is kept
    // here, so any other number gives an empty record.
    WorkstationRecord Workstation(int32_t number) const;
    // This workstation's name: its record's name without surrounding
    // blanks, or the computer's name when the record has none.
    QString WorkstationName() const;
    // Store this workstation's values; false for no open profile or a
    // refused write.
    bool setWorkstationNumber(int32_t number);
    bool setWorkstationName(const QString &name);

    // The playout command names a cart's timing points can run, kept in the
    // machine scope under the profile's key ("CommandNames", the names
    // separated by "|"); entry 0 is never offered. Empty (none given) by
    // default and without an open profile.
    QStringList CommandNames() const;
    bool setCommandNames(const QStringList &names);

    // The play log of the store; empty while the store is not open.
    std::shared_ptr<audiostore::PlayLog> PlayLog();

    // The host's callback; the object does not own it.
    void RegisterCallback(IDuzoRazCallback *callback) { m_callback = callback; }
    IDuzoRazCallback *Callback() const { return m_callback; }

    QString LastError() const { return m_lastError; }

private:
    bool fail(const QString &text);

    int32_t m_debugMode = 0;
    QString m_profile;
    QString m_application;
    QString m_locationsProfile;
    QMap<int32_t, QString> m_changedLocations;
    std::shared_ptr<audiostore::DuzoRazAudio> m_audio;
    std::shared_ptr<RunAudioSettings> m_settings;
    std::shared_ptr<audiostore::PlayLog> m_playLog;
    IDuzoRazCallback *m_callback = nullptr;
    QString m_lastError;
};

} // namespace audiostore
