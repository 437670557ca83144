#pragma once
// What tells one audio file from another at the same path: its size, its
// modification time to the nanosecond and its inode, as one text. A file
// renamed into place keeps the identity it had, so the text taken from a new
// file before its rename names it afterwards too; any rewrite of the file
// (the store's always write a new file and rename it over the old one)
// changes it.

#include <QString>

namespace audiostore {

// "" when the path is no file.
QString CartFileIdentity(const QString &path);

} // namespace audiostore
