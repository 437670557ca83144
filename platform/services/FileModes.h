#pragma once
// The modes of the files and folders the system makes, whatever the
// process's umask. A workstation is private to its account unless the
// machine scope's folder is shared by a group (it lets its group write, as
// "chgrp newsroom /etc/quenlow; chmod 2770 /etc/quenlow" makes it): then the
// files and folders made take that folder's group, which may read and write
// them, and nobody else may.
//
//   kind      private  shared
//   Secret    0600     0660   the site key's registry, the directory database
//   Data      0640     0660   databases, the store's catalogue, trace files
//   folders   0750     2770   (set-group-ID, so SQLite's journals and what
//                              other programs add take the group too)
//
// Only what is made new gets these modes: a file replaced by a new one
// keeps the mode (and, where the writer may give it, the group) of the one
// it replaces, so a mode a station set by hand stays.

#include <QString>
#include <cstdint>
#include <optional>

namespace services {

enum class FileKind { Secret, Data };

// The group of the machine scope's folder when that folder lets its group
// write; none for a private workstation.
std::optional<uint32_t> SharedGroup();

uint32_t NewFileMode(FileKind kind);
uint32_t NewFolderMode();

// Gives a file just made (open as `fd`) its kind's mode and, on a shared
// workstation, the shared group. False when the mode could not be set.
bool ApplyNewFileMode(int fd, FileKind kind);
// Gives a file replacing `previous` (open as `fd`) the previous one's mode,
// and its group where this account may give it.
bool KeepFileMode(int fd, const QString &previous);

// Makes the file, empty, with its kind's mode from the start, when it does
// not exist; true when it exists afterwards (made here or by someone else at
// the same moment).
bool CreateFileIfMissing(const QString &path, FileKind kind);

// Makes the folder and every missing folder above it with the folder mode;
// true when it exists afterwards.
bool MakeFolder(const QString &path);

} // namespace services
