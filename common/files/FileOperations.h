#pragma once
// Renaming with checks, line reading and search handles.

#include <QIODevice>
#include <QString>
#include <cstdint>

namespace qlGeneral {

// Moves a file to a new full path. Refuses, with a warning and -1, when
// either path has no folder part or the destination already exists (also
// when it appears while the move runs: the move never replaces a file).
// Otherwise 0 on success, or the move's own errno.
int32_t RenameFile(const QString &source, const QString &destination);

// The next line of an open file, read byte by byte: a carriage return is
// dropped wherever it stands, a line feed or the end of the file ends the
// line (the line feed is not part of it). The line is UTF-8 when valid, else
// Windows-1252. "" when the file is not open, at its end, or unreadable.
QString ReadFileLine(QIODevice &file);

// Closes a search of the file-system utility and sets the handle to 0.
void CloseFindHandle(int &handle);

} // namespace qlGeneral
