#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sonmere {

// Writes interleaved PCM samples into a WAV file: the samples go after a
// 46-byte header (RIFF, an 18-byte "fmt " chunk, "data") that finish() fills in
// once the data length is known. The file's sizes are 32-bit, so the sink
// refuses data that would take the RIFF length past 4 GiB instead of writing a
// file whose header lies. A file that is not finished is deleted.
class WavFileSink
{
public:
    static constexpr std::uint32_t kHeaderBytes = 46;
    // The RIFF length (data + 38) must fit in 32 bits.
    static constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - (kHeaderBytes - 8);

    WavFileSink(std::uint32_t sampleRate, std::uint16_t bitsPerSample, std::uint16_t channels);
    ~WavFileSink();
    WavFileSink(const WavFileSink &) = delete;
    WavFileSink &operator=(const WavFileSink &) = delete;

    // Creates (or replaces) the output file; false when it cannot be created.
    bool create(const std::string &path);
    // Appends samples; false on a write error or when the data would pass the size limit.
    bool write(const std::uint8_t *data, std::size_t bytes);
    // Writes the header and closes the file; false when any of it failed.
    bool finish();
    // Closes and deletes an unfinished file.
    void discard();

    std::uint64_t dataBytes() const { return dataBytes_; }
    std::uint32_t blockAlign() const { return blockAlign_; }

    // The header for the sink's format and the given data length.
    std::vector<std::uint8_t> header() const;

private:
    bool flush();
    bool writeAll(const std::uint8_t *data, std::size_t bytes, std::uint64_t offset);

    std::uint32_t sampleRate_;
    std::uint16_t bitsPerSample_;
    std::uint16_t channels_;
    std::uint32_t blockAlign_;
    std::string path_;
    int fd_ = -1;
    bool finished_ = false;
    std::uint64_t dataBytes_ = 0;
    std::vector<std::uint8_t> buffer_;
};

} // namespace sonmere
