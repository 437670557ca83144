#pragma once
// A Windows file-attribute mask, as callers and settings still give it,
// applied to a file here.
//
//   1    read-only  the write permissions are taken away
//   256  temporary  the temporary attribute of the shared utilities
//                   (files/TemporaryAttribute.h)
//   128  normal     on its own: the file is left as it is
// Hidden (2), system (4) and archive (32) have no counterpart and are
// ignored, as are the bits no file can be given.

#include <QString>
#include <cstdint>

namespace WindowsFileAttributes {

enum : int32_t {
    ReadOnly = 1,
    Hidden = 2,
    System = 4,
    Archive = 32,
    Normal = 128,
    Temporary = 256,
};

// True when every attribute that has a counterpart was applied.
bool Apply(const QString &path, int32_t attributes);

} // namespace WindowsFileAttributes
