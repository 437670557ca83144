#pragma once
// Values of INI files that hold only what differs from its default.

#include <QString>

namespace qlGeneral {

// Writes key = value into the section of the INI file when the value differs
// from the default (an exact, case-sensitive comparison); otherwise removes
// the key, so the file holds only values that differ from their defaults and
// its reader supplies the defaults. False when the file cannot be written.
bool WriteINIValue(const QString &section, const QString &key, const QString &value, const QString &iniFile,
                   const QString &defaultValue);

} // namespace qlGeneral
