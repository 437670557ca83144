#pragma once
// The setup wizard's own copies of a profile's playout and directory
// locations: loaded when the wizard opens, edited by its pages and saved
// only when the set-up is applied, so the run's own objects never see a
// half-made choice.

#include "audiostore/RunAudioSettings.h"
#include "database/DatabaseConnection.h"

#include <QString>
#include <cstdint>

namespace setup {

// The playout side: data folder, the news databases' connection (a
// PostgreSQL server, or the embedded database), the audio store's one
// folder and this workstation's audio settings (its players and devices).
class WizardPlayout {
public:
    explicit WizardPlayout(const QString &profile);

    QString DataFolder;
    database::DatabaseConnection Connection;
    QString AudioStoreFolder;
    audiostore::RunAudioSettings AudioSettings;
    // Whether the profile holds a stored value of that kind, even an empty one.
    bool HasStoredLocation(int32_t kind) const;
    // Our audio store has one folder: the list is that folder.
    QString LocationList() const { return AudioStoreFolder; }
    // Writes the locations (the news database folder follows the data folder
    // when the profile has none of its own), then the audio settings. False
    // when a write fails.
    bool Save() const;

private:
    QString m_profile;
};

// The directory side: a folder, or a server (its "advanced location").
class WizardDirectory {
public:
    explicit WizardDirectory(const QString &profile);

    QString Folder;
    database::DatabaseConnection Connection;
    // The server's settings when the directory is on one, else "".
    QString AdvancedLocation() const { return Connection.LocationText(); }
    // Where its server is; "" when it has none.
    QString ServerText() const { return Connection.UseServer() ? Connection.ServerText() : QString(); }
    QString LocationDescription() const;
    // The folder of a directory another profile of this computer keeps in a
    // folder, so the workstation's profiles share their users and contacts;
    // "" when there is none.
    QString FindExisting() const;
    bool Save() const;

private:
    QString m_profile;
};

} // namespace setup
