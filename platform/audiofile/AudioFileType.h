#pragma once
// The audio file type code the whole system classifies audio files by. Every
// value is a single bit and a file always has exactly one of them.

#include <cstdint>

namespace audiofile {

enum AudioFileType : int32_t {
    aftUnknown = 1,          // not an audio file the system knows
    aftWAV = 2,              // RIFF WAVE
    aftMP3 = 4,              // MPEG layer 3
    aftOGG = 8,              // Ogg Vorbis
    aftWMA = 16,             // Windows Media Audio
    aftMP2 = 32,             // MPEG layer 2
    aftConvertible = 0x8000, // decoded only through the converter library
};

} // namespace audiofile

#include <QString>

namespace audiofile {

// The names of a single type code: extension without the point ("wav"),
// display name ("Windows WAV") and its suffix (" (WAV)"); empty texts for
// aftUnknown, aftConvertible and any value that is not one of the five
// types (combinations of bits included).
QString typeExtension(int32_t type);
QString typeDescription(int32_t type);
QString typeDescriptionSuffix(int32_t type);

// "Mono", "Stereo", "6 channels"; empty for 0 or less.
QString channelsText(int channels);

} // namespace audiofile
