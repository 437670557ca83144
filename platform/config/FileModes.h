#pragma once
// The modes of the files that hold a secret. Such a file is written as a new
// file beside its place, its mode and group set before any byte of it is
// written, then renamed into place, so it is never readable by anyone else,
// not even for a moment, and a failed write leaves the old file.
//
// The mode follows the folder: a folder that a group shares (writable by
// its group) gives the file that folder's group and lets the group write it
// too.

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace config {

// Who reads a secret file besides its owner.
enum class SecretReaders {
    OwnerOnly, // 0600; 0660 in a folder a group shares
    Group,     // 0640; 0660 in a folder a group shares
};

// The mode a new secret file in `folder` gets.
mode_t SecretFileMode(const QString &folder, SecretReaders readers);

// Writes the file as described above; false, with `error` saying why in
// plain words, when it cannot.
bool WriteSecretFile(const QString &path, const QByteArray &bytes, SecretReaders readers, QString *error);

} // namespace config
