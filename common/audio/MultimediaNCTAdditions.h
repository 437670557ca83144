#pragma once
// What the windows ask about audio files: how long a file is, what format it
// has, and a new, empty file in a chosen format to record into.
//
// Files the converter library alone decodes (MultimediaAPI::
// IsConvertibleAudioFile) are measured through it and have no format here:
// they are converted before they are copied. Every other file is read
// through the audio file objects.

#include "audiofile/AudioFormat.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace MultimediaNCTAdditions {

// Seconds; -1 when the file is missing, empty or unreadable.
double GetAudioFileDuration(const QString &fileName);

// A new format describing the file, with `length` set to its length in
// sample frames; nullptr when the file is missing or empty or needs
// converting (`length` untouched), or cannot be read or is of no known type
// (`length` 0). With `matchWMAFormat` a WMA file's format is the offered WMA
// encoding nearest to it.
std::shared_ptr<audiofile::AudioFormat> GetAudioFileFormatNCT(const QString &fileName, int64_t &length,
                                                              bool matchWMAFormat);

// Puts a new, empty audio file of the format in the file's place, ready to
// be recorded into. The new file is made first, beside the old one, and
// only then replaces it: a failure (no format, a format no file can be made
// in, an old file that cannot be replaced) is reported (boxes unless
// `silentMode`) and returns false with the old file as it was.
bool OpenRecordingFile(const QString &fileName, const audiofile::AudioFormat *format, bool silentMode);

} // namespace MultimediaNCTAdditions
