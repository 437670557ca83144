#pragma once
// The content of a document: pieces, each a stretch of one sample source,
// one after the other. Edits make a new list from slices of the old one and
// never touch audio, so an earlier list stays valid as an undo step. A list
// is a value: copies share the sources, not the vector.

#include "SampleSource.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace audioedit {

struct Piece {
    std::shared_ptr<SampleSource> source;
    int64_t start = 0;  // first frame in the source
    int64_t length = 0; // frames
};

class PieceList {
public:
    PieceList() = default;
    explicit PieceList(std::vector<Piece> pieces);

    int64_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    const std::vector<Piece> &pieces() const { return m_pieces; }

    // Frames [first, last) as a list of their own.
    PieceList slice(int64_t first, int64_t last) const;
    // This list with frames [first, last) replaced by `insert`.
    PieceList replaced(int64_t first, int64_t last, const PieceList &insert) const;

    // True when every piece comes from a source of this rate and channel
    // count (an empty list holds any format).
    bool holdsFormat(int rate, int channels) const;

    // Reads `count` interleaved frames from `first` (past the end: silence).
    // False on a read failure, or a piece whose source has another channel
    // count than `channels` (its frames would not fit `out`).
    bool read(int64_t first, int64_t count, int16_t *out, int channels) const;
    // The lowest and highest sample of a channel over [first, last).
    std::pair<int16_t, int16_t> range(int64_t first, int64_t last, int channel) const;

private:
    // The index of the piece holding frame `frame` (its start in `offset`).
    size_t find(int64_t frame, int64_t &offset) const;

    std::vector<Piece> m_pieces;
    std::vector<int64_t> m_starts; // the first frame of each piece in the list
    int64_t m_length = 0;
};

} // namespace audioedit
