/*
 * Marks a file as temporary, clears the mark and tests for it, using an extended attribute or,
 * where the file system does not support those, a hidden marker file. Setting and clearing both go
 * through change(), which checks the file, skips the work when the state is already as asked and
 * traces the outcome. Testing accepts either form of the mark and clearing removes both, so a
 * caller need not know which was used.
 */
#include "TemporaryAttribute.h"

#include "trace/Trace.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/xattr.h>

namespace qlGeneral {

namespace {

constexpr const char *kAttributeName = "user.quenlow.temporary";

bool unsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

QString markerOf(const QString &fileName)
{
    // For "/audio/a.wav" this gives "/audio/.a.wav.temporary". The marker is tied to the name, so
    // a rename of the file does not carry it along.
    const QFileInfo info(fileName);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".temporary");
}

bool attributeSet(const QString &fileName)
{
    // A null buffer of size 0 asks just for the value's length; zero or more means the attribute
    // exists.
    if (getxattr(QFile::encodeName(fileName).constData(), kAttributeName, nullptr, 0) >= 0)
        return true;
    return QFileInfo::exists(markerOf(fileName));
}

// 0 on success, else an errno.
int setAttribute(const QString &fileName)
{
    if (setxattr(QFile::encodeName(fileName).constData(), kAttributeName, "1", 1, 0) == 0)
        return 0;
    const int error = errno;
    // Other errors, such as a missing permission, are reported; the marker is a fallback just for
    // file systems without extended attributes.
    if (!unsupported(error))
        return error;
    QFile marker(markerOf(fileName));
    return marker.open(QIODevice::WriteOnly) ? 0 : EACCES;
}

int clearAttribute(const QString &fileName)
{
    if (removexattr(QFile::encodeName(fileName).constData(), kAttributeName) != 0) {
        const int error = errno;
        // ENODATA means the attribute was not there, which is no failure; the mark may still be a
        // marker file, so the code goes on to look for one.
        if (error != ENODATA && !unsupported(error))
            return error;
    }
    const QString marker = markerOf(fileName);
    if (QFileInfo::exists(marker) && !QFile::remove(marker))
        return EACCES;
    return 0;
}

bool change(const QString &fileName, bool set)
{
    const QString routine = set ? QStringLiteral("SetTemporaryFileAttribute")
                                : QStringLiteral("ClearTemporaryFileAttribute");
    WriteTrace(QStringLiteral("Start ") + routine + QStringLiteral(": ") + fileName, kTraceStepLevel, tiIndent);
    // The Start trace has indented the log, so every way out from here must trace with tiOutdent.
    if (fileName.isEmpty()) {
        WriteTrace(QStringLiteral("Finish ") + routine + QStringLiteral(" -  empty filename"), kTraceStepLevel,
                   tiOutdent);
        return false;
    }
    if (!QFileInfo(fileName).isFile()) {
        WriteTrace(QStringLiteral("Finish ") + routine + QStringLiteral(" -  file does not exist"), kTraceStepLevel,
                   tiOutdent);
        return false;
    }
    bool ok = true;
    if (attributeSet(fileName) == set) {
        WriteTrace(set ? QStringLiteral("Nothing to do - T attribute already set")
                       : QStringLiteral("Nothing to do - T attribute is not set"));
    } else if (const int error = set ? setAttribute(fileName) : clearAttribute(fileName); error == 0) {
        WriteTrace(QStringLiteral("Succeeded"));
    } else {
        WriteTrace(QStringLiteral("Failed - system error: ") + QString::number(error));
        ok = false;
    }
    WriteTrace(QStringLiteral("Finish ") + routine, kTraceStepLevel, tiOutdent);
    return ok;
}

} // namespace

bool SetTemporaryFileAttribute(const QString &fileName)
{
    return change(fileName, true);
}

bool ClearTemporaryFileAttribute(const QString &fileName)
{
    return change(fileName, false);
}

bool HasTemporaryFileAttribute(const QString &fileName)
{
    return !fileName.isEmpty() && QFileInfo(fileName).isFile() && attributeSet(fileName);
}

} // namespace qlGeneral
