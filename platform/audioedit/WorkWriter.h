#pragma once
// Appends a stream of frames to a work file in whole summary blocks, so what
// one writer appends is one unbroken stretch of the file, and hands that
// stretch out as a piece.

#include "PieceList.h"

#include <vector>

namespace audioedit {

class WorkWriter {
public:
    explicit WorkWriter(std::shared_ptr<SampleSource> work);

    // False on a write failure.
    bool write(const int16_t *samples, int64_t frames);
    bool write(const std::vector<int16_t> &samples);
    // Writes what is held back; the piece of everything written (empty when
    // nothing was), or a piece of length -1 after a write failure.
    Piece finish();
    // The piece finish() gives stops after this many frames.
    void keepFirst(int64_t frames) { m_keep = frames; }
    int64_t framesWritten() const { return m_written + int64_t(m_held.size()) / m_channels; }

private:
    bool flush(bool all);
    bool appendDirect(const int16_t *samples, int64_t frames);

    std::shared_ptr<SampleSource> m_work;
    int m_channels;
    std::vector<int16_t> m_held;
    int64_t m_first = -1;
    int64_t m_written = 0;
    bool m_failed = false;
    int64_t m_keep = -1;
};

} // namespace audioedit
