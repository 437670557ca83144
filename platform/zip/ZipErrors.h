#pragma once
// The error codes of the zip writer and reader: 0 is success, every other
// code names one kind of failure, so a caller that only passes the code on
// (ZIPFunctions::UnzipFiles) still says what went wrong.

#include <QString>
#include <cstdint>

namespace zipfile {

enum ZipError : int16_t {
    zeOK = 0,
    zeNotFound = 1,      // the archive or a file to pack does not exist
    zeNotZip = 2,        // not a zip archive
    zeDamaged = 3,       // inconsistent archive, bad checksum, invalid data
    zeUnsafeEntry = 4,   // an entry would leave the folder, or is a link
    zeRead = 5,          // reading a file failed
    zeWrite = 6,         // writing or replacing a file failed
    zeCancelled = 7,     // a progress handler asked to stop
    zeNotOpen = 8,       // the reader has no archive open
    zeUnsupported = 9,   // encrypted entries, unknown compression
    zeNothingToWrite = 10, // a package needs at least one entry
    zeBadEntryName = 11, // an empty or repeated name among the entries to pack
};

// A short English description of the code.
QString ZipErrorText(int16_t code);

// The code of a libzip error number (ZIP_ER_...).
int16_t ZipErrorFromLibzip(int libzipError);

} // namespace zipfile
