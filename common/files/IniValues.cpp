/*
 * Stores a value in an INI file, or removes its key when the value equals the default, and traces
 * the file's last error if either step fails.
 */
#include "IniValues.h"

#include "trace/Trace.h"

#include "config/IniFile.h"

namespace qlGeneral {

bool WriteINIValue(const QString &section, const QString &key, const QString &value, const QString &iniFile,
                   const QString &defaultValue)
{
    config::IniFile file(iniFile);
    const bool written = value != defaultValue ? file.write(section, key, value) : file.remove(section, key);
    if (!written)
        WriteTrace(QStringLiteral("WriteINIValue failed on ") + iniFile + QStringLiteral(": ") + file.lastError());
    return written;
}

} // namespace qlGeneral
