#pragma once
// The locations of a playout profile, kept in the machine scope under the
// profile's key, "SOFTWARE\Quenlow\Orvella v3\Profiles\<profile>", one value
// "Location<kind>" per kind. The playout objects, the directory and the setup
// read and write them here, so every program of the workstation that runs
// the profile finds the same folders and servers.
//
// A connection kind holds PostgreSQL server settings (database/
// ServerParameters.h, never a password); empty means the embedded SQLite
// default in the matching folder.

#include <QString>
#include <cstdint>

namespace config {

enum ProfileLocationKind : int32_t {
    plDataFolder = 1,                // the profile's data folder
    plDirectoryFolder = 2,           // the directory database's folder
    plDirectoryConnection = 3,       // the directory's server; empty: a SQLite file in the folder
    plStationDatabaseFolder = 6,     // the station databases' folder; empty: "Stations" in the data folder
    plNewsDatabaseConnection = 8,    // the news and station databases' server; empty: SQLite files
    plNewsDatabaseLocation = 11,     // the folder holding one folder per news database
    plAudioStoreFolder = 256,        // the audio store of carts
};

// "SOFTWARE\Quenlow\Orvella v3\Profiles"
QString ProfilesKey();
// The profile's key under ProfilesKey(); "" for a name that is no valid
// profile name (ProfileLibrary::IsValidProfileName).
QString ProfileKey(const QString &profile);

// The location of a kind for the profile; "" when none is stored. Values
// lose the blanks around them, except the directory's folder, which is kept
// as typed.
QString ProfileLocation(const QString &profile, int32_t kind);
// Whether the profile holds a value of that kind, even an empty one.
bool HasProfileLocation(const QString &profile, int32_t kind);
// Stores it (an empty value removes it); false when refused (reported
// through the interaction service by the registry) or the name is invalid.
bool SetProfileLocation(const QString &profile, int32_t kind, const QString &value);

// The folder a new profile is offered for a kind, by the setup wizard and
// the recovery utility alike: "Data", "AudioStore" or "Directory" under
// $XDG_DATA_HOME/quenlow; "" for the other kinds.
QString ProposedProfileLocation(int32_t kind);

// The station databases' folder: the stored one, else "Stations" in the data
// folder ("" when neither is known), so they live beside the profile's data.
QString StationDatabaseFolder(const QString &stored, const QString &dataFolder);

} // namespace config
