/*
 * Paints the small category pictures in code, one function for each drawing, and returns them with
 * their keys. DrawStockIcons() gives every function a painter on an empty picture of its own, so
 * pens, brushes and render hints set in one drawing do not reach the next. Within a drawing the
 * order of the calls matters, as later shapes cover earlier ones and helpers leave their pen and
 * brush set.
 */
#include "StockIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace newscore {

namespace {

// Sizes the canvas and the box for letters. The other drawings use fixed coordinates for 16 pixels
// and do not scale with it.
constexpr int kSize = 16;

const QColor kInk(64, 64, 64);
const QColor kPaper(255, 255, 255);
const QColor kBoard(153, 102, 51);

void page(QPainter &p)
{
    p.setPen(kInk);
    p.setBrush(kPaper);
    // The corner cut from (10, 1) to (13, 4) is the fold; the polyline below draws its flap.
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    p.drawPolyline(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
    p.setPen(QColor(128, 128, 160));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
}

void waveform(QPainter &p)
{
    p.setPen(QColor(0, 64, 160));
    // Half the height of each bar about the middle row 8: a 7 runs from y 1 to 15. The loop's 12
    // must match the number of entries.
    const int heights[] = {1, 3, 6, 4, 7, 5, 2, 6, 3, 5, 2, 1};
    for (int i = 0; i < 12; ++i)
        p.drawLine(2 + i, 8 - heights[i], 2 + i, 8 + heights[i]);
}

void cd(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 96, 112), 1));
    p.setBrush(QColor(200, 205, 220));
    // The discs go from large to small, each covering the middle of the one before.
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(QColor(235, 240, 255));
    p.drawEllipse(QPointF(8, 8), 3, 3);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 1.2, 1.2);
}

// Leaves antialiasing on and the pen off for the caller, which has to set a pen before drawing
// lines or text.
void roundedBox(QPainter &p, const QColor &colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
}

void twitter(QPainter &p)
{
    roundedBox(p, QColor(29, 161, 242));
    QPainterPath bird;
    bird.moveTo(3, 11);
    bird.cubicTo(7, 13, 12, 10, 12, 5);
    bird.lineTo(13.5, 3.5);
    bird.lineTo(11, 4);
    bird.cubicTo(9, 3, 7, 5, 8, 7);
    bird.cubicTo(6, 7, 4.5, 6, 3.5, 4.5);
    bird.cubicTo(3, 6, 4, 8, 5, 8.5);
    // Ends at the starting point (3, 11), which closes the outline. It is filled without a border,
    // since roundedBox() turned the pen off.
    bird.cubicTo(5, 10, 4, 10.5, 3, 11);
    p.setBrush(Qt::white);
    p.drawPath(bird);
}

void rss(QPainter &p)
{
    roundedBox(p, QColor(255, 128, 0));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(4.5, 11.5), 1.5, 1.5);
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, so 90 * 16 is a quarter circle, here from (10,
    // 10) up to (4, 4). The rectangle is that of the full circle and may therefore start outside
    // the picture.
    p.drawArc(QRectF(-2, 4, 12, 12), 0, 90 * 16);
    p.drawArc(QRectF(-7, -1, 21, 21), 0, 90 * 16);
}

void clipboard(QPainter &p)
{
    p.setPen(kInk);
    p.setBrush(kBoard);
    // The outline adds a pixel to each side length: 11 by 13 covers 12 by 14 pixels, down to the
    // last row, 15.
    p.drawRect(2, 2, 11, 13);
    p.setBrush(kPaper);
    p.drawRect(4, 4, 7, 9);
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(5, 1, 5, 2);
}

void clipboardClock(QPainter &p)
{
    clipboard(p);
    // Switched on only after the clipboard is drawn, so its straight edges stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(255, 255, 224));
    p.drawEllipse(QPointF(11, 11), 4, 4);
    // The hands point up and right, to three o'clock.
    p.drawLine(QPointF(11, 11), QPointF(11, 8.5));
    p.drawLine(QPointF(11, 11), QPointF(13, 11));
}

void lettered(QPainter &p, const QColor &colour, const QString &letters, int pixelSize)
{
    roundedBox(p, colour);
    QFont font;
    // Pixels, not points, so the letters keep their size whatever the screen resolution.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    // Needed because roundedBox() left no pen, and text is drawn with the pen.
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, letters);
}

void download(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 150, 0));
    p.drawPolygon(QPolygon({{6, 1}, {10, 1}, {10, 7}, {13, 7}, {8, 12}, {3, 7}, {6, 7}}));
    p.setBrush(kInk);
    // Without a pen the bar covers exactly 12 by 2 pixels.
    p.drawRect(2, 13, 12, 2);
}

void filing(QPainter &p)
{
    p.setPen(kInk);
    p.setBrush(QColor(176, 176, 176));
    p.drawRect(3, 1, 10, 14);
    // Splits the body, y 1 to 15, into two equal halves; each handle below sits 3 pixels under the
    // top of its half.
    p.drawLine(3, 8, 13, 8);
    p.setBrush(QColor(96, 96, 96));
    p.drawRect(6, 4, 4, 1);
    p.drawRect(6, 11, 4, 1);
}

} // namespace

QList<StockIcon> DrawStockIcons()
{
    // The order is the order of the result, and IconStore adds the pictures in it: "Page" becomes
    // position 1. Inserting an entry shifts the positions after it.
    const QList<std::pair<QString, std::function<void(QPainter &)>>> pictures = {
        {QStringLiteral("Page"), page},
        {QStringLiteral("Waveform"), waveform},
        {QStringLiteral("CD"), cd},
        {QStringLiteral("Twitter"), twitter},
        {QStringLiteral("RSS"), rss},
        {QStringLiteral("Clipboard"), clipboard},
        {QStringLiteral("ClipboardClock"), clipboardClock},
        {QStringLiteral("PA"), [](QPainter &p) { lettered(p, QColor(0, 51, 102), QStringLiteral("PA"), 8); }},
        {QStringLiteral("IRN"), [](QPainter &p) { lettered(p, QColor(192, 0, 0), QStringLiteral("IRN"), 6); }},
        {QStringLiteral("Download"), download},
        {QStringLiteral("Filing"), filing},
    };
    QList<StockIcon> icons;
    for (const auto &[key, draw] : pictures) {
        QImage picture(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels until it is filled.
        picture.fill(Qt::transparent);
        {
            // The block ends the painter before the picture is copied into the list.
            QPainter p(&picture);
            draw(p);
        }
        icons.append({key, picture});
    }
    return icons;
}

} // namespace newscore
