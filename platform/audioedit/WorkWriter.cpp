#include "WorkWriter.h"

#include <algorithm>

namespace audioedit {

namespace {
constexpr int64_t kChunkFrames = SampleSource::kCoarseBlock;
}

WorkWriter::WorkWriter(std::shared_ptr<SampleSource> work) : m_work(std::move(work)), m_channels(m_work->channels())
{
}

bool WorkWriter::write(const int16_t *samples, int64_t frames)
{
    if (m_failed)
        return false;
    if (m_held.empty() && frames >= 16 * SampleSource::kFineBlock) {
        // Whole blocks go straight from the caller's samples.
        const int64_t whole = frames - frames % SampleSource::kFineBlock;
        if (!appendDirect(samples, whole))
            return false;
        samples += whole * m_channels;
        frames -= whole;
    }
    m_held.insert(m_held.end(), samples, samples + frames * m_channels);
    return int64_t(m_held.size()) < kChunkFrames * m_channels || flush(false);
}

bool WorkWriter::write(const std::vector<int16_t> &samples)
{
    return write(samples.data(), int64_t(samples.size()) / m_channels);
}

bool WorkWriter::flush(bool all)
{
    int64_t frames = int64_t(m_held.size()) / m_channels;
    if (!all)
        frames -= frames % SampleSource::kFineBlock;
    if (frames == 0)
        return true;
    if (!appendDirect(m_held.data(), frames))
        return false;
    m_held.erase(m_held.begin(), m_held.begin() + frames * m_channels);
    return true;
}

bool WorkWriter::appendDirect(const int16_t *samples, int64_t frames)
{
    const int64_t at = m_work->append(samples, frames);
    if (at < 0 || (m_first >= 0 && at != m_first + m_written)) {
        m_failed = true;
        return false;
    }
    if (m_first < 0)
        m_first = at;
    m_written += frames;
    return true;
}

Piece WorkWriter::finish()
{
    if (m_failed || !flush(true))
        return {m_work, 0, -1};
    if (m_first < 0)
        return {m_work, 0, 0};
    return {m_work, m_first, m_keep >= 0 ? std::min(m_keep, m_written) : m_written};
}

} // namespace audioedit
