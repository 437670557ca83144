#include "DiskSpace.h"

#include "utility/UtilityObjects.h"

#include "services/Interaction.h"

#include <QDir>
#include <QLocale>
#include <cmath>

namespace qlGeneral {

bool CheckDiskSpace(const QString &path, double requiredBytes, bool silent)
{
    if (path.isEmpty())
        return false;
    const int64_t free = ql::fileSystemUtility().DiskFreeSpace(path);
    if (free > 0 && static_cast<double>(free) > requiredBytes)
        return true;
    if (!silent) {
        QLocale locale;
        locale.setNumberOptions({}); // with the thousands separator, as "#,##0" writes it
        const QString megabytes = locale.toString(static_cast<qlonglong>(std::llround(requiredBytes / 1048576.0)));
        services::msgBox(QStringLiteral("Warning! '") + path +
                             QStringLiteral("' is running out of space - you need at least ") + megabytes +
                             QStringLiteral(" MB free to use this product reliably."),
                         services::vbExclamation);
    }
    return false;
}

bool CheckAppDiskSpace(double requiredBytes, bool silent)
{
    return CheckDiskSpace(QDir::tempPath(), requiredBytes, silent);
}

} // namespace qlGeneral
