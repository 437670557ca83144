/*
 * Reads Windows metafiles, both the WMF and the EMF form, and replays their drawing records
 * through a QPainter into a QPicture or an image. play() recognises the form, works out the frame
 * (pixel size, logical window, first record) and walks the records, turning those it supports into
 * calls on Player, which keeps the pens, brushes, position and window. PlayMetafile() and
 * MetafileImage() call play() first without a painter to learn the size, then with one to draw.
 * Reader clears an `ok` flag on a read past the end, and the record loops then refuse the file as
 * damaged.
 */
#include "Metafile.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QGuiApplication>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>
#include <QtEndian>

#include <cmath>
#include <variant>

namespace ql {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7u;
constexpr quint32 kEmfSignature = 0x464D4520u; // " EMF"
// Larger pictures are refused rather than drawn: a damaged size field must
// not ask for gigabytes.
constexpr int kMaxSide = 4096;
// Bounds the record loops; a file that has not reached its end record by then is refused as
// damaged.
constexpr int kMaxRecords = 1000000;

// A bounds-checked little-endian reader over one stretch of the bytes.
class Reader {
public:
    // The caller must have checked that start and length lie within `bytes`, and must keep the
    // array alive: the reader holds just a pointer into it.
    Reader(const QByteArray &bytes, qsizetype start, qsizetype length)
        : m_data(bytes.constData() + start), m_size(length)
    {
    }
    qsizetype size() const { return m_size; }
    // Written as a subtraction so that a huge offset cannot overflow. With 10 bytes, 2 bytes at 8
    // fit (8 <= 8), 2 bytes at 9 do not.
    bool has(qsizetype at, qsizetype count) const { return at >= 0 && count >= 0 && at <= m_size - count; }
    // A failed read gives 0 and clears `ok`; a good one does not set it again, so one test after a
    // run of reads covers them all.
    quint16 u16(qsizetype at, bool *ok) const { return has(at, 2) ? qFromLittleEndian<quint16>(m_data + at) : fail(ok); }
    qint16 s16(qsizetype at, bool *ok) const { return qint16(u16(at, ok)); }
    quint32 u32(qsizetype at, bool *ok) const { return has(at, 4) ? qFromLittleEndian<quint32>(m_data + at) : fail(ok); }
    qint32 s32(qsizetype at, bool *ok) const { return qint32(u32(at, ok)); }
    // A negative count is refused too, so a caller may pass size() less a fixed offset without
    // checking it first.
    QByteArray bytes(qsizetype at, qsizetype count, bool *ok) const
    {
        if (!has(at, count)) {
            *ok = false;
            return {};
        }
        return QByteArray(m_data + at, count);
    }

private:
    static quint32 fail(bool *ok)
    {
        *ok = false;
        return 0;
    }
    const char *m_data;
    qsizetype m_size;
};

QColor colourRef(quint32 value)
{
    // The bytes run red, green, blue from the lowest up: 0x0000FF is red here, where a QRgb would
    // make it blue.
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

// A device-independent bitmap (its info header and bits) as a picture,
// through the BMP reader, which checks it.
QImage dibImage(const QByteArray &dib)
{
    if (dib.size() < 40)
        return {};
    bool ok = true;
    const Reader r(dib, 0, dib.size());
    const quint32 headerSize = r.u32(0, &ok);
    const quint16 bits = r.u16(14, &ok);
    quint32 colours = r.u32(32, &ok);
    const qint32 width = r.s32(4, &ok);
    const qint32 height = r.s32(8, &ok);
    // A negative height marks rows stored from the top down, so it is allowed; zero is not.
    if (!ok || headerSize < 40 || headerSize > quint32(dib.size()) || width <= 0 || height == 0 ||
        width > kMaxSide || std::abs(height) > kMaxSide)
        return {};
    // Zero stands for the full table of the depth: 8 bits give 256 colours, 4 bits give 16.
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    if (colours > 256)
        return {};
    // Where the pixels start in a BMP file: the 14-byte file header, the info header, then 4 bytes
    // a colour. A 40-byte header with 256 colours gives 14 + 40 + 1024 = 1078.
    const quint32 offset = 14 + headerSize + (bits <= 8 ? colours * 4 : 0);
    // The BMP reader wants the file header that a bare bitmap lacks: "BM", the total size, a
    // reserved zero and the pixel offset.
    QByteArray file("BM", 2);
    file.resize(14);
    qToLittleEndian<quint32>(quint32(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(0, file.data() + 6);
    qToLittleEndian<quint32>(offset, file.data() + 10);
    file += dib;
    return QImage::fromData(file, "BMP");
}

using Object = std::variant<std::monostate, QPen, QBrush>;

// What the two players share: the drawing state, the objects and the
// window that maps the file's logical units onto the picture.
class Player {
public:
    // The painter may be null: the records are then followed and checked, but nothing is drawn.
    // The transform the painter has now is kept as the base, so a scale set by the caller applies
    // after the file's window.
    explicit Player(QPainter *painter, QSizeF device)
        : m_painter(painter), m_device(device), m_base(painter ? painter->transform() : QTransform())
    {
        // Width 0 is a cosmetic pen, one pixel wide whatever the window's scale.
        m_pen = QPen(Qt::black, 0);
        m_brush = QBrush(Qt::white);
    }

    void setWindowOrigin(double x, double y)
    {
        m_origin = {x, y};
        applyWindow();
    }
    void setWindowExtent(double cx, double cy)
    {
        // A zero extent would leave nothing to divide by, so the previous one stays.
        if (cx != 0 && cy != 0)
            m_extent = {cx, cy};
        applyWindow();
    }
    void applyWindow()
    {
        if (!m_painter)
            return;
        QTransform t;
        // Qt applies the later call to a point first: the origin is subtracted, then the result is
        // scaled. With origin (10, 20), extent 200 x 100 and a device of 400 x 200, the point
        // (110, 70) becomes (100, 50) and then (200, 100). A negative extent flips its axis.
        if (m_extent.width() != 0 && m_extent.height() != 0)
            t.scale(m_device.width() / m_extent.width(), m_device.height() / m_extent.height());
        t.translate(-m_origin.x(), -m_origin.y());
        m_painter->setTransform(t * m_base);
    }

    // The lowest free place in the object table; -1 when it is full.
    int store(const Object &object, int at = -1)
    {
        // WMF records refer to objects by the place they took, and the format gives a new object
        // the lowest free one. With 0, 1 and 2 taken and 1 removed, the next object gets 1. EMF
        // records pass the place themselves.
        if (at < 0) {
            for (at = 0; m_objects.contains(at); ++at) {
            }
        }
        if (at > 65535)
            return -1;
        m_objects.insert(at, object);
        return at;
    }
    void select(const Object &object)
    {
        // The object is copied, so deleting it later leaves the current pen or brush as it is. The
        // empty alternative, stored for fonts and the like, changes neither.
        if (const auto *pen = std::get_if<QPen>(&object))
            m_pen = *pen;
        else if (const auto *brush = std::get_if<QBrush>(&object))
            m_brush = *brush;
    }
    void selectIndex(int index)
    {
        const auto found = m_objects.constFind(index);
        if (found != m_objects.constEnd())
            select(*found);
    }
    void remove(int index) { m_objects.remove(index); }

    static QPen pen(quint32 style, double width, QColor colour)
    {
        if ((style & 0x0f) == 5) // null pen
            return QPen(Qt::NoPen);
        // Widths up to 1 become the cosmetic width 0, so thin lines neither vanish nor thicken
        // under the window's scale; wider ones scale with it.
        QPen pen(colour, width <= 1 ? 0 : width);
        static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                               Qt::DashDotDotLine};
        // Styles 0 to 4 index the table; the rest, apart from 5 above, stay solid.
        if ((style & 0x0f) < 5)
            pen.setStyle(styles[style & 0x0f]);
        return pen;
    }
    static QBrush brush(quint32 style, QColor colour)
    {
        if (style == 1) // hollow
            return QBrush(Qt::NoBrush);
        // Other styles, hatches among them, are filled with the plain colour.
        return QBrush(colour);
    }

    void moveTo(QPointF p) { m_at = p; }
    void lineTo(QPointF p)
    {
        if (m_painter) {
            m_painter->setPen(m_pen);
            m_painter->drawLine(m_at, p);
        }
        // The end of this line is the start of the next, so the position moves with or without a
        // painter.
        m_at = p;
    }
    void polygon(const QPolygonF &points, bool closed)
    {
        if (!m_painter)
            return;
        m_painter->setPen(m_pen);
        m_painter->setBrush(closed ? m_brush : QBrush(Qt::NoBrush));
        if (closed)
            m_painter->drawPolygon(points, m_fillRule);
        else
            m_painter->drawPolyline(points);
    }
    void rectangle(QRectF box, bool ellipse)
    {
        if (!m_painter)
            return;
        m_painter->setPen(m_pen);
        m_painter->setBrush(m_brush);
        // normalized() because a file may give the corners in either order.
        if (ellipse)
            m_painter->drawEllipse(box.normalized());
        else
            m_painter->drawRect(box.normalized());
    }
    void text(QPointF at, const QString &words)
    {
        // Text needs the fonts of a program with windows; a tool without
        // them draws the rest.
        if (!m_painter || words.isEmpty() || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        m_painter->setPen(m_textColour);
        QFont font = m_painter->font();
        // The text's height in logical units, as a font of the window's scale.
        font.setPixelSize(std::max(1, int(std::lround(m_textHeight))));
        m_painter->setFont(font);
        const QFontMetricsF metrics(font);
        // The point is taken as the top of the text, while drawText() wants the baseline, hence
        // the ascent added.
        m_painter->drawText(at + QPointF(0, metrics.ascent()), words);
    }
    // False when the bitmap does not hold together.
    bool bitmap(QRectF target, const QByteArray &dib)
    {
        // Decoded even without a painter, so that a checking run finds a damaged bitmap.
        const QImage image = dibImage(dib);
        if (image.isNull())
            return false;
        if (m_painter)
            m_painter->drawImage(target.normalized(), image);
        return true;
    }
    void setTextColour(QColor colour) { m_textColour = colour; }
    // A negative height counts like a positive one; zero keeps the current height.
    void setTextHeight(double height) { m_textHeight = std::abs(height) > 0 ? std::abs(height) : m_textHeight; }
    void setFillRule(bool winding) { m_fillRule = winding ? Qt::WindingFill : Qt::OddEvenFill; }
    // A twentieth of the window's height: an extent of 1000 units gives text 50 units high.
    double defaultTextHeight() const { return m_extent.height() != 0 ? std::abs(m_extent.height()) / 20 : 12; }

private:
    QPainter *m_painter;
    QSizeF m_device;
    QTransform m_base; // the painter's own, under the file's window
    QPointF m_origin;
    QSizeF m_extent;
    QMap<int, Object> m_objects;
    QPen m_pen;
    QBrush m_brush;
    QColor m_textColour = Qt::black;
    double m_textHeight = 12;
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
    QPointF m_at;
};

struct Frame {
    QSize device;    // pixels
    QRectF window;   // logical units, as the header gives them
    // Byte offset of the first record after the header or headers.
    qsizetype start = 0;
};

// --- WMF ---

bool wmfFrame(const QByteArray &bytes, Frame *frame, QString *error)
{
    bool ok = true;
    const Reader all(bytes, 0, bytes.size());
    qsizetype at = 0;
    frame->window = {};
    int unitsPerInch = 1440;
    // The placeable header is an optional 22 bytes before the standard one: the key, the box at
    // bytes 6 to 13, the units per inch at 14. Zero units are refused because the size is divided
    // by them.
    if (all.u32(0, &ok) == kPlaceableKey) {
        const qint16 left = all.s16(6, &ok), top = all.s16(8, &ok), right = all.s16(10, &ok),
                     bottom = all.s16(12, &ok);
        unitsPerInch = all.u16(14, &ok);
        if (!ok || unitsPerInch == 0) {
            *error = QStringLiteral("The metafile's placeable header is damaged.");
            return false;
        }
        frame->window = QRectF(left, top, double(right) - left, double(bottom) - top);
        at = 22;
    }
    const quint16 type = all.u16(at, &ok);
    const quint16 headerWords = all.u16(at + 2, &ok);
    if (!ok || (type != 1 && type != 2) || headerWords != 9) {
        *error = QStringLiteral("The metafile's header is damaged.");
        return false;
    }
    // The standard header is 9 words, 18 bytes, and the first record follows it.
    frame->start = at + 18;
    // An empty device tells play() to run the records once to find the size.
    if (frame->window.isEmpty()) {
        frame->device = {};
        return true;
    }
    // The placeable header's box at the screen's 96 pixels an inch.
    const double w = std::abs(frame->window.width()) * 96.0 / unitsPerInch;
    const double h = std::abs(frame->window.height()) * 96.0 / unitsPerInch;
    // A side of 2880 units at 1440 an inch is 2 inches, so 192 pixels; a tiny box still gets one
    // pixel.
    frame->device = QSize(std::max(1, int(std::lround(w))), std::max(1, int(std::lround(h))));
    return true;
}

// Plays the records; without a painter it only checks them and finds the
// window the records set (for a file without the placeable header).
bool playWmf(const QByteArray &bytes, const Frame &frame, QPainter *painter, QRectF *window, QString *error)
{
    Player player(painter, frame.device);
    if (!frame.window.isEmpty()) {
        player.setWindowOrigin(frame.window.left(), frame.window.top());
        player.setWindowExtent(frame.window.width(), frame.window.height());
    }
    player.setTextHeight(player.defaultTextHeight());
    // Followed beside the player's own copy, so that the values in force at the end record can be
    // handed back through `window`.
    QPointF origin = frame.window.topLeft();
    QSizeF extent = frame.window.size();
    qsizetype at = frame.start;
    // `at` is captured by reference, so the message names the record being read when the damage is
    // found.
    const auto damaged = [&] {
        *error = QStringLiteral("The metafile is damaged: a record at byte %1 does not hold together.").arg(at);
        return false;
    };
    for (int count = 0; count < kMaxRecords; ++count) {
        bool ok = true;
        const Reader head(bytes, 0, bytes.size());
        const quint32 words = head.u32(at, &ok);
        const quint16 function = head.u16(at + 4, &ok);
        // A WMF record's size counts 16-bit words and includes its 3-word header; a smaller number
        // cannot be right, and zero would keep the loop in place. Halving what remains avoids
        // doubling a number not yet checked.
        if (!ok || words < 3 || qsizetype(words) > (bytes.size() - at) / 2)
            return damaged();
        if (function == 0) { // end of the file
            if (window)
                *window = QRectF(origin, extent);
            return true;
        }
        // The parameters begin after the 6-byte header. The reader ends with the record, so a
        // short record cannot read into the next one.
        const Reader r(bytes, at + 6, qsizetype(words) * 2 - 6);
        // Points in a list are stored x first, unlike the single coordinates of the other records,
        // which come y first.
        const auto point = [&](qsizetype i) { return QPointF(r.s16(i, &ok), r.s16(i + 2, &ok)); };
        switch (function) {
        case 0x020B: // SETWINDOWORG: y, x
            origin = QPointF(r.s16(2, &ok), r.s16(0, &ok));
            player.setWindowOrigin(origin.x(), origin.y());
            break;
        case 0x020C: // SETWINDOWEXT: y, x
            extent = QSizeF(r.s16(2, &ok), r.s16(0, &ok));
            player.setWindowExtent(extent.width(), extent.height());
            // The default text height depends on the extent, so it is taken again.
            player.setTextHeight(player.defaultTextHeight());
            break;
        case 0x02FA: // CREATEPENINDIRECT
            if (player.store(Player::pen(r.u16(0, &ok), r.s16(2, &ok), colourRef(r.u32(6, &ok)))) < 0)
                return damaged();
            break;
        case 0x02FC: // CREATEBRUSHINDIRECT
            if (player.store(Player::brush(r.u16(0, &ok), colourRef(r.u32(2, &ok)))) < 0)
                return damaged();
            break;
        case 0x00F7: // CREATEPALETTE
        case 0x01F9: // CREATEPATTERNBRUSH
        case 0x0142: // DIBCREATEPATTERNBRUSH
        case 0x02FB: // CREATEFONTINDIRECT
        case 0x06FF: // CREATEREGION
            // None of these objects is drawn with, but each must still take a place in the table,
            // or the indices of the objects created after it would be off by one. Of a font just
            // the height is used, from this record on.
            if (function == 0x02FB) {
                const double height = r.s16(0, &ok);
                if (height != 0)
                    player.setTextHeight(height);
            }
            if (player.store(std::monostate{}) < 0)
                return damaged();
            break;
        case 0x012D: // SELECTOBJECT
            player.selectIndex(r.u16(0, &ok));
            break;
        case 0x01F0: // DELETEOBJECT
            player.remove(r.u16(0, &ok));
            break;
        case 0x0209: // SETTEXTCOLOR
            player.setTextColour(colourRef(r.u32(0, &ok)));
            break;
        case 0x0106: // SETPOLYFILLMODE: 1 alternate, 2 winding
            player.setFillRule(r.u16(0, &ok) == 2);
            break;
        case 0x0214: // MOVETO: y, x
            player.moveTo(QPointF(r.s16(2, &ok), r.s16(0, &ok)));
            break;
        case 0x0213: // LINETO: y, x
            player.lineTo(QPointF(r.s16(2, &ok), r.s16(0, &ok)));
            break;
        case 0x0324: // POLYGON
        case 0x0325: { // POLYLINE
            const int n = r.u16(0, &ok);
            // Checked before the loop, so a false count cannot build a long list of zero points. A
            // point takes 4 bytes.
            if (!ok || !r.has(2, qsizetype(n) * 4))
                return damaged();
            QPolygonF points;
            for (int i = 0; i < n; ++i)
                points << point(2 + i * 4);
            player.polygon(points, function == 0x0324);
            break;
        }
        case 0x041B: // RECTANGLE: bottom, right, top, left
        case 0x0418: { // ELLIPSE
            const QRectF box(QPointF(r.s16(6, &ok), r.s16(4, &ok)), QPointF(r.s16(2, &ok), r.s16(0, &ok)));
            if (ok)
                player.rectangle(box, function == 0x0418);
            break;
        }
        case 0x0521: { // TEXTOUT: count, string (to a whole word), y, x
            const int n = r.u16(0, &ok);
            // The string is padded to an even length, and y and x follow it: 5 characters take 6
            // bytes, which puts y at 8 and x at 10.
            const qsizetype padded = (n + 1) / 2 * 2;
            const QByteArray words8 = r.bytes(2, n, &ok);
            const QPointF p(r.s16(2 + padded + 2, &ok), r.s16(2 + padded, &ok));
            if (ok)
                player.text(p, QString::fromLatin1(words8));
            break;
        }
        case 0x0A32: { // EXTTEXTOUT: y, x, count, options, [rect], string
            const QPointF p(r.s16(2, &ok), r.s16(0, &ok));
            const int n = r.u16(4, &ok);
            const quint16 options = r.u16(6, &ok);
            // Either option bit, 2 or 4, means that a rectangle of four 16-bit numbers stands
            // before the string, which then starts at 16 instead of 8.
            const qsizetype text = 8 + ((options & 0x0006) ? 8 : 0);
            const QByteArray words8 = r.bytes(text, n, &ok);
            if (ok)
                player.text(p, QString::fromLatin1(words8));
            break;
        }
        case 0x0F43: { // STRETCHDIB: rop, usage, source h, w, y, x, dest h, w, y, x, DIB
            const QRectF target(r.s16(20, &ok), r.s16(18, &ok), r.s16(16, &ok), r.s16(14, &ok));
            // A record shorter than its fixed part gives a negative count here, which bytes()
            // refuses.
            const QByteArray dib = r.bytes(22, r.size() - 22, &ok);
            if (!ok)
                return damaged();
            if (!player.bitmap(target, dib))
                return damaged();
            break;
        }
        case 0x0B41: { // DIBSTRETCHBLT: rop, source h, w, y, x, dest h, w, y, x, DIB
            const QRectF target(r.s16(18, &ok), r.s16(16, &ok), r.s16(14, &ok), r.s16(12, &ok));
            const QByteArray dib = r.bytes(20, r.size() - 20, &ok);
            if (!ok)
                return damaged();
            if (!player.bitmap(target, dib))
                return damaged();
            break;
        }
        // Records without a case of their own are passed over by their size.
        default:
            break;
        }
        // Catches a read past the record's end in the cases above. Something may already have been
        // drawn with zeros by then, so the callers discard the picture on failure.
        if (!ok)
            return damaged();
        at += qsizetype(words) * 2;
    }
    // Reached when the record limit runs out before an end record.
    return damaged();
}

// --- EMF ---

enum Emr : quint32 {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_EOF = 14,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
};

bool emfFrame(const QByteArray &bytes, Frame *frame, QString *error)
{
    bool ok = true;
    const Reader r(bytes, 0, bytes.size());
    const quint32 type = r.u32(0, &ok);
    const quint32 size = r.u32(4, &ok);
    const qint32 left = r.s32(8, &ok), top = r.s32(12, &ok), right = r.s32(16, &ok), bottom = r.s32(20, &ok);
    if (!ok || type != EMR_HEADER || size < 88 || size > quint32(bytes.size()) || r.u32(40, &ok) != kEmfSignature) {
        *error = QStringLiteral("The enhanced metafile's header is damaged.");
        return false;
    }
    // The bounds include their last pixel, so 0 to 99 is 100 wide. Doubles keep the subtraction of
    // extreme values from overflowing.
    const double w = double(right) - left + 1, h = double(bottom) - top + 1;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        *error = QStringLiteral("The enhanced metafile's size is out of range.");
        return false;
    }
    frame->device = QSize(int(w), int(h));
    // The window matches the device in size, so until the records set another one a logical unit
    // is one pixel.
    frame->window = QRectF(left, top, w, h);
    frame->start = size;
    return true;
}

bool playEmf(const QByteArray &bytes, const Frame &frame, QPainter *painter, QString *error)
{
    Player player(painter, frame.device);
    player.setWindowOrigin(frame.window.left(), frame.window.top());
    player.setWindowExtent(frame.window.width(), frame.window.height());
    player.setTextHeight(16);
    qsizetype at = frame.start;
    const auto damaged = [&] {
        *error = QStringLiteral("The enhanced metafile is damaged: a record at byte %1 does not hold together.").arg(at);
        return false;
    };
    // The standard objects that a file may select without creating them. The high bit that marks
    // such an index is masked off; an index not listed, a stock font for instance, leaves pen and
    // brush unchanged.
    const auto stock = [](quint32 index) -> Object {
        switch (index & 0x7fffffff) {
        case 0: return QBrush(Qt::white);
        case 1: return QBrush(QColor(192, 192, 192));
        case 2: return QBrush(QColor(128, 128, 128));
        case 3: return QBrush(QColor(64, 64, 64));
        case 4: return QBrush(Qt::black);
        case 5: return QBrush(Qt::NoBrush);
        case 6: return QPen(Qt::white, 0);
        case 7: return QPen(Qt::black, 0);
        case 8: return QPen(Qt::NoPen);
        default: return std::monostate{};
        }
    };
    for (int count = 0; count < kMaxRecords; ++count) {
        bool ok = true;
        const Reader head(bytes, 0, bytes.size());
        const quint32 type = head.u32(at, &ok);
        const quint32 size = head.u32(at + 4, &ok);
        // EMF sizes are in bytes, in multiples of 4, and include the 8 bytes of type and size, so
        // a valid record moves the loop on by at least 8.
        if (!ok || size < 8 || size % 4 != 0 || qsizetype(size) > bytes.size() - at)
            return damaged();
        if (type == EMR_EOF)
            return true;
        const Reader r(bytes, at + 8, qsizetype(size) - 8);
        // Offsets to strings and bitmaps count from the record's start, so these are read through
        // `whole`; the fixed fields are read through r, which begins 8 bytes later.
        const Reader whole(bytes, at, qsizetype(size));
        switch (type) {
        case EMR_SETWINDOWORGEX:
            player.setWindowOrigin(r.s32(0, &ok), r.s32(4, &ok));
            break;
        case EMR_SETWINDOWEXTEX:
            player.setWindowExtent(r.s32(0, &ok), r.s32(4, &ok));
            break;
        case EMR_SETTEXTCOLOR:
            player.setTextColour(colourRef(r.u32(0, &ok)));
            break;
        case EMR_SETPOLYFILLMODE:
            player.setFillRule(r.u32(0, &ok) == 2);
            break;
        case EMR_MOVETOEX:
            player.moveTo(QPointF(r.s32(0, &ok), r.s32(4, &ok)));
            break;
        case EMR_LINETO:
            player.lineTo(QPointF(r.s32(0, &ok), r.s32(4, &ok)));
            break;
        case EMR_CREATEPEN: {
            const quint32 index = r.u32(0, &ok);
            const QPen pen = Player::pen(r.u32(4, &ok), r.s32(8, &ok), colourRef(r.u32(16, &ok)));
            // The limit is tested before the cast, because a huge index would turn negative and
            // store() would then choose a free place instead.
            if (ok && (index > 65535 || player.store(pen, int(index)) < 0))
                return damaged();
            break;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            const quint32 index = r.u32(0, &ok);
            const QBrush brush = Player::brush(r.u32(4, &ok), colourRef(r.u32(8, &ok)));
            if (ok && (index > 65535 || player.store(brush, int(index)) < 0))
                return damaged();
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            const quint32 index = r.u32(0, &ok);
            const double height = r.s32(4, &ok);
            if (ok && height != 0)
                player.setTextHeight(height);
            if (ok && (index > 65535 || player.store(std::monostate{}, int(index)) < 0))
                return damaged();
            break;
        }
        case EMR_SELECTOBJECT: {
            const quint32 index = r.u32(0, &ok);
            // The high bit tells a stock object from one in the file's own table.
            if (index & 0x80000000u)
                player.select(stock(index));
            else if (index <= 65535)
                player.selectIndex(int(index));
            break;
        }
        case EMR_DELETEOBJECT: {
            const quint32 index = r.u32(0, &ok);
            if (index <= 65535)
                player.remove(int(index));
            break;
        }
        case EMR_RECTANGLE:
        case EMR_ELLIPSE: {
            const QRectF box(QPointF(r.s32(0, &ok), r.s32(4, &ok)), QPointF(r.s32(8, &ok), r.s32(12, &ok)));
            if (ok)
                player.rectangle(box, type == EMR_ELLIPSE);
            break;
        }
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYGON16:
        case EMR_POLYLINE16: {
            const bool small = type == EMR_POLYGON16 || type == EMR_POLYLINE16;
            const quint32 n = r.u32(16, &ok);
            // The count stands after 16 bytes of bounds, which are not used, and the points start
            // at 20. Three points take 12 bytes in the 16-bit form and 24 in the other.
            const qsizetype step = small ? 4 : 8;
            if (!ok || n > 1000000 || !r.has(20, qsizetype(n) * step))
                return damaged();
            QPolygonF points;
            for (quint32 i = 0; i < n; ++i) {
                const qsizetype p = 20 + qsizetype(i) * step;
                points << (small ? QPointF(r.s16(p, &ok), r.s16(p + 2, &ok)) : QPointF(r.s32(p, &ok), r.s32(p + 4, &ok)));
            }
            player.polygon(points, type == EMR_POLYGON || type == EMR_POLYGON16);
            break;
        }
        case EMR_EXTTEXTOUTW: {
            // bounds, graphics mode, scales, then the text: reference point,
            // count, offset of the string (from the record's start), ...
            const QPointF p(r.s32(28, &ok), r.s32(32, &ok));
            const quint32 n = r.u32(36, &ok);
            const quint32 offset = r.u32(40, &ok);
            if (!ok || n > 65535)
                return damaged();
            const QByteArray utf16 = whole.bytes(offset, qsizetype(n) * 2, &ok);
            if (!ok)
                return damaged();
            QString words(int(n), Qt::Uninitialized);
            // Built from little-endian pairs, so the result does not depend on the machine's byte
            // order.
            for (quint32 i = 0; i < n; ++i)
                words[int(i)] = QChar(qFromLittleEndian<quint16>(utf16.constData() + i * 2));
            player.text(p, words);
            break;
        }
        case EMR_STRETCHDIBITS: {
            const QRectF target(r.s32(16, &ok), r.s32(20, &ok), r.s32(64, &ok), r.s32(68, &ok));
            const quint32 offInfo = r.u32(40, &ok), sizeInfo = r.u32(44, &ok);
            const quint32 offBits = r.u32(48, &ok), sizeBits = r.u32(52, &ok);
            if (!ok)
                return damaged();
            const QByteArray info = whole.bytes(offInfo, sizeInfo, &ok);
            const QByteArray bits = whole.bytes(offBits, sizeBits, &ok);
            if (!ok)
                return damaged();
            // Header and pixels may lie apart in the record; dibImage() expects one piece, with
            // the pixels right after the colour table.
            if (!player.bitmap(target, info + bits))
                return damaged();
            break;
        }
        default:
            break;
        }
        if (!ok)
            return damaged();
        at += qsizetype(size);
    }
    return damaged();
}

// Checks the file and finds its frame; plays it when given a painter.
bool play(const QByteArray &bytes, QPainter *painter, Frame *frame, QString *error)
{
    const std::optional<MetafileKind> kind = MetafileKindOf(bytes);
    if (!kind) {
        *error = QStringLiteral("The file is not a Windows metafile.");
        return false;
    }
    // An EMF header gives the size, so a single run is enough; without a painter it still checks
    // the records.
    if (*kind == MetafileKind::Enhanced)
        return emfFrame(bytes, frame, error) && playEmf(bytes, *frame, painter, error);
    if (!wmfFrame(bytes, frame, error))
        return false;
    if (frame->device.isEmpty()) {
        // No placeable header: the window the records set, one pixel a unit.
        QRectF window;
        // This run has no painter; it checks the records and finds the window.
        if (!playWmf(bytes, *frame, nullptr, &window, error))
            return false;
        if (window.isEmpty() || std::abs(window.width()) > kMaxSide || std::abs(window.height()) > kMaxSide) {
            *error = QStringLiteral("The metafile sets no picture size of its own.");
            return false;
        }
        frame->window = window;
        frame->device = QSize(int(std::abs(window.width())), int(std::abs(window.height())));
    }
    if (frame->device.width() > kMaxSide || frame->device.height() > kMaxSide) {
        *error = QStringLiteral("The metafile's size is out of range.");
        return false;
    }
    // Without a painter a WMF is not run again. The records of one with a placeable box are then
    // still unread, so damage in them is reported when it is drawn.
    return !painter || playWmf(bytes, *frame, painter, nullptr, error);
}

} // namespace

std::optional<MetafileKind> MetafileKindOf(const QByteArray &bytes)
{
    bool ok = true;
    const Reader r(bytes, 0, bytes.size());
    if (r.u32(0, &ok) == EMR_HEADER && r.u32(40, &ok) == kEmfSignature && ok)
        return MetafileKind::Enhanced;
    // A failed read leaves `ok` false, so it is set again before the next form is tried.
    ok = true;
    const quint32 first = r.u32(0, &ok);
    if (ok && first == kPlaceableKey)
        return MetafileKind::Windows;
    // A WMF without the placeable key has no signature; its type and its header length of 9 words
    // have to do.
    const quint16 type = r.u16(0, &ok), words = r.u16(2, &ok);
    if (ok && (type == 1 || type == 2) && words == 9)
        return MetafileKind::Windows;
    return std::nullopt;
}

std::optional<QPicture> PlayMetafile(const QByteArray &bytes, QString *error)
{
    QString why;
    Frame frame;
    if (!play(bytes, nullptr, &frame, &why)) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    QPicture picture;
    {
        // The inner block ends the painter before the picture's bounds are set and the picture is
        // returned.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (!play(bytes, &painter, &frame, &why)) {
            if (error)
                *error = why;
            return std::nullopt;
        }
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), frame.device));
    return picture;
}

