#pragma once
// The audio file type code and its tables (extensions, display names, file
// dialog filters), empty WAV files in a chosen format, the format block and
// data size of a WAV file, the names of the sound devices, and levels in
// decibels. Free functions without state.

#include "audiofile/AudioFileType.h"

#include <QString>
#include <cstdint>

namespace MultimediaAPI {

using audiofile::AudioFileType;
using enum audiofile::AudioFileType;

// The WAVE format block as RIFF files store it (little-endian, 18 bytes).
struct WAVEFORMATEX {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    uint16_t cbSize = 0;
};
constexpr int kWaveFormatExSize = 18;

// Wave format tags CreateAudioFile can make.
enum WaveFormatTag : int16_t {
    wftPCM = 1,
    wftMicrosoftADPCM = 2,
    wftALaw = 6,
    wftMuLaw = 7,
    wftIMAADPCM = 17,
};

// The status numbers of GetWaveFileFormat besides 0 and -1: the numbers the
// Windows multimedia file routines give, which callers compare against.
enum MmioError : int32_t {
    mmioerrChunkNotFound = 265,
};

// What the audio compression manager answered for a format it has no codec
// for, kept for the trace lines of CreateAudioFile.
constexpr int32_t kAcmErrNotPossible = 512;

AudioFileType GetAudioFileType(const QString &fileName);
bool IsConvertibleAudioFile(const QString &fileName);
QString GetAudioFileTypeExtension(int32_t type);
QString GetAudioFileTypeDescription(int32_t type, bool includeSuffix);
QString GetAudioFileTypeFilter(int32_t type, const QString &separator);

// Writes a RIFF WAVE file with a format chunk for the tag, rate and channels
// and an empty data chunk, replacing a file of that name. False (and no new
// file) when a value is missing or the tag cannot be made.
bool CreateAudioFile(const QString &fileName, int32_t sampleRate, int16_t channels, int16_t formatTag);

// 0 with the format block (at most its first 18 bytes) and the data chunk's
// size (0 when there is none); -1 for a missing, empty or unreadable file;
// mmioerrChunkNotFound when it is no RIFF WAVE file or has no "fmt " chunk.
// The out values are untouched on -1 for a missing or empty file.
int32_t GetWaveFileFormat(const QString &fileName, WAVEFORMATEX &format, int32_t &dataSize);

// The device of that number among the input (output) devices, 1-based;
// 0 names the default device. Empty when there is no such device.
QString GetWaveInDeviceName(int32_t deviceNumber);
QString GetWaveOutDeviceName(int32_t deviceNumber);

float PercentToDecibels(float percent);

} // namespace MultimediaAPI
