/*
 * Maps failures in two steps: ZipErrorFromLibzip folds libzip's many error numbers into the few
 * codes of ZipError, and ZipErrorText turns such a code into the English text that the reader and
 * the writer keep.
 */
#include "zip/ZipErrors.h"

#include <zip.h>

namespace zipfile {

QString ZipErrorText(int16_t code)
{
    switch (code) {
    case zeOK: return QStringLiteral("No error");
    case zeNotFound: return QStringLiteral("File not found");
    case zeNotZip: return QStringLiteral("Not a zip archive");
    case zeDamaged: return QStringLiteral("The zip archive is damaged");
    case zeUnsafeEntry: return QStringLiteral("The zip archive holds an entry that would be unpacked outside its folder");
    case zeRead: return QStringLiteral("Read error");
    case zeWrite: return QStringLiteral("Write error");
    case zeCancelled: return QStringLiteral("Cancelled");
    case zeNotOpen: return QStringLiteral("No zip archive is open");
    case zeUnsupported: return QStringLiteral("The zip archive uses encryption or a compression that is not supported");
    case zeNothingToWrite: return QStringLiteral("Nothing to put into the zip archive");
    case zeBadEntryName: return QStringLiteral("An entry name is empty or used twice");
    // A code outside the enum still gives a readable text: 42 becomes "Zip error 42".
    default: return QStringLiteral("Zip error %1").arg(code);
    }
}

int16_t ZipErrorFromLibzip(int libzipError)
{
    switch (libzipError) {
    case ZIP_ER_OK: return zeOK;
    case ZIP_ER_NOENT: return zeNotFound;
    case ZIP_ER_NOZIP: return zeNotZip;
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_MULTIDISK: return zeDamaged;
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    // A file to pack that cannot be opened arrives here as ZIP_ER_OPEN, set by the writer's
    // Source. ZipWriter::Write handles the same number from zip_open itself, where it means the
    // package could not be written.
    case ZIP_ER_OPEN: return zeRead;
    case ZIP_ER_WRITE:
    case ZIP_ER_RENAME:
    case ZIP_ER_CLOSE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_REMOVE: return zeWrite;
    case ZIP_ER_CANCELLED: return zeCancelled;
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return zeUnsupported;
    case ZIP_ER_EXISTS: return zeBadEntryName;
    // A number not listed still counts as a failure, so a new libzip error cannot pass as zeOK.
    default: return zeDamaged;
    }
}

} // namespace zipfile
