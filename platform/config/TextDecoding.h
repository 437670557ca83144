#pragma once
// Text files: ours are UTF-8; files that come from outside (language files,
// lists, INI files written by other programs) are UTF-8 when they are valid
// UTF-8, else Windows-1252.

#include <QByteArray>
#include <QString>

namespace config {

QString decodeText(const QByteArray &bytes);
// Reads a whole text file; false when it cannot be read.
bool readTextFile(const QString &path, QString &text);

} // namespace config
