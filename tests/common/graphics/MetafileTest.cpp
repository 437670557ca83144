// Windows metafiles (WMF and EMF) made here record by record and played by
// our own player: lines, polygons, text and a bitmap record each draw the
// expected pixels at a few places; a damaged file or one that is no
// metafile gives a sentence and no picture; the picture handles take both.
#include "graphics/Metafile.h"
#include "graphics/PictureHandles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Both formats store numbers with the low byte first. A negative value wraps to its two's
// complement form.
void put16(QByteArray &b, int v)
{
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}
// Takes 64 bits so that large unsigned values such as 0x9AC6CDD7 and negative ones such as -40
// both fit; the cast keeps the low 32 bits.
void put32(QByteArray &b, qint64 v)
{
    char c[4];
    qToLittleEndian<quint32>(quint32(v), c);
    b.append(c, 4);
}

// A 2 x 2 bitmap, bottom row first: red, green; top row: blue, yellow.
QByteArray dib()
{
    QByteArray b;
    // The 40-byte bitmap header: its own size, width, height, planes and bits per pixel, then six
    // zero fields, the first of which means uncompressed. A positive height means that the bottom
    // row comes first.
    put32(b, 40);
    put32(b, 2);
    put32(b, 2);
    put16(b, 1);
    put16(b, 24);
    for (int i = 0; i < 6; ++i)
        put32(b, 0);
    const auto pixel = [&](int r, int g, int bl) {
        // 24-bit bitmaps store blue, green, red.
        b.append(char(bl)).append(char(g)).append(char(r));
    };
    // Two pixels take 6 bytes, and rows are padded to a multiple of 4, hence the 2 zero bytes.
    // Header and two rows make 56 bytes.
    pixel(255, 0, 0), pixel(0, 255, 0), b.append(2, '\0');
    pixel(0, 0, 255), pixel(255, 255, 0), b.append(2, '\0');
    return b;
}

// --- WMF, with the placeable header: 100 x 100 units at 96 an inch ---
class Wmf {
public:
    void record(int function, const QByteArray &params)
    {
        // A WMF record gives its size in 16-bit words, including 2 for the size itself and 1 for
        // the function. A move with two parameters has size 5. Parameters must have an even number
        // of bytes, or the size would come out too small.
        put32(m_records, 3 + params.size() / 2);
        put16(m_records, function);
        m_records += params;
    }
    static QByteArray words(std::initializer_list<int> values)
    {
        QByteArray b;
        for (int v : values)
            put16(b, v);
        return b;
    }
    QByteArray file() const
    {
        QByteArray b;
        // The placeable header takes 22 bytes, up to and including the checksum, which is written
        // as 0. The standard header of 18 bytes follows, so the first record starts at byte 40.
        // Other tests reach into the bytes by these offsets.
        put32(b, 0x9AC6CDD7);
        put16(b, 0);
        for (int v : {0, 0, 100, 100})
            put16(b, v);
        put16(b, 96);
        put32(b, 0);
        put16(b, 0);
        put16(b, 1);
        put16(b, 9);
        put16(b, 0x0300);
        // The file size is also in words: 18 bytes of header, the records, and 6 bytes for the
        // closing record. The placeable header is not counted.
        put32(b, (18 + m_records.size() + 6) / 2);
        put16(b, 8);
        put32(b, 64);
        put16(b, 0);
        b += m_records;
        // The closing record: 3 words long, function 0, no parameters.
        put32(b, 3);
        put16(b, 0);
        return b;
    }

private:
    QByteArray m_records;
};

// --- EMF: bounds 0, 0 to 99, 99 ---
class Emf {
public:
    void record(quint32 type, const QByteArray &params)
    {
        put32(m_records, type);
        // Unlike WMF, an EMF record gives its size in bytes, including the 8 for type and size.
        put32(m_records, 8 + params.size());
        m_records += params;
    }
    static QByteArray longs(std::initializer_list<qint64> values)
    {
        QByteArray b;
        for (qint64 v : values)
            put32(b, v);
        return b;
    }
    QByteArray file() const
    {
        QByteArray b;
        put32(b, 1);
        put32(b, 88);
        // First the bounds in pixels, with 99 as the last one included, so the picture is 100
        // wide. Then the frame in hundredths of a millimetre: 26.45 mm is about 100 pixels at 96
        // an inch.
        for (int v : {0, 0, 99, 99, 0, 0, 2645, 2645})
            put32(b, v);
        put32(b, 0x464D4520);
        put32(b, 0x10000);
        // Total size in bytes: the 88-byte header, the records and the closing record of 20.
        put32(b, 88 + m_records.size() + 20);
        put32(b, 0);
        put16(b, 8);
        put16(b, 0);
        for (int i = 0; i < 7; ++i)
            put32(b, i < 4 ? 0 : 100);
        b += m_records;
        // Record type 14 ends the file; its 20 bytes are the type, the size and three more fields.
        put32(b, 14);
        put32(b, 20);
        for (int i = 0; i < 3; ++i)
            put32(b, 0);
        return b;
    }

private:
    QByteArray m_records;
};

