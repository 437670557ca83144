/*
 * Reads WAV files back so that tests can check them. WavFile::read takes the fields from fixed
 * offsets and suits only the converter's 46-byte header, while wavDataChunk walks the chunks and
 * copes with other layouts.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint16_t le16(const std::uint8_t *p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t le32(const std::uint8_t *p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
           | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

} // namespace

bool WavFile::read(const std::string &path)
{
    std::vector<std::uint8_t> bytes = readAll(path);
    fileBytes = bytes.size();
    // 46 is 12 bytes of RIFF header, 8 + 18 of fmt chunk with its extra-size field, and 8 of data
    // chunk header. A file that cannot be opened yields no bytes and fails here too.
    if (bytes.size() < 46)
        return false;
    const std::uint8_t *p = bytes.data();
    riff.assign(p, p + 4);
    riffSize = le32(p + 4);
    wave.assign(p + 8, p + 12);
    fmt.assign(p + 12, p + 16);
    fmtSize = le32(p + 16);
    formatTag = le16(p + 20);
    channels = le16(p + 22);
    sampleRate = le32(p + 24);
    bytesPerSecond = le32(p + 28);
    blockAlign = le16(p + 32);
    bitsPerSample = le16(p + 34);
    extraBytes = le16(p + 36);
    data.assign(p + 38, p + 42);
    dataSize = le32(p + 42);
    // Takes what is really in the file, independent of dataSize, so a test can compare the two.
    samples.assign(bytes.begin() + 46, bytes.end());
    return true;
}

double WavFile::rms() const
{
    double sum = 0.0;
    std::size_t count = 0;
    if (bitsPerSample == 8) {
        // 8-bit WAV samples are unsigned with silence at 128; 16-bit ones are signed around 0.
        for (std::uint8_t s : samples)
            sum += std::pow((s - 128) / 128.0, 2);
        count = samples.size();
    } else {
        // The bound skips an odd last byte.
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            std::int16_t s;
            std::memcpy(&s, &samples[i], 2);
            sum += std::pow(s / 32768.0, 2);
        }
        count = samples.size() / 2;
    }
    return count ? std::sqrt(sum / count) : 0.0;
}

std::vector<std::uint8_t> wavDataChunk(const std::string &path)
{
    const std::vector<std::uint8_t> bytes = readAll(path);
    // Chunks start after "RIFF", the size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = le32(&bytes[at + 4]);
        if (std::memcmp(&bytes[at], "data", 4) == 0) {
            // Clips a length that runs past the end of the file, such as the 0xFFFFFFFF marker.
            const std::size_t end = std::min<std::size_t>(bytes.size(), at + 8 + size);
            return {bytes.begin() + at + 8, bytes.begin() + end};
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return {};
}
