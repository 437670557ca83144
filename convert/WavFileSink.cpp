#include "WavFileSink.h"

#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// The samples are written as FFmpeg delivers them, in the machine's byte order;
// WAV wants little-endian.
static_assert(std::endian::native == std::endian::little, "WAV samples are written in native byte order");

namespace sonmere {

namespace {

constexpr std::size_t kBufferBytes = 256 * 1024;

void put16(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putTag(std::vector<std::uint8_t> &out, const char (&tag)[5])
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

WavFileSink::WavFileSink(std::uint32_t sampleRate, std::uint16_t bitsPerSample, std::uint16_t channels)
    : sampleRate_(sampleRate), bitsPerSample_(bitsPerSample), channels_(channels),
      blockAlign_(static_cast<std::uint32_t>(channels) * bitsPerSample / 8)
{
}

WavFileSink::~WavFileSink()
{
    if (!finished_)
        discard();
}

bool WavFileSink::create(const std::string &path)
{
    discard();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        return false;
    path_ = path;
    finished_ = false;
    dataBytes_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferBytes);
    // The header is written last, when the data length is known; until then
    // its place holds zeros, so a file cut short is never taken for a WAV file.
    buffer_.assign(kHeaderBytes, 0);
    return true;
}

bool WavFileSink::write(const std::uint8_t *data, std::size_t bytes)
{
    if (fd_ < 0 || bytes > kMaxDataBytes - dataBytes_)
        return false;
    if (buffer_.size() + bytes > kBufferBytes && !flush())
        return false;
    if (bytes >= kBufferBytes) {
        if (!writeAll(data, bytes, kHeaderBytes + dataBytes_))
            return false;
    } else {
        buffer_.insert(buffer_.end(), data, data + bytes);
    }
    dataBytes_ += bytes;
    return true;
}

bool WavFileSink::finish()
{
    if (fd_ < 0)
        return false;
    const std::vector<std::uint8_t> head = header();
    bool ok = flush() && writeAll(head.data(), head.size(), 0);
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    finished_ = ok;
    if (!ok)
        discard();
    return ok;
}

void WavFileSink::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!path_.empty() && !finished_)
        ::unlink(path_.c_str());
    path_.clear();
    buffer_.clear();
}

std::vector<std::uint8_t> WavFileSink::header() const
{
    const auto data = static_cast<std::uint32_t>(dataBytes_);
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes);
    putTag(out, "RIFF");
    put32(out, data + (kHeaderBytes - 8));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 18);
    put16(out, 1); // PCM
    put16(out, channels_);
    put32(out, sampleRate_);
    put32(out, sampleRate_ * blockAlign_);
    put16(out, static_cast<std::uint16_t>(blockAlign_));
    put16(out, bitsPerSample_);
    put16(out, 0); // no extra format bytes
    putTag(out, "data");
    put32(out, data);
    // No pad byte follows an odd data length: readers of these files expect
    // the file to end with the last sample.
    return out;
}

bool WavFileSink::flush()
{
    if (buffer_.empty())
        return true;
    // The buffer starts at the header's place when nothing was written yet.
    const std::uint64_t written = dataBytes_ + kHeaderBytes;
    const bool ok = writeAll(buffer_.data(), buffer_.size(), written - buffer_.size());
    buffer_.clear();
    return ok;
}

bool WavFileSink::writeAll(const std::uint8_t *data, std::size_t bytes, std::uint64_t offset)
{
    while (bytes > 0) {
        const ssize_t n = ::pwrite(fd_, data, bytes, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        bytes -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace sonmere