// Opaque alpha is part of these values, so a comparison with them also fails on a pixel left
// transparent.
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kGreen = 0xff00ff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kYellow = 0xffffff00;

QByteArray wmfLines()
{
    Wmf w;
    // The colour is stored as two words, low word first, with red in the lowest byte: 0x00FF and
    // then 0 is red.
    w.record(0x02FA, Wmf::words({0, 3, 0, 0x00FF, 0})); // red pen, 3 wide
    // Selects an object by its slot. Slots are given out in order of creation, so the pen made
    // first is number 0.
    w.record(0x012D, Wmf::words({0}));
    // Move and line take y before x, the reverse of the EMF records below.
    w.record(0x0214, Wmf::words({10, 0}));  // move to x 0, y 10
    w.record(0x0213, Wmf::words({10, 99})); // line to x 99, y 10
    return w.file();
}
QByteArray wmfPolygon()
{
    Wmf w;
    w.record(0x02FC, Wmf::words({0, 0xFF00, 0, 0})); // green brush
    w.record(0x012D, Wmf::words({0}));
    // Without this the default pen would outline the polygon. It is the second object made and so
    // has slot 1.
    w.record(0x02FA, Wmf::words({5, 0, 0, 0, 0}));   // no pen
    w.record(0x012D, Wmf::words({1}));
    // The number of points, then the points as x, y pairs; here x does come first.
    w.record(0x0324, Wmf::words({4, 20, 20, 80, 20, 80, 80, 20, 80}));
    return w.file();
}
QByteArray wmfText()
{
    Wmf w;
    // Height 40 and weight 700, which is bold, so the strokes are thick enough for dark pixels to
    // be counted.
    QByteArray font = Wmf::words({40, 0, 0, 0, 700, 0, 0, 0, 0});
    font.append("Sans", 4);
    // Ends the face name; two zeros rather than one keep the record at an even length.
    font.append(2, '\0');
    w.record(0x02FB, font);
    w.record(0x012D, Wmf::words({0}));
    w.record(0x0209, Wmf::words({0, 0})); // black text
    QByteArray text = Wmf::words({4});
    // Four characters need no padding byte before the position that follows.
    text.append("HHHH", 4);
    text += Wmf::words({30, 5}); // y 30, x 5
    w.record(0x0521, text);
    return w.file();
}
QByteArray wmfBitmap()
{
    Wmf w;
    // rop, usage, source h, w, y, x, destination h, w, y, x, the bitmap
    QByteArray params;
    put32(params, 0x00CC0020);
    // The 2 x 2 bitmap is stretched to 100 x 100, so each source pixel covers a quarter of 50 x
    // 50.
    params += Wmf::words({0, 2, 2, 0, 0, 100, 100, 0, 0});
    params += dib();
    w.record(0x0F43, params);
    return w.file();
}
QByteArray emfLines()
{
    Emf e;
    // An EMF record names the number of the object it creates, here 1, where WMF counts slots.
    // Style, width and an unused second width follow, then the colour as one value with red in the
    // lowest byte.
    e.record(38, Emf::longs({1, 0, 3, 0, 0x0000FF}));
    e.record(37, Emf::longs({1}));
    e.record(27, Emf::longs({0, 10}));
    e.record(54, Emf::longs({99, 10}));
    return e.file();
}
QByteArray emfPolygon()
{
    Emf e;
    e.record(39, Emf::longs({2, 0, 0x00FF00, 0}));
    e.record(37, Emf::longs({2}));
    e.record(37, Emf::longs({0x80000008})); // the stock null pen
    // The bounds and the number of points are 32-bit values, but record type 86 stores the points
    // themselves as 16-bit pairs.
    QByteArray p = Emf::longs({20, 20, 80, 80, 4});
    for (int v : {20, 20, 80, 20, 80, 80, 20, 80})
        put16(p, v);
    e.record(86, p);
    return e.file();
}
QByteArray emfText()
{
    Emf e;
    // The negative height asks for a character height of 40 without the extra space above. The
    // record ends before the face name, so the player has to choose a font without one.
    QByteArray font = Emf::longs({3, -40, 0, 0, 0, 700, 0, 0});
    e.record(82, font);
    e.record(37, Emf::longs({3}));
    e.record(24, Emf::longs({0}));
    // bounds, graphics mode, scales, reference point, count, string offset,
    // options, rectangle, offset of the spacing; then the string.
    QByteArray t = Emf::longs({0, 0, 99, 99, 1, 0, 0, 5, 30, 4, 76, 0, 0, 0, 0, 0, 0});
    for (QChar c : QStringLiteral("HHHH"))
        put16(t, c.unicode());
    e.record(84, t);
    return e.file();
}
QByteArray emfBitmap()
{
    Emf e;
    const QByteArray bitmap = dib();
    // Offsets count from the start of the record: 8 bytes and 18 values make 80, where the 40-byte
    // bitmap header starts, and the pixels follow at 120. Their size is 56 - 40 = 16 bytes. The
    // source is 2 x 2 and the last two values stretch it to 100 x 100.
    QByteArray s = Emf::longs({0, 0, 99, 99, 0, 0, 0, 0, 2, 2, 80, 40, 120, bitmap.size() - 40, 0, 0x00CC0020, 100, 100});
    s += bitmap;
    e.record(81, s);
    return e.file();
}

