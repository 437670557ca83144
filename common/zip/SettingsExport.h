#pragma once
// The settings backup: one zip of the machine and user configuration files
// and every profile's "Settings.ini", for the day a workstation must be set
// up again. The site key that unseals the database's passwords stays out of
// it (a backup travels; the key is given to another workstation by hand).
// The package is readable by its owner only from the moment it exists.

#include <QString>

namespace ql {

// Writes the backup into `folder` (the user's documents folder when empty,
// made when missing) and answers its path; "" when nothing could be written.
QString ExportSettings(const QString &folder = {});

} // namespace ql
