#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A WAV file as the converter writes it: the 46-byte header read field by
// field (little-endian), and the bytes after it.
struct WavFile
{
    std::uint64_t fileBytes = 0;
    std::string riff, wave, fmt, data;
    std::uint32_t riffSize = 0, fmtSize = 0;
    std::uint16_t formatTag = 0, channels = 0;
    std::uint32_t sampleRate = 0, bytesPerSecond = 0;
    std::uint16_t blockAlign = 0, bitsPerSample = 0, extraBytes = 0;
    std::uint32_t dataSize = 0;
    std::vector<std::uint8_t> samples;

    // False when the file cannot be read or is shorter than the header.
    bool read(const std::string &path);

    double seconds() const { return double(samples.size()) / blockAlign / sampleRate; }
    // Root mean square of the samples, as a fraction of full scale.
    double rms() const;
};

// The sample bytes of the "data" chunk of any plain RIFF WAVE file.
std::vector<std::uint8_t> wavDataChunk(const std::string &path);