// Text is judged by the number of dark pixels and not by single points, because the exact shapes
// depend on the installed fonts. The right and bottom edges of a QRect are inside it, hence the <=
// in both loops.
int darkPixels(const QImage &image, QRect area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

struct Probe {
    int x, y;
    QRgb colour;
};

TEST(Metafile, EachKindOfRecordDrawsWhereItSays)
{
    struct Case {
        const char *name;
        std::function<QByteArray()> make;
        ql::MetafileKind kind;
        QList<Probe> probes;
        int minimumDarkInText; // -1: not text
    };
    // WMF and EMF share these lists: the same drawing in either format has to give the same
    // colours at the same places.
    const QList<Probe> lines{{50, 10, kRed}, {5, 10, kRed}, {50, 50, kWhite}, {50, 20, kWhite}};
    const QList<Probe> polygon{{50, 50, kGreen}, {25, 75, kGreen}, {10, 10, kWhite}, {90, 50, kWhite}};
    // The bottom row comes first in the file, so blue and yellow must appear at the top. A player
    // that ignored the order would swap the halves.
    const QList<Probe> bitmap{{25, 25, kBlue}, {75, 25, kYellow}, {25, 75, kRed}, {75, 75, kGreen}};
    const Case cases[] = {
        {"WMF lines", wmfLines, ql::MetafileKind::Windows, lines, -1},
        {"WMF polygon", wmfPolygon, ql::MetafileKind::Windows, polygon, -1},
        {"WMF text", wmfText, ql::MetafileKind::Windows, {{90, 90, kWhite}}, 40},
        {"WMF bitmap", wmfBitmap, ql::MetafileKind::Windows, bitmap, -1},
        {"EMF lines", emfLines, ql::MetafileKind::Enhanced, lines, -1},
        {"EMF polygon", emfPolygon, ql::MetafileKind::Enhanced, polygon, -1},
        {"EMF text", emfText, ql::MetafileKind::Enhanced, {{90, 90, kWhite}}, 40},
        {"EMF bitmap", emfBitmap, ql::MetafileKind::Enhanced, bitmap, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.make();
        EXPECT_EQ(ql::MetafileKindOf(bytes), c.kind);
        QString error;
        // An empty size asks for the picture's own, which is 100 x 100 in both formats.
        const QImage image = ql::MetafileImage(bytes, {}, &error);
        ASSERT_FALSE(image.isNull()) << error.toStdString();
        EXPECT_EQ(image.size(), QSize(100, 100));
        for (const Probe &p : c.probes)
            EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
        if (c.minimumDarkInText >= 0)
            EXPECT_GE(darkPixels(image, QRect(5, 30, 90, 45)), c.minimumDarkInText);
        // At twice the size, the same picture twice as large.
        const QImage twice = ql::MetafileImage(bytes, QSize(200, 200));
        ASSERT_EQ(twice.size(), QSize(200, 200));
        // Pixel p covers 2p and 2p + 1 at twice the size; the second of these is tested, so (50,
        // 10) becomes (101, 21).
        for (const Probe &p : c.probes)
            EXPECT_EQ(twice.pixel(p.x * 2 + 1, p.y * 2 + 1), p.colour) << p.x << "," << p.y << " at twice the size";
        // Recorded, it keeps its own size.
        const std::optional<QPicture> picture = ql::PlayMetafile(bytes);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->boundingRect(), QRect(0, 0, 100, 100));
    }
}

TEST(Metafile, ADamagedFileOrNoMetafileGivesASentenceAndNoPicture)
{
    const QByteArray lines = wmfLines();
    // Takes off the 6-byte closing record and the last 4 bytes of the line record.
    QByteArray cut = lines.left(lines.size() - 10);
    QByteArray overlong = lines;
    // 22 bytes of placeable header and 18 of standard header come before the first record, whose
    // size is its first field.
    qToLittleEndian<quint32>(0x7fffffff, overlong.data() + 22 + 18); // the first record's size
    QByteArray emfCut = emfBitmap();
    // Leaves the header whole and 40 bytes of the bitmap record, which says it is longer.
    emfCut.truncate(88 + 40);
    QByteArray emfBadBitmap = emfBitmap();
    // Within the record, the field comes after 8 bytes of type and size and ten values of 4 bytes,
    // which makes 48.
    qToLittleEndian<quint32>(100000, emfBadBitmap.data() + 88 + 48); // the bitmap's offset
    QByteArray emfHuge = emfLines();
    // The bounds start at byte 8 with left and top, so right is at 16. A picture 900001 pixels
    // wide must be refused.
    qToLittleEndian<quint32>(900000, emfHuge.data() + 16); // the right of its bounds
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a WMF cut short", cut},
        {"a WMF record longer than the file", overlong},
        {"an EMF cut short", emfCut},
        {"an EMF bitmap outside its record", emfBadBitmap},
        {"an EMF of absurd size", emfHuge},
        {"no metafile", QByteArray("GIF89a not a metafile at all")},
        {"nothing", QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_TRUE(ql::MetafileImage(c.bytes, {}, &error).isNull());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(ql::PlayMetafile(c.bytes));
    }
}

TEST(Metafile, PictureHandlesTakeBothKindsOfMetafile)
{
    const ql::MetafileHandle wmf{wmfPolygon()};
    const std::optional<ql::EnhMetafileHandle> enhanced = ql::MetafileToEnhMetafile(wmf);
    ASSERT_TRUE(enhanced);
    EXPECT_EQ(enhanced->Picture.boundingRect(), QRect(0, 0, 100, 100));

    const auto picture = ql::HandleToPicture(QVariant::fromValue(wmf));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Type, ql::picTypeMetafile);
    // The extents are those of the played picture, 100 units each way.
    EXPECT_EQ(picture->ExtentX, 100);
    EXPECT_EQ(picture->ExtentY, 100);

    const auto emf = ql::HandleToPicture(QVariant::fromValue(*enhanced));
    ASSERT_TRUE(emf);
    EXPECT_EQ(emf->Type, ql::picTypeEnhMetafile);

    // Without an enhanced copy the extent stays 0; bytes of no metafile are
    // no picture at all.
    QByteArray damaged = wmfPolygon();
    // Takes off the 6-byte closing record and the last 6 bytes of the polygon, so the start still
    // looks like a metafile but it cannot be played.
    damaged.chop(12);
    EXPECT_FALSE(ql::MetafileToEnhMetafile({damaged}));
    // A damaged metafile still gives a picture object of its type, so callers must look at the
    // extent and not only at whether there is a result.
    const auto unplayable = ql::HandleToPicture(QVariant::fromValue(ql::MetafileHandle{damaged}));
    ASSERT_TRUE(unplayable);
    EXPECT_EQ(unplayable->ExtentX, 0);
    EXPECT_FALSE(ql::HandleToPicture(QVariant::fromValue(ql::MetafileHandle{QByteArray("no")})));
}

