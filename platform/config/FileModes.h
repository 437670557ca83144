#pragma once
// The modes of the files and folders the programs make, whatever the
// process's umask. A file is for its own account, and for its folder's group
// when that folder is shared by a group (writable by its group, as a
// station's "chgrp newsroom <folder>; chmod 2770 <folder>" makes it): then it
// takes that folder's group, which may read and write it, and nobody else
// may.
//
//   readers     private  in a shared folder
//   OwnerOnly   0600     0660   secrets: the settings files (the site key's
//                               registry.ini), the directory database
//   Group       0640     0660   the databases, the store's catalogue, traces,
//                               the station's site key file
//   folders     0750     2770   (set-group-ID, so SQLite's journals and what
//                               other programs add take the group too)
//
// Only what is made new gets these modes: a file replaced by a new one keeps
// the mode (and, where this account may give it, the group) of the one it
// replaces, so a mode a station set by hand stays.
//
// A secret file is written as a new file beside its place, its mode and
// group set before any byte of it is written, then renamed into place, so it
// is never readable by anyone else, not even for a moment, and a failed
// write leaves the old file.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

class QFileDevice;

namespace config {

// Who reads a file besides its owner.
enum class SecretReaders {
    OwnerOnly, // 0600; 0660 in a folder a group shares
    Group,     // 0640; 0660 in a folder a group shares
};

// The mode a new file in `folder` gets.
mode_t SecretFileMode(const QString &folder, SecretReaders readers);

// Writes the file as described above; false, with `error` saying why in
// plain words, when it cannot.
bool WriteSecretFile(const QString &path, const QByteArray &bytes, SecretReaders readers, QString *error);

// Gives a file just made in `folder` (open as `fd`) its mode and, in a
// shared folder, the folder's group; a member of no such group keeps the
// private mode. False when the mode could not be set.
bool ApplyNewFileMode(int fd, const QString &folder, SecretReaders readers);
// Gives a file replacing `previous` (open as `fd`) the previous one's mode,
// and its group where this account may give it.
bool KeepFileMode(int fd, const QString &previous);

// Gives a file made by another road (a copy, a move, a tool's output, a
// temporary) the mode and group of a new file in its own folder. False when
// the mode could not be set.
bool GiveNewFileMode(const QString &path, SecretReaders readers = SecretReaders::Group);

// Renames `made` over `target` in one step with the mode and group of a new
// file of the target's folder: a temporary beside it gets them before, a file
// moved in from elsewhere just after. False, errno saying why, on failure.
bool PlaceFile(const QString &made, const QString &target, SecretReaders readers = SecretReaders::Group);

// Gives a file opened for writing through a temporary of its own (a
// QSaveFile) the mode of the file it replaces, or of a new file beside
// `target` when there is none. False when the mode could not be set.
bool GiveSaveFileMode(QFileDevice &file, const QString &target, SecretReaders readers = SecretReaders::Group);

// Makes the file, empty, with its mode from the start, when it does not
// exist; true when it exists afterwards (made here or by someone else at the
// same moment).
bool CreateFileIfMissing(const QString &path, SecretReaders readers);

// Makes the folder and every missing folder above it, each 0750, or 2770
// with the group of a shared folder it is made in; true when it exists
// afterwards.
bool MakeFolder(const QString &path);

} // namespace config
