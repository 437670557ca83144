#include "AudioFileErrors.h"

#include <cerrno>

namespace audiofile {

AudioFileError errorNumberOfSystemError(int errnoValue)
{
    switch (errnoValue) {
    case 0:
        return afeNone;
    case ENOENT:
        return afeFileNotFound;
    case ENOTDIR:
        return afePathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return afePermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return afeDiskFull;
    case EIO:
        return afeDeviceIO;
    case EINVAL:
        return afeInvalidArgument;
    default:
        return afePathFileAccess;
    }
}

} // namespace audiofile
