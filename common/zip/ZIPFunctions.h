#pragma once
// Unpacking zip packages for the audio routines that read the descriptions
// inside transport files. The reader refuses a package with an unsafe entry
// as a whole (zip/ZipReader.h), so a package from outside never writes
// outside the folder given.

#include <QString>
#include <cstdint>

namespace zipfile {
class ZipReader;
}

namespace ZIPFunctions {

// Unpacks every entry of `ZipFile` whose name matches `FileMask` (matched as
// Windows matches names: without regard to case, "*.XML"; a mask without a
// folder matches the entry's file name in any folder) into
// `DestinationFolder`, which the caller has made. 0 on success, else the
// reader's error code (zipfile::ZipError). `Unzipper` is the caller's, so it
// can follow the reader's progress.
int16_t UnzipFiles(const QString &ZipFile, const QString &DestinationFolder, const QString &FileMask,
                   zipfile::ZipReader &Unzipper);

} // namespace ZIPFunctions
