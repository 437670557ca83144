#pragma once
// The folder of a news database: its working folders ("Temp", "Logs",
// "StoryFiles"), the mark that says which database it belongs to, and
// whether it lies on a network file system.
//
// One folder belongs to one news database: story files are named by story
// reference, so two databases sharing a folder would overwrite and delete
// each other's attachments.

#include <QString>
#include <functional>

namespace newscore::DatabaseFolder {

// Makes the working folders that are missing; false when one could not be made.
bool MakeWorkingFolders(const QString &location);

// The mark file in a database folder.
inline const QString kOwnerFileName = QStringLiteral("NewsDatabase.json");

// Who owns a folder: the engine, the server ("" for a file) and the name.
struct Owner {
    QString engine;
    QString server;
    QString name;
    bool operator==(const Owner &) const = default;
    // "name", or "name on server".
    QString describe() const;
};

// The folder's owner as its mark says; an empty owner when it has none or
// the mark cannot be read.
Owner ReadOwner(const QString &location);
// Writes the mark (a new file renamed over the old).
bool WriteOwner(const QString &location, const Owner &owner);
// The other news database the folder belongs to: the one its mark names, or
// else one whose SQLite file lies in it; empty when it is free or already
// belongs to `owner`. `ownFileName` is the SQLite file name of `owner`
// ("" for a server database).
QString OtherOwner(const QString &location, const Owner &owner, const QString &ownFileName);

// Whether the folder lies on a network file system (NFS, SMB/CIFS, 9P, AFS,
// Ceph, FUSE mounts and the like), through the installed test.
bool IsOnNetworkFileSystem(const QString &folder);
using NetworkFileSystemTest = std::function<bool(const QString &folder)>;
// Installs the test for the whole process and gives back the one it
// replaces; an empty one restores the file system's own answer.
NetworkFileSystemTest installNetworkFileSystemTest(NetworkFileSystemTest test);

} // namespace newscore::DatabaseFolder
