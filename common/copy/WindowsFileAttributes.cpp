/*
 * Applies the read-only and temporary bits of an attribute mask to a file and reports whether each
 * one asked for succeeded.
 */
#include "WindowsFileAttributes.h"

#include "files/TemporaryAttribute.h"

#include <QFile>

namespace WindowsFileAttributes {

bool Apply(const QString &path, int32_t attributes)
{
    if (attributes == Normal)
        return true;
    bool applied = true;
    if (attributes & Temporary)
        applied = qlGeneral::SetTemporaryFileAttribute(path) && applied;
    if (attributes & ReadOnly) {
        const QFileDevice::Permissions writable =
            QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // The call stands before "&& applied" so that it runs even when the step before it failed.
        applied = QFile::setPermissions(path, QFile::permissions(path) & ~writable) && applied;
    }
    return applied;
}

} // namespace WindowsFileAttributes