QImage MetafileImage(const QByteArray &bytes, QSize size, QString *error)
{
    QString why;
    Frame frame;
    if (!play(bytes, nullptr, &frame, &why)) {
        if (error)
            *error = why;
        return {};
    }
    // An empty or invalid size asks for the file's own.
    const QSize out = size.isValid() && !size.isEmpty() ? size : frame.device;
    if (out.width() > kMaxSide || out.height() > kMaxSide) {
        if (error)
            *error = QStringLiteral("The picture asked of the metafile is too large.");
        return {};
    }
    QImage image(out, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and a metafile need not paint its whole background.
    image.fill(Qt::white);
    QPainter painter(&image);
    // Player takes this scale as its base. A frame of 200 x 100 asked for at 400 x 300 is
    // stretched by 2 and by 3, so keeping the proportions is up to the caller.
    painter.scale(double(out.width()) / frame.device.width(), double(out.height()) / frame.device.height());
    if (!play(bytes, &painter, &frame, &why)) {
        if (error)
            *error = why;
        return {};
    }
    return image;
}

bool IsMetafilePath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("wmf") || suffix == QLatin1String("emf");
}

QImage ReadPicture(const QString &path, QString *error)
{
    // The extension chooses the route; the content of a metafile is then checked by
    // MetafileKindOf().
    if (IsMetafilePath(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("The metafile could not be read.");
            return {};
        }
        return MetafileImage(file.readAll(), {}, error);
    }
    QImageReader reader(path);
    // Turns the picture upright where the file carries an orientation, as photographs often do.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull() && error)
        *error = reader.errorString();
    return picture;
}

} // namespace ql
