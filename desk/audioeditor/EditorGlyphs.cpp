/*
 * Paints small icons, chosen by a string key, as vector shapes on a grid 16 units wide and high.
 * drawEditorGlyph() looks the key up in a table of painting functions, scales the painter so that
 * the grid covers the viewport, and runs the function between save and restore. The painting
 * functions share a few helpers that change the painter's pen and brush as they go, so the order
 * of calls within an icon matters. Later shapes cover earlier ones.
 */
#include "EditorGlyphs.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>

namespace desk {

namespace {

const QColor kInk(40, 60, 120);
const QColor kWave(70, 110, 200);
const QColor kRed(200, 30, 30);
const QColor kGreen(30, 140, 60);

// Also clears the brush, so a filled shape must set its brush after this call. The width is in
// grid units and grows with the icon: 1.2 becomes 2.4 pixels at 32 by 32.
void pen(QPainter &p, const QColor &colour, qreal width = 1.2)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// A few cycles of a wave between x0 and x1 around the line y, amplitude a.
void wave(QPainter &p, qreal x0, qreal x1, qreal y, qreal a, const QColor &colour = kWave)
{
    QPainterPath path;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        const qreal x = x0 + (x1 - x0) * i / steps;
        // The angle reaches 4 pi at the last step, which makes two full cycles of 12 steps each,
        // starting and ending on y. As y grows downwards, the minus sign sends the first crest up:
        // for x0 1, x1 15, y 8, a 4 it lies at step 3, at (2.75, 4).
        const qreal v = y - a * std::sin(i * 3.14159265 * 4 / steps);
        i == 0 ? path.moveTo(x, v) : path.lineTo(x, v);
    }
    // Must come before drawPath(): a brush left over from an earlier shape would fill the curve.
    pen(p, colour);
    p.drawPath(path);
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour)
{
    pen(p, colour, 1.4);
    p.drawLine(from, to);
    const QPointF d = to - from;
    const qreal length = std::hypot(d.x(), d.y());
    // Without a length there is no direction to divide out, so the head is left off.
    if (length <= 0)
        return;
    // u points along the shaft and n at right angles to it, both one unit long.
    const QPointF u = d / length, n(-u.y(), u.x());
    p.setBrush(colour);
    // The tip lies one unit past the end point and the base 3.5 behind it, 2.5 to either side. An
    // arrow from (8, 12.5) to (14.5, 12.5) has its tip at x 15.5 and its base at x 11, from y 10
    // to 15.
    p.drawPolygon(QPolygonF({to + u * 1.0, to - u * 3.5 + n * 2.5, to - u * 3.5 - n * 2.5}));
    p.setBrush(Qt::NoBrush);
}

void cross(QPainter &p, QRectF box)
{
    pen(p, kRed, 1.8);
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

// The white fill hides what lies beneath, which lets sheets overlap. The ink pen stays set
// afterwards, but the brush does not.
void sheet(QPainter &p, QRectF box)
{
    pen(p, kInk);
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setBrush(Qt::NoBrush);
}

using Glyph = std::function<void(QPainter &)>;

const QHash<QString, Glyph> &glyphs()
{
    // Built on the first call and kept from then on; the functions capture nothing, so they can be
    // run for any painter.
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("cut"),
         [](QPainter &p) {
             pen(p, kInk, 1.3);
             p.drawLine(QPointF(4, 1.5), QPointF(10.5, 11));
             p.drawLine(QPointF(12, 1.5), QPointF(5.5, 11));
             p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
             p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
         }},
        {QStringLiteral("copy"),
         [](QPainter &p) {
             sheet(p, QRectF(1.5, 1.5, 8, 10));
             // Drawn second, so that it covers the lower right corner of the first sheet.
             sheet(p, QRectF(6.5, 4.5, 8, 10));
             wave(p, 8, 13, 9.5, 1.8);
         }},
        {QStringLiteral("paste"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(QColor(200, 170, 110));
             p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1.5, 1.5);
             p.setBrush(QColor(120, 120, 120));
             p.drawRect(QRectF(5.5, 1, 5, 3));
             sheet(p, QRectF(4.5, 5.5, 7, 7.5));
             wave(p, 5.5, 10.5, 9.2, 1.6);
         }},
        {QStringLiteral("deletesection"),
         [](QPainter &p) {
             wave(p, 1, 15, 8, 4);
             cross(p, QRectF(4.5, 3.5, 7, 9));
         }},
        {QStringLiteral("erase"),
         [](QPainter &p) {
             // The two waves stop at x 5 and x 11; the flat line and the thin upright marks below
             // use the same two positions, so they have to move together.
             wave(p, 1, 5, 8, 4);
             wave(p, 11, 15, 8, 4);
             pen(p, kInk, 1.4);
             p.drawLine(QPointF(5, 8), QPointF(11, 8));
             pen(p, kInk, 0.8);
             p.drawLine(QPointF(5, 2), QPointF(5, 14));
             p.drawLine(QPointF(11, 2), QPointF(11, 14));
         }},
        {QStringLiteral("silence"),
         [](QPainter &p) {
             pen(p, kInk, 1.4);
             p.drawLine(QPointF(1, 10), QPointF(15, 10));
             pen(p, kGreen, 1.6);
             p.drawLine(QPointF(8, 2), QPointF(8, 7));
             p.drawLine(QPointF(5.5, 4.5), QPointF(10.5, 4.5));
         }},
        {QStringLiteral("deletesilence"),
         [](QPainter &p) {
             wave(p, 1, 5, 8, 4);
             wave(p, 11, 15, 8, 4);
             pen(p, kInk, 1.4);
             p.drawLine(QPointF(5, 8), QPointF(11, 8));
             cross(p, QRectF(6, 5, 4, 6));
         }},
        {QStringLiteral("stereo"),
         [](QPainter &p) {
             wave(p, 1, 15, 4.5, 2.5);
             wave(p, 1, 15, 11.5, 2.5, kGreen);
         }},
        {QStringLiteral("reverse"),
         [](QPainter &p) {
             wave(p, 1, 15, 5, 3);
             arrow(p, QPointF(14, 12.5), QPointF(2, 12.5), kInk);
         }},
        {QStringLiteral("timestretch"),
         [](QPainter &p) {
             wave(p, 4, 12, 5, 3);
             arrow(p, QPointF(8, 12.5), QPointF(1.5, 12.5), kInk);
             arrow(p, QPointF(8, 12.5), QPointF(14.5, 12.5), kInk);
         }},
        {QStringLiteral("pitchshift"),
         [](QPainter &p) {
             wave(p, 1, 10, 8, 3);
             arrow(p, QPointF(13, 8), QPointF(13, 1.5), kInk);
             arrow(p, QPointF(13, 8), QPointF(13, 14.5), kInk);
         }},
        {QStringLiteral("compresswave"),
         [](QPainter &p) {
             wave(p, 1, 15, 8, 2);
             arrow(p, QPointF(8, 0.5), QPointF(8, 4.5), kInk);
             arrow(p, QPointF(8, 15.5), QPointF(8, 11.5), kInk);
         }},
        {QStringLiteral("amplify"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(kWave);
             p.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(14.5, 13.5), QPointF(14.5, 2.5)}));
         }},
        {QStringLiteral("normalise"),
         [](QPainter &p) {
             // Set directly because pen() makes solid lines only. The wave below swings 5.5 around
             // y 8, from 2.5 to 13.5, just inside the dashed lines at 2 and 14.
             p.setPen(QPen(kRed, 0.9, Qt::DashLine));
             p.drawLine(QPointF(0.5, 2), QPointF(15.5, 2));
             p.drawLine(QPointF(0.5, 14), QPointF(15.5, 14));
             wave(p, 1, 15, 8, 5.5);
         }},
        {QStringLiteral("fadein"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(kWave);
             p.drawPolygon(QPolygonF({QPointF(1.5, 8), QPointF(14.5, 1.5), QPointF(14.5, 14.5)}));
         }},
        {QStringLiteral("fadeout"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(kWave);
             p.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(14.5, 8), QPointF(1.5, 14.5)}));
         }},
        {QStringLiteral("exportsection"),
         [](QPainter &p) {
             sheet(p, QRectF(1.5, 6.5, 10, 8));
             wave(p, 2.5, 10.5, 10.5, 2);
             arrow(p, QPointF(9, 6), QPointF(14.5, 1), kGreen);
         }},
        {QStringLiteral("exportsectionhditem"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(QColor(230, 230, 240));
             p.drawRoundedRect(QRectF(1.5, 3.5, 9, 9), 1.5, 1.5);
             wave(p, 2.5, 9.5, 8, 2);
             arrow(p, QPointF(8, 8), QPointF(15, 8), kGreen);
         }},
        {QStringLiteral("exporttopad"),
         [](QPainter &p) {
             pen(p, kInk);
             // Squares 3 wide at a pitch of 4 leave gaps of 1; the last one ends at 14.5.
             for (int row = 0; row < 2; ++row)
                 for (int column = 0; column < 2; ++column)
                     p.drawRect(QRectF(7.5 + column * 4, 7.5 + row * 4, 3, 3));
             arrow(p, QPointF(1.5, 1.5), QPointF(7, 7), kGreen);
         }},
        // The cart's file rewritten in another format.
        {QStringLiteral("compress"),
         [](QPainter &p) {
             sheet(p, QRectF(0.5, 1.5, 7, 9));
             // No pen() call is needed: the ink pen from sheet() still outlines this second page.
             p.setBrush(QColor(255, 230, 150));
             p.drawRect(QRectF(8.5, 5.5, 7, 9));
             p.setBrush(Qt::NoBrush);
             arrow(p, QPointF(4, 12.5), QPointF(8, 12.5), kGreen);
         }},
        {QStringLiteral("playarrow"),
         [](QPainter &p) {
             // The triangle gets no outline; arrow() sets a pen of its own again.
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(10, 8), QPointF(2, 14)}));
             arrow(p, QPointF(10, 12.5), QPointF(15, 12.5), kInk);
         }},
        {QStringLiteral("loop"),
         [](QPainter &p) {
             pen(p, kGreen, 1.6);
             // Qt counts arc angles in sixteenths of a degree, counterclockwise from three
             // o'clock. The arc starts at 60 degrees and runs 300, leaving the gap at the upper
             // right.
             p.drawArc(QRectF(2, 2, 12, 12), 60 * 16, 300 * 16);
             p.setBrush(kGreen);
             // Sits around the arc's starting point, about (11, 2.8): centre 8, radius 6, at 60
             // degrees.
             p.drawPolygon(QPolygonF({QPointF(11, 0.5), QPointF(14.5, 3.5), QPointF(10, 5)}));
         }},
        {QStringLiteral("edit"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(QColor(230, 180, 60));
             p.drawPolygon(QPolygonF({QPointF(3, 10.5), QPointF(11, 2.5), QPointF(13.5, 5), QPointF(5.5, 13)}));
             p.setBrush(kInk);
             // Shares the edge from (3, 10.5) to (5.5, 13) with the body above, so both must
             // change together.
             p.drawPolygon(QPolygonF({QPointF(3, 10.5), QPointF(5.5, 13), QPointF(1.5, 14.5)}));
         }},
        {QStringLiteral("cameraadd"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(QColor(90, 90, 100));
             p.drawRoundedRect(QRectF(1.5, 5.5, 11, 8), 1.5, 1.5);
             p.drawRect(QRectF(4, 3.5, 4, 2));
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(7, 9.5), 2.3, 2.3);
             pen(p, kGreen, 1.6);
             p.drawLine(QPointF(13, 1), QPointF(13, 6));
             p.drawLine(QPointF(10.5, 3.5), QPointF(15.5, 3.5));
         }},
        {QStringLiteral("audioendnotspecified"),
         [](QPainter &p) {
             wave(p, 1, 15, 8, 4);
             pen(p, kInk, 1.3);
             // Text takes its colour from the pen and its font from the painter, and is scaled
             // with the grid like the shapes.
             p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
         }},
        {QStringLiteral("audioenddead"),
         [](QPainter &p) {
             wave(p, 1, 11, 8, 5);
             pen(p, kRed, 1.6);
             p.drawLine(QPointF(12, 1.5), QPointF(12, 14.5));
         }},
        {QStringLiteral("audioendfade"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(kWave);
             // The taper ends at x 9.5 and a level line carries on to 14.5; in the slow fade
             // below, the taper itself runs the whole way.
             p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(9.5, 8), QPointF(1.5, 13.5)}));
             p.drawLine(QPointF(9.5, 8), QPointF(14.5, 8));
         }},
        {QStringLiteral("audioendslowfade"),
         [](QPainter &p) {
             pen(p, kInk);
             p.setBrush(kWave);
             p.drawPolygon(QPolygonF({QPointF(1.5, 2.5), QPointF(14.5, 8), QPointF(1.5, 13.5)}));
         }},
    };
    return table;
}

} // namespace

bool drawEditorGlyph(QPainter &painter, const QString &key)
{
    // An unknown key yields an empty function, and the return below then leaves the painter
    // untouched. Keys are case-sensitive.
    const Glyph glyph = glyphs().value(key);
    if (!glyph)
        return false;
    // Covers the scale, the render hint and whatever pen and brush the icon leaves behind.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = painter.viewport();
    // Each axis has its own factor, so a viewport that is not square stretches the icon: 32 by 24
    // gives 2 and 1.5. Only the viewport's size is used; the grid starts at the painter's current
    // origin.
    painter.scale(area.width() / 16.0, area.height() / 16.0);
    glyph(painter);
    painter.restore();
    return true;
}

} // namespace desk
