#include "SampleSource.h"

#include "audiofile/AudioFileErrors.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace audioedit {

namespace {

using audiofile::afeInvalidFileFormat;

bool readFully(int fd, void *buffer, size_t size, off_t offset)
{
    auto *bytes = static_cast<char *>(buffer);
    while (size > 0) {
        const ssize_t got = ::pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= size_t(got);
        offset += got;
    }
    return true;
}

uint32_t le32(const char *p)
{
    return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
           uint32_t(uint8_t(p[3])) << 24;
}
uint16_t le16(const char *p) { return uint16_t(uint8_t(p[0]) | uint8_t(p[1]) << 8); }

int openForReading(const QString &path, int &error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        error = audiofile::errorNumberOfSystemError(errno);
    return fd;
}

} // namespace

SampleSource::~SampleSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<SampleSource> SampleSource::openWav(const QString &path, int &error)
{
    error = 0;
    const int fd = openForReading(path, error);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<SampleSource> source(new SampleSource);
    source->m_fd = fd;
    struct stat info {};
    ::fstat(fd, &info);
    const int64_t fileSize = info.st_size;
    char head[12];
    if (!readFully(fd, head, 12, 0) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = afeInvalidFileFormat;
        return nullptr;
    }
    bool haveFormat = false;
    for (int64_t offset = 12; offset + 8 <= fileSize;) {
        char chunk[8];
        if (!readFully(fd, chunk, 8, offset))
            break;
        const int64_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            char format[16];
            if (!readFully(fd, format, 16, offset + 8))
                break;
            const uint16_t tag = le16(format);
            const uint16_t bits = le16(format + 14);
            // WAVE_FORMAT_EXTENSIBLE keeps PCM in its sub-format; the bit
            // count still has to be 16.
            if ((tag != 1 && tag != 0xFFFE) || bits != 16 || le16(format + 2) == 0)
                break;
            source->m_channels = le16(format + 2);
            source->m_rate = int(le32(format + 4));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0 && haveFormat) {
            // A header that claims more than the file holds (a recording
            // cut short) is read as far as the file goes.
            const int64_t bytes = std::min(size, fileSize - offset - 8);
            source->m_dataOffset = offset + 8;
            source->m_frames = bytes / (2 * source->m_channels);
            if (source->m_rate <= 0)
                break;
            return source;
        }
        offset += 8 + size + (size & 1);
    }
    error = afeInvalidFileFormat;
    return nullptr;
}

std::shared_ptr<SampleSource> SampleSource::openRaw(const QString &path, int rate, int channels, int &error)
{
    error = 0;
    const int fd = openForReading(path, error);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<SampleSource> source(new SampleSource);
    source->m_fd = fd;
    struct stat info {};
    ::fstat(fd, &info);
    source->m_rate = rate;
    source->m_channels = channels;
    source->m_frames = info.st_size / (2 * channels);
    return source;
}

std::shared_ptr<SampleSource> SampleSource::createWork(const QString &folder, int rate, int channels, int &error)
{
    error = 0;
    QByteArray name = QFile::encodeName(folder);
    if (!name.endsWith('/'))
        name += '/';
    name += "audioedit-work-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = audiofile::errorNumberOfSystemError(errno);
        return nullptr;
    }
    ::unlink(name.constData());
    std::shared_ptr<SampleSource> source(new SampleSource);
    source->m_fd = fd;
    source->m_rate = rate;
    source->m_channels = channels;
    return source;
}

std::shared_ptr<SampleSource> SampleSource::silence(int rate, int channels)
{
    std::shared_ptr<SampleSource> source(new SampleSource);
    source->m_rate = rate;
    source->m_channels = channels;
    source->m_frames = std::numeric_limits<int64_t>::max() / 4;
    return source;
}

int64_t SampleSource::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

