#pragma once
// Where a playout profile's directory is: the folder and server settings
// kept among the profile's locations (config/ProfileLocations.h). An empty
// server is the embedded default, the SQLite file "Directory.sqlite" in the
// folder.

#include "database/DatabaseAddress.h"

#include <QString>
#include <memory>

namespace directory {

class Directory;

// The database file name of the embedded directory (".sqlite" is added).
inline constexpr char kDirectoryDatabaseName[] = "Directory";

class DirectoryConfiguration {
public:
    // The profile's directory; an empty address (no location) for an
    // invalid profile name or a profile without a directory folder.
    static DirectoryConfiguration ForProfile(const QString &profile);

    const QString &Profile() const { return m_profile; }
    bool IsConfigured() const { return !m_address.location.isEmpty(); }
    const database::DatabaseAddress &Address() const { return m_address; }

    // The default directory of the profile: Directory::Open on its address
    // (the folder made when missing). Null, with `error` set, when the
    // profile has none or it does not open.
    std::shared_ptr<Directory> OpenDefault(QString *error) const;

private:
    QString m_profile;
    database::DatabaseAddress m_address;
};

} // namespace directory
