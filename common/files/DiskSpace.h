#pragma once
// Free-space checks before work that writes large files.

#include <QString>

namespace qlGeneral {

// True when the file system of `path` has more than `requiredBytes` free
// (equal is not enough); an unreadable file system counts as full. Otherwise,
// unless silent, warns that the path is running out of space. An empty path
// gives false without a message.
bool CheckDiskSpace(const QString &path, double requiredBytes, bool silent);

// The same for the folder the program does its work in: the user's
// temporary folder, where its temporary files are made.
bool CheckAppDiskSpace(double requiredBytes, bool silent);

} // namespace qlGeneral
