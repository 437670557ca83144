#pragma once
// The picture of the editor's running-order clock: the disc of clsClock
// centred in its box, with a small key of its colours beneath it, so the
// journalist can tell which wedge is which item. The wedges take their
// colours by position in the running order (six colours, then again from the
// first) and the selected item's wedge the highlight colour; the key says
// so, one entry a colour in use ("Item 1", "Items 2, 8") and "Selected".
//
// The key's entries flow in rows, each row centred, and the disc with the
// key below it is centred in the box; what does not fit is cut off at the
// box's bottom, the disc first kept whole.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QFont;

namespace desk {

// The colour of the item at that position of the running order (from 1).
QColor RunningOrderItemColour(int position);

struct ClockKeyEntry {
    QColor colour;
    QString label;
};
// The key for the positions of the items that have a wedge, in running
// order: one entry a colour, in the order of the colours' first items, and
// last the highlight.
QList<ClockKeyEntry> ClockKey(const QList<int> &wedgePositions);

struct ClockPictureLayout {
    QRect disc;
    QList<QRect> swatches; // one per key entry
    QList<QRect> labels;   // beside its swatch
};
// Places the disc (discSize square) and key entries of those label widths,
// one line of lineHeight pixels high, in a box of that size (pixels).
ClockPictureLayout LayOutClockPicture(QSize box, int discSize, const QList<int> &labelWidths, int lineHeight);

// The box's picture: its background, the disc picture (discSize square,
// drawn on the same background) and the key in the font.
QImage DrawClockPicture(QSize box, const QColor &background, const QImage &disc,
                        const QList<ClockKeyEntry> &key, const QFont &font, QRect *discAt = nullptr);

} // namespace desk
