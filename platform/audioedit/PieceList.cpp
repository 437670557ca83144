#include "PieceList.h"

#include <algorithm>
#include <limits>

namespace audioedit {

PieceList::PieceList(std::vector<Piece> pieces)
{
    // Empty pieces are dropped and neighbours over one stretch joined, so
    // many small edits at one place keep the list short.
    for (Piece &piece : pieces) {
        if (piece.length <= 0)
            continue;
        if (!m_pieces.empty()) {
            Piece &last = m_pieces.back();
            if (last.source == piece.source && last.start + last.length == piece.start) {
                last.length += piece.length;
                m_length += piece.length;
                continue;
            }
        }
        m_starts.push_back(m_length);
        m_length += piece.length;
        m_pieces.push_back(std::move(piece));
    }
}

size_t PieceList::find(int64_t frame, int64_t &offset) const
{
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), frame);
    const size_t index = it == m_starts.begin() ? 0 : size_t(it - m_starts.begin()) - 1;
    offset = m_starts.empty() ? 0 : m_starts[index];
    return index;
}

PieceList PieceList::slice(int64_t first, int64_t last) const
{
    first = std::clamp<int64_t>(first, 0, m_length);
    last = std::clamp<int64_t>(last, first, m_length);
    std::vector<Piece> out;
    if (last == first)
        return {};
    int64_t offset = 0;
    for (size_t i = find(first, offset); i < m_pieces.size() && offset < last; offset += m_pieces[i].length, ++i) {
        const Piece &piece = m_pieces[i];
        const int64_t from = std::max(first, offset);
        const int64_t to = std::min(last, offset + piece.length);
        if (to > from)
            out.push_back({piece.source, piece.start + (from - offset), to - from});
    }
    return PieceList(std::move(out));
}

PieceList PieceList::replaced(int64_t first, int64_t last, const PieceList &insert) const
{
    first = std::clamp<int64_t>(first, 0, m_length);
    last = std::clamp<int64_t>(last, first, m_length);
    std::vector<Piece> out = slice(0, first).m_pieces;
    out.insert(out.end(), insert.m_pieces.begin(), insert.m_pieces.end());
    const PieceList tail = slice(last, m_length);
    out.insert(out.end(), tail.m_pieces.begin(), tail.m_pieces.end());
    return PieceList(std::move(out));
}

bool PieceList::holdsFormat(int rate, int channels) const
{
    return std::all_of(m_pieces.begin(), m_pieces.end(), [rate, channels](const Piece &piece) {
        return piece.source->rate() == rate && piece.source->channels() == channels;
    });
}

bool PieceList::read(int64_t first, int64_t count, int16_t *out, int channels) const
{
    if (count <= 0)
        return true;
    int64_t done = 0;
    if (first < m_length && first >= 0) {
        int64_t offset = 0;
        for (size_t i = find(first, offset); i < m_pieces.size() && done < count; offset += m_pieces[i].length, ++i) {
            const Piece &piece = m_pieces[i];
            const int64_t from = first + done - offset;
            const int64_t n = std::min(piece.length - from, count - done);
            if (n <= 0)
                continue;
            if (piece.source->channels() != channels)
                return false;
            if (!piece.source->read(piece.start + from, n, out + done * channels))
                return false;
            done += n;
        }
    }
    std::fill(out + done * channels, out + count * channels, int16_t(0));
    return true;
}

std::pair<int16_t, int16_t> PieceList::range(int64_t first, int64_t last, int channel) const
{
    first = std::clamp<int64_t>(first, 0, m_length);
    last = std::clamp<int64_t>(last, first, m_length);
    if (last <= first)
        return {0, 0};
    int16_t low = std::numeric_limits<int16_t>::max();
    int16_t high = std::numeric_limits<int16_t>::min();
    int64_t offset = 0;
    for (size_t i = find(first, offset); i < m_pieces.size() && offset < last; offset += m_pieces[i].length, ++i) {
        const Piece &piece = m_pieces[i];
        const int64_t from = std::max(first, offset) - offset;
        const int64_t to = std::min(last, offset + piece.length) - offset;
        const auto [l, h] = piece.source->range(piece.start + from, piece.start + to, channel);
        low = std::min(low, l);
        high = std::max(high, h);
    }
    return {low, high};
}

} // namespace audioedit