int64_t SampleSource::append(const int16_t *samples, int64_t frames)
{
    if (m_fd < 0)
        return -1;
    int64_t first;
    {
        std::lock_guard lock(m_mutex);
        first = (m_frames + kFineBlock - 1) / kFineBlock * kFineBlock;
    }
    const size_t bytes = size_t(frames) * size_t(m_channels) * 2;
    const char *data = reinterpret_cast<const char *>(samples);
    off_t offset = off_t(first) * m_channels * 2;
    for (size_t done = 0; done < bytes;) {
        const ssize_t put = ::pwrite(m_fd, data + done, bytes - done, offset + off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return -1;
        done += size_t(put);
    }
    summarise(first, samples, frames);
    std::lock_guard lock(m_mutex);
    m_frames = first + frames;
    return first;
}

bool SampleSource::read(int64_t first, int64_t count, int16_t *out) const
{
    const int64_t available = std::clamp<int64_t>(frames() - first, 0, count);
    if (m_fd >= 0 && available > 0
        && !readFully(m_fd, out, size_t(available) * size_t(m_channels) * 2,
                      off_t(m_dataOffset + first * m_channels * 2)))
        return false;
    const int64_t from = m_fd >= 0 ? available : 0;
    std::fill(out + from * m_channels, out + count * m_channels, int16_t(0));
    return true;
}

void SampleSource::summarise(int64_t firstFrame, const int16_t *samples, int64_t frames)
{
    const int channels = m_channels;
    const int64_t firstBlock = firstFrame / kFineBlock;
    const int64_t blocks = (frames + kFineBlock - 1) / kFineBlock;
    std::vector<int16_t> fine(size_t(blocks * channels * 2));
    for (int64_t b = 0; b < blocks; ++b) {
        const int64_t end = std::min(frames, (b + 1) * kFineBlock);
        for (int c = 0; c < channels; ++c) {
            int16_t low = std::numeric_limits<int16_t>::max();
            int16_t high = std::numeric_limits<int16_t>::min();
            for (int64_t f = b * kFineBlock; f < end; ++f) {
                const int16_t s = samples[f * channels + c];
                low = std::min(low, s);
                high = std::max(high, s);
            }
            fine[size_t((b * channels + c) * 2)] = low;
            fine[size_t((b * channels + c) * 2 + 1)] = high;
        }
    }
    std::lock_guard lock(m_mutex);
    const size_t entry = size_t(channels) * 2;
    m_fine.resize(std::max(m_fine.size(), size_t(firstBlock + blocks) * entry));
    std::copy(fine.begin(), fine.end(), m_fine.begin() + ptrdiff_t(size_t(firstBlock) * entry));
    // The coarse blocks these fine blocks fall into, made again from all
    // their fine blocks.
    constexpr int64_t perCoarse = kCoarseBlock / kFineBlock;
    const int64_t fineCount = int64_t(m_fine.size() / entry);
    const int64_t firstCoarse = firstBlock / perCoarse;
    const int64_t lastCoarse = (firstBlock + blocks + perCoarse - 1) / perCoarse;
    m_coarse.resize(std::max(m_coarse.size(), size_t(lastCoarse) * entry));
    for (int64_t k = firstCoarse; k < lastCoarse; ++k)
        for (int c = 0; c < channels; ++c) {
            int16_t low = std::numeric_limits<int16_t>::max();
            int16_t high = std::numeric_limits<int16_t>::min();
            for (int64_t b = k * perCoarse; b < std::min(fineCount, (k + 1) * perCoarse); ++b) {
                low = std::min(low, m_fine[size_t(b) * entry + size_t(c) * 2]);
                high = std::max(high, m_fine[size_t(b) * entry + size_t(c) * 2 + 1]);
            }
            m_coarse[size_t(k) * entry + size_t(c) * 2] = low;
            m_coarse[size_t(k) * entry + size_t(c) * 2 + 1] = high;
        }
}

bool SampleSource::scanBlock(int64_t first, int64_t count, std::vector<int16_t> &buffer)
{
    buffer.resize(size_t(count) * size_t(m_channels));
    if (!read(first, count, buffer.data()))
        return false;
    summarise(first, buffer.data(), count);
    return true;
}

void SampleSource::rangeFromSamples(int64_t first, int64_t last, int channel, int16_t &low, int16_t &high) const
{
    if (last <= first)
        return;
    int16_t buffer[kFineBlock * 2 * 8];
    const int64_t most = int64_t(sizeof buffer / sizeof buffer[0]) / m_channels;
    for (int64_t at = first; at < last; at += most) {
        const int64_t count = std::min(most, last - at);
        if (!read(at, count, buffer))
            return;
        for (int64_t f = 0; f < count; ++f) {
            const int16_t s = buffer[f * m_channels + channel];
            low = std::min(low, s);
            high = std::max(high, s);
        }
    }
}

std::pair<int16_t, int16_t> SampleSource::range(int64_t first, int64_t last, int channel) const
{
    if (m_fd < 0 || last <= first)
        return {0, 0};
    int16_t low = std::numeric_limits<int16_t>::max();
    int16_t high = std::numeric_limits<int16_t>::min();
    const int64_t fineFirst = (first + kFineBlock - 1) / kFineBlock;
    const int64_t fineLast = last / kFineBlock;
    if (fineLast <= fineFirst) {
        rangeFromSamples(first, last, channel, low, high);
        return {low, high};
    }
    rangeFromSamples(first, fineFirst * kFineBlock, channel, low, high);
    rangeFromSamples(fineLast * kFineBlock, last, channel, low, high);
    std::lock_guard lock(m_mutex);
    const size_t entry = size_t(m_channels) * 2;
    const int64_t available = int64_t(m_fine.size() / entry);
    constexpr int64_t perCoarse = kCoarseBlock / kFineBlock;
    auto take = [&](const std::vector<int16_t> &level, int64_t block) {
        low = std::min(low, level[size_t(block) * entry + size_t(channel) * 2]);
        high = std::max(high, level[size_t(block) * entry + size_t(channel) * 2 + 1]);
    };
    const int64_t end = std::min(fineLast, available);
    for (int64_t b = fineFirst; b < end;) {
        if (b % perCoarse == 0 && b + perCoarse <= end && size_t(b / perCoarse) < m_coarse.size() / entry) {
            take(m_coarse, b / perCoarse);
            b += perCoarse;
        } else {
            take(m_fine, b);
            ++b;
        }
    }
    if (low > high)
        return {0, 0};
    return {low, high};
}

} // namespace audioedit
