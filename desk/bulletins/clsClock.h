#pragma once
// The bulletin editor's running-order clock: a disc of wedges, one per
// segment, clockwise from 12 o'clock, each as large as its segment's share of
// the total. It draws into an image (the editor's picture box paints the
// image), always in the top-left 212 x 212 pixels.
//
// Every wedge starts at 12 o'clock and they are painted from the last (the
// whole disc) to the first, so each earlier segment covers the start of the
// later ones and what stays visible is segment 1 from 12 o'clock to its
// share, segment 2 from there on, and so on, each boundary rounded to a whole
// percent (halves to even).
//
// A wedge whose rounded end is 0 percent draws nothing (a placeholder of
// length 0 at the top of a fixed bulletin never paints over the clock), and
// a total of 0 draws nothing at all.

#include <QColor>
#include <QList>
#include <cstdint>

class QImage;
class QPainter;

namespace desk {

class clsClock {
public:
    // The disc's bounding square, in pixels of the picture.
    static constexpr int kDiscSize = 212;
    // The selected item's colour: orange, apart from the six item colours.
    static QColor HighlightColour() { return QColor(255, 128, 0); }

    clsClock() = default;
    ~clsClock() { Clear(); }

    // Appends a segment of any non-negative size (rounded to a whole
    // number, halves to even) in a Windows colour value (0x00BBGGRR).
    void AddSegment(double dblPercentage, int32_t lngColour);
    // Draws every segment into the picture; the segment numbered
    // HighlightSegment (from 1) in the highlight colour, none when no
    // segment has that number.
    void DrawClock(QImage &picBox, int16_t HighlightSegment) const;
    void Clear() { m_segments.clear(); }
    int Count() const { return int(m_segments.size()); }

private:
    void DrawSegment(QPainter &picture, int16_t percentage, const QColor &colour, bool highlighted) const;

    struct Segment {
        int32_t value = 0;
        int32_t colour = 0;
    };
    QList<Segment> m_segments;
};

} // namespace desk
