#pragma once
// Free-space checks before work that writes large files.

#include <QString>

namespace qlGeneral {

// True when the file system of `path` has more than `requiredBytes` free
// (equal is not enough). Otherwise, unless silent, warns that the path is
// running out of space. A file system whose free space cannot be read is not
// taken for a full one: unless silent it says so and asks for the space, and
// the work goes on. An empty path gives false without a message.
bool CheckDiskSpace(const QString &path, double requiredBytes, bool silent);

// The same for free bytes already read (negative: they could not be read).
bool CheckFreeSpace(const QString &path, int64_t freeBytes, double requiredBytes, bool silent);

// The same for the folder the program does its work in: the user's
// temporary folder, where its temporary files are made.
bool CheckAppDiskSpace(double requiredBytes, bool silent);

} // namespace qlGeneral
