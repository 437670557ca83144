#pragma once
// A disc's table of contents and its CDDB disc identifier: the sum of the
// digits of every track's start in whole seconds, modulo 255, in the top
// byte; the disc's playing seconds (lead-out less the first track's start)
// in the next two; the number of tracks in the last.
#include <QList>
#include <QString>
#include <cstdint>

namespace cd {

// Positions in CD frames (75 a second) from the start of the disc,
// including the two-second lead-in (150 frames), as CDDB counts them.
struct TableOfContents {
    QList<int32_t> trackStarts;
    int32_t leadOut = 0;

    int32_t TrackCount() const { return int32_t(trackStarts.size()); }
    // The disc's length in whole seconds from the start of the disc.
    int32_t DiscSeconds() const { return leadOut / 75; }
};

inline constexpr int32_t kFramesPerSecond = 75;
inline constexpr int32_t kLeadInFrames = 150;

// The eight lower-case hexadecimal digits; "" for a disc without tracks.
QString CddbDiscId(const TableOfContents &toc);

} // namespace cd
