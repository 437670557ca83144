#include "vb/VbLike.h"

#include <QList>
#include <optional>
#include <utility>

namespace ql {

namespace {

// One piece of a parsed pattern: a run of any characters, or one character
// out of a set (every character, the digits, a literal or a bracket list).
struct Piece {
    enum Kind { AnyRun, AnyOne, Digit, Set } kind = AnyOne;
    QList<std::pair<char16_t, char16_t>> ranges; // for Set
    bool negated = false;

    bool fits(QChar c) const
    {
        switch (kind) {
        case AnyRun:
        case AnyOne:
            return true;
        case Digit:
            return c >= u'0' && c <= u'9';
        case Set:
            break;
        }
        bool inside = false;
        for (const auto &[low, high] : ranges)
            inside = inside || (c.unicode() >= low && c.unicode() <= high);
        return inside != negated;
    }
};

Piece literal(QChar c)
{
    Piece piece;
    piece.kind = Piece::Set;
    piece.ranges.append({c.unicode(), c.unicode()});
    return piece;
}

// Nothing when the pattern is malformed.
std::optional<QList<Piece>> parse(const QString &pattern)
{
    QList<Piece> pieces;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*') {
            if (pieces.isEmpty() || pieces.back().kind != Piece::AnyRun)
                pieces.append(Piece{Piece::AnyRun, {}, false});
        } else if (c == u'?') {
            pieces.append(Piece{Piece::AnyOne, {}, false});
        } else if (c == u'#') {
            pieces.append(Piece{Piece::Digit, {}, false});
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0)
                return std::nullopt;
            QString list = pattern.mid(i + 1, close - i - 1);
            i = close;
            if (list.isEmpty())
                continue; // a zero-length piece
            Piece piece;
            piece.kind = Piece::Set;
            if (list.front() == u'!') {
                piece.negated = true;
                list.remove(0, 1);
            }
            for (qsizetype j = 0; j < list.size(); ++j) {
                const bool range = j + 2 < list.size() && list[j + 1] == u'-';
                if (!range) {
                    piece.ranges.append({list[j].unicode(), list[j].unicode()});
                    continue;
                }
                if (list[j] > list[j + 2])
                    return std::nullopt;
                piece.ranges.append({list[j].unicode(), list[j + 2].unicode()});
                j += 2;
            }
            pieces.append(piece);
        } else {
            pieces.append(literal(c));
        }
    }
    return pieces;
}

} // namespace

bool vbLike(const QString &text, const QString &pattern)
{
    const auto parsed = parse(pattern);
    if (!parsed)
        return false;
    const QList<Piece> &pieces = *parsed;
    // Every piece but a run takes exactly one character, so the usual
    // backtrack to the last run is enough.
    qsizetype t = 0, p = 0, runPiece = -1, runText = 0;
    while (t < text.size()) {
        if (p < pieces.size() && pieces[p].kind == Piece::AnyRun) {
            runPiece = p++;
            runText = t;
        } else if (p < pieces.size() && pieces[p].fits(text[t])) {
            ++p;
            ++t;
        } else if (runPiece >= 0) {
            p = runPiece + 1;
            t = ++runText;
        } else {
            return false;
        }
    }
    while (p < pieces.size() && pieces[p].kind == Piece::AnyRun)
        ++p;
    return p == pieces.size();
}

} // namespace ql