TEST(Metafile, PictureFilesAreReadWhateverTheirKind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is closed when the lambda returns, so the bytes are on disk before the name is
    // used. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QString error;
    const QImage wmf = ql::ReadPicture(write(QStringLiteral("shape.WMF"), wmfPolygon()), &error);
    ASSERT_EQ(wmf.size(), QSize(100, 100)) << error.toStdString();
    EXPECT_EQ(wmf.pixel(50, 50), kGreen);
    QImage png(4, 4, QImage::Format_RGB32);
    png.fill(kBlue);
    ASSERT_TRUE(png.save(folder.filePath(QStringLiteral("plain.png"))));
    EXPECT_EQ(ql::ReadPicture(folder.filePath(QStringLiteral("plain.png"))).pixel(1, 1), kBlue);
    // 100 bytes are the 88-byte header and 12 bytes of the first record. The JPEG has just its
    // opening marker, and the last file does not exist; each must give a sentence.
    for (const QString &bad : {write(QStringLiteral("cut.emf"), emfLines().left(100)),
                               write(QStringLiteral("cut.jpg"), QByteArray("\xff\xd8 nothing more")),
                               folder.filePath(QStringLiteral("missing.wmf"))}) {
        error.clear();
        EXPECT_TRUE(ql::ReadPicture(bad, &error).isNull()) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty()) << bad.toStdString();
    }
}

} // namespace
