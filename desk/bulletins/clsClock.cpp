#include "clsClock.h"

#include "vb/OleColour.h"
#include "vb/VbMath.h"

#include <QImage>
#include <QPainter>

namespace desk {

void clsClock::AddSegment(double dblPercentage, int32_t lngColour)
{
    m_segments.append({int32_t(ql::vbRound(dblPercentage)), lngColour});
}

void clsClock::DrawClock(QImage &picBox, int16_t HighlightSegment) const
{
    double total = 0.0;
    for (const Segment &segment : m_segments)
        total += segment.value;
    // Nothing to share out: the cleared picture stays empty.
    if (total <= 0.0)
        return;
    QPainter painter(&picBox);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    double running = 100.0;
    for (int i = int(m_segments.size()); i >= 1; --i) {
        const Segment &segment = m_segments.at(i - 1);
        const int16_t percentage = int16_t(ql::vbRound(running));
        DrawSegment(painter, percentage, ql::oleColourToQColor(segment.colour), i == HighlightSegment);
        running -= segment.value / total * 100.0;
    }
}

void clsClock::DrawSegment(QPainter &picture, int16_t percentage, const QColor &colour, bool highlighted) const
{
    // A wedge that ends at 12 o'clock would start there too: nothing to show.
    if (percentage <= 0)
        return;
    picture.setBrush(highlighted ? HighlightColour() : colour);
    const QRectF square(0, 0, kDiscSize, kDiscSize);
    if (percentage >= 100) {
        picture.drawEllipse(square);
        return;
    }
    // Qt counts angles from 3 o'clock, anticlockwise, in sixteenths of a
    // degree: start at 12 o'clock and turn clockwise.
    const int span = -qRound(percentage / 100.0 * 360.0 * 16.0);
    picture.drawPie(square, 90 * 16, span);
}

} // namespace desk
