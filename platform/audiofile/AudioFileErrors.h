#pragma once
// The error numbers the audio file objects answer with. They are the run
// time's numbers, so a caller can hand one to the error report as it stands;
// each object's LastError() holds the detailed text.

#include <cstdint>

namespace audiofile {

enum AudioFileError : int32_t {
    afeNone = 0,
    afeInvalidArgument = 5,    // "Invalid procedure call or argument": a call made in the wrong state or with bad values
    afeFileNotFound = 53,
    afePathNotFound = 76,
    afeDeviceIO = 57,          // reading or writing failed part-way
    afeDiskFull = 61,
    afePermissionDenied = 70,
    afePathFileAccess = 75,    // the file or its folder cannot be opened or made
    afeInvalidFileFormat = 321, // not audio this layer reads, or no format it can write
};

// The number for a failed system call's errno value.
AudioFileError errorNumberOfSystemError(int errnoValue);

} // namespace audiofile
