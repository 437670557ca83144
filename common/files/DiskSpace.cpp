/*
 * Compares free space with a required number of bytes and warns when it is too small or unknown.
 * CheckAppDiskSpace supplies the temporary folder, CheckDiskSpace reads the free bytes, and
 * CheckFreeSpace makes the decision, so the rule lies in one place.
 */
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
    return CheckFreeSpace(path, ql::fileSystemUtility().DiskFreeSpace(path), requiredBytes, silent);
}

bool CheckFreeSpace(const QString &path, int64_t freeBytes, double requiredBytes, bool silent)
{
    if (path.isEmpty())
        return false;
    const bool known = freeBytes >= 0;
    if (known && static_cast<double>(freeBytes) > requiredBytes)
        return true;
    if (!silent) {
        QLocale locale;
        locale.setNumberOptions({}); // with the thousands separator, as "#,##0" writes it
        // Rounded to the nearest megabyte: 1,572,864 bytes is 1.5 and shows as 2, while 500,000
        // bytes shows as 0.
        const QString megabytes = locale.toString(static_cast<qlonglong>(std::llround(requiredBytes / 1048576.0)));
        if (known)
            services::msgBox(QStringLiteral("Warning! '") + path +
                                 QStringLiteral("' is running out of space - you need at least ") + megabytes +
                                 QStringLiteral(" MB free to use this product reliably."),
                             services::vbExclamation);
        else
            services::msgBox(QStringLiteral("Warning! The free space of '") + path +
                                 QStringLiteral("' cannot be read - make sure it has at least ") + megabytes +
                                 QStringLiteral(" MB free to use this product reliably."),
                             services::vbExclamation);
    }
    // Reached when space is short or unknown, silent or not: short gives false, and unknown gives
    // true so that the work goes on.
    return !known;
}

bool CheckAppDiskSpace(double requiredBytes, bool silent)
{
    return CheckDiskSpace(QDir::tempPath(), requiredBytes, silent);
}

} // namespace qlGeneral
