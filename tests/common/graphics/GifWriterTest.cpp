// GIF files written from pictures: a picture edited and saved reads back as
// a GIF with the edit, pixel for pixel where it has 256 colours or fewer;
// a picture of more colours stays close; transparency stays; a null picture
// or a place that cannot be written gives a sentence and leaves the old file.
#include "graphics/GifWriter.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Goes by the file's content and not its extension, so the format reported is what was really
// written. An unreadable file gives a null image.
QImage readBack(const QString &path, QByteArray *format)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    *format = reader.format();
    return reader.read();
}

TEST(GifWriter, AnEditedGifReadsBackAsAGifWithTheEdit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("logo.gif"));
    // The original: a GIF of two colours.
    QImage original(40, 30, QImage::Format_RGB32);
    original.fill(qRgb(0, 0, 128));
    ASSERT_TRUE(ql::WriteGif(original, path));
    // The edit: a red bar and a yellow square drawn over it.
    QByteArray format;
    // A GIF is read as an image with a colour table, which QPainter cannot draw on, so it is
    // converted to RGB32 before the edit.
    QImage edited = readBack(path, &format).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(format, "gif");
    ASSERT_EQ(edited.size(), QSize(40, 30));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is written.
        QPainter painter(&edited);
        painter.fillRect(0, 0, 40, 5, QColor(255, 0, 0));
        painter.fillRect(10, 10, 8, 8, QColor(255, 255, 0));
    }
    QString error;
    // Written over the file it was read from, as when a user saves an edited picture.
    ASSERT_TRUE(ql::WriteGif(edited, path, &error)) << error.toStdString();

    const QImage again = readBack(path, &format);
    ASSERT_EQ(format, "gif") << "a GIF, whatever its name";
    ASSERT_EQ(again.size(), QSize(40, 30));
    struct Probe {
        int x, y;
        QRgb colour;
    };
    // The points sit on the edges of the shapes: (39, 4) is the last pixel of the bar, (17, 17)
    // the last of the square that starts at 10 and is 8 wide, and (18, 18) is background again.
    // The masks leave alpha out of the comparison.
    for (const Probe &p : {Probe{0, 0, qRgb(255, 0, 0)}, Probe{39, 4, qRgb(255, 0, 0)}, Probe{12, 12, qRgb(255, 255, 0)},
                           Probe{17, 17, qRgb(255, 255, 0)}, Probe{18, 18, qRgb(0, 0, 128)},
                           Probe{39, 29, qRgb(0, 0, 128)}})
        EXPECT_EQ(again.pixel(p.x, p.y) & 0xffffff, p.colour & 0xffffff) << p.x << "," << p.y;
}

TEST(GifWriter, ManyColoursStayCloseAndTransparencyStays)
{
    // Each of the 256 x 64 pixels has a colour of its own, 16384 in all, far more than the 256 a
    // GIF's colour table holds.
    QImage gradient(256, 64, QImage::Format_RGB32);
    for (int y = 0; y < gradient.height(); ++y)
        for (int x = 0; x < gradient.width(); ++x)
            gradient.setPixel(x, y, qRgb(x, y * 4, 255 - x));
    const QByteArray bytes = ql::EncodeGif(gradient);
    ASSERT_FALSE(bytes.isEmpty());
    // "GIF8" is the common start of both GIF signatures, 87a and 89a, so either is accepted.
    EXPECT_TRUE(bytes.startsWith("GIF8"));
    QImage read = QImage::fromData(bytes, "GIF").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), gradient.size());
    // Averaged over a block the diffused colours match the picture's.
    for (const QPoint at : {QPoint(8, 8), QPoint(128, 32), QPoint(240, 48)}) {
        int red = 0, green = 0, blue = 0;
        for (int dy = 0; dy < 8; ++dy)
            for (int dx = 0; dx < 8; ++dx) {
                const QRgb c = read.pixel(at.x() + dx, at.y() + dy);
                red += qRed(c), green += qGreen(c), blue += qBlue(c);
            }
        // The pixel near the middle of the 8 x 8 block stands for its average. For the block at
        // (8, 8) that is (12, 12) with red 12, green 48 and blue 243, and each mean over 64 pixels
        // may be off by 24.
        const QRgb want = gradient.pixel(at.x() + 4, at.y() + 4);
        EXPECT_NEAR(red / 64, qRed(want), 24) << at.x();
        EXPECT_NEAR(green / 64, qGreen(want), 24) << at.x();
        EXPECT_NEAR(blue / 64, qBlue(want), 24) << at.x();
    }

    QImage clear(16, 16, QImage::Format_ARGB32);
    // Transparent but for one opaque pixel: a GIF pixel is either fully transparent or fully
    // opaque, so no values in between are tried.
    clear.fill(Qt::transparent);
    clear.setPixel(3, 3, qRgba(0, 200, 0, 255));
    const QImage back = QImage::fromData(ql::EncodeGif(clear), "GIF").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), clear.size());
    // Only alpha is compared here, since the colour of a fully transparent pixel does not matter.
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
    EXPECT_EQ(back.pixel(3, 3), qRgba(0, 200, 0, 255));
}

TEST(GifWriter, NothingToWriteOrNowhereToWriteItIsSaidAndTheOldFileStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString error;
    EXPECT_TRUE(ql::EncodeGif(QImage(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    const QString path = folder.filePath(QStringLiteral("kept.gif"));
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(ql::WriteGif(blue, path));
    // Emptied before each failing call, so the text found afterwards must come from that call.
    error.clear();
    EXPECT_FALSE(ql::WriteGif(QImage(), path, &error));
    EXPECT_FALSE(error.isEmpty());
    QByteArray format;
    // The failed write must not have emptied or replaced the file, which still shows blue.
    EXPECT_EQ(readBack(path, &format).pixel(4, 4) & 0xffffff, QColor(Qt::blue).rgb() & 0xffffff);
    error.clear();
    // Missing folders are not created; the write fails instead.
    EXPECT_FALSE(ql::WriteGif(blue, folder.filePath(QStringLiteral("no/such/folder/x.gif")), &error));
    EXPECT_FALSE(error.isEmpty());

    // The last extension decides, in any case. A name that is just "gif" has no extension, and
    // "a.gif.bmp" is a BMP by name.
    for (const char *name : {"a.gif", "A.GIF", "b.Gif"})
        EXPECT_TRUE(ql::IsGifPath(QString::fromLatin1(name))) << name;
    for (const char *name : {"a.jpg", "gif", "a.gif.bmp"})
        EXPECT_FALSE(ql::IsGifPath(QString::fromLatin1(name))) << name;
}

} // namespace
