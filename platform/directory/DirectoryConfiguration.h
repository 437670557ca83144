#pragma once
// Where a playout profile's directory is: the folder and server settings
// kept among the profile's locations (config/ProfileLocations.h). An empty
// server is the embedded default, the SQLite file "Directory.sqlite" in the
// folder; on a server the directory is the database "Directory", which the
// server's administrator makes, or the engineer lets the program make
// (CreateServerDatabase) when the settings' role may create databases.

#include "database/DatabaseAddress.h"
#include "database/ServerCheck.h"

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
    // profile has none or it does not open; `databaseMissing` then tells
    // whether the server was reached and has no directory database.
    std::shared_ptr<Directory> OpenDefault(QString *error, bool *databaseMissing = nullptr) const;

    // The directory's database on a server: what the server answers for it
    // (Connected: it is there; DatabaseMissing: the server said it has none;
    // any other answer with `error` saying it for a person), making it, and
    // the `createdb` command that makes it by hand.
    static database::ServerAnswer ServerDatabaseAnswer(const database::DatabaseAddress &address, QString *error);
    // Owned by `owner` when one is named, else by the settings' role.
    static bool CreateServerDatabase(const database::DatabaseAddress &address, QString *error,
                                     const QString &owner = {});
    // "" with `error` set when no command line can be shown for the settings.
    static QString CreateCommand(const database::DatabaseAddress &address, const QString &owner = {},
                                 QString *error = nullptr);

private:
    QString m_profile;
    database::DatabaseAddress m_address;
};

} // namespace directory
