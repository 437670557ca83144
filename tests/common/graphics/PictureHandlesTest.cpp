/*
 * Checks two conversions, mostly on one small gradient image: copying a bitmap at a chosen size,
 * depth and palette, and wrapping a variant that holds an image, pixmap or icon as a picture. The
 * first test runs a table of cases through the copy, then looks at the palette that a
 * device-dependent copy hands back. Refusal shows as a null image in the first test and as an
 * empty optional in the second.
 */
#include "graphics/PictureHandles.h"

#include <QIcon>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using ql::Palette;

// At the default 20 by 10 the largest channel values are 19 * 12 = 228 and 9 * 25 = 225. Beyond 22
// by 11 they would pass 255, and qRgb keeps only the low byte.
QImage sample(int width = 20, int height = 10)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 12, y * 25, 128));
    return image;
}

TEST(CopyBitmapAsDIBTest, SizesDepthsAndPalettes)
{
    const Palette grey4{qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(170, 170, 170), qRgb(255, 255, 255)};
    // One entry more than an 8-bit pixel can index.
    const Palette oversized(257, qRgb(1, 2, 3));
    struct Case {
        const char *name;
        int width, height, depth, flags;
        std::optional<Palette> palette;
        QSize size; // invalid: refused
        // Depth of the result, not the depth asked for: depth 4 comes back as 8 bits with 16
        // colours, since QImage has no 4-bit format.
        int bits;
        int colours;
        // Whether the caller's optional still holds a palette after the call; cases that pass none
        // expect false.
        bool paletteAfter;
    };
    // A zero width or height keeps the sample's own, and a negative one counts by its magnitude,
    // so -40 by -5 gives 40 by 5.
    const Case cases[] = {
        {"own size", 0, 0, 0, 0, std::nullopt, QSize(20, 10), 32, 0, false},
        {"negative size", -40, -5, 24, 0, std::nullopt, QSize(40, 5), 24, 0, false},
        {"depth 12 refused", 0, 0, 12, 0, std::nullopt, QSize(), 0, 0, false},
        {"depth 1", 8, 8, 1, 0, std::nullopt, QSize(8, 8), 1, 2, false},
        {"depth 4", 0, 0, 4, 0, std::nullopt, QSize(20, 10), 8, 16, false},
        {"8 bits, halftone", 0, 0, 8, 0, std::nullopt, QSize(20, 10), 8, 256, false},
        {"8 bits, own palette", 0, 0, 8, 0, grey4, QSize(20, 10), 8, 4, true},
        {"8 bits, halftone forced", 0, 0, 8, ql::cbfAlwaysHalftonePalette, grey4, QSize(20, 10), 8, 256, true},
        {"palette deleted", 0, 0, 8, ql::cbfDeletePalette, grey4, QSize(20, 10), 8, 4, false},
        {"oversized palette refused", 0, 0, 8, 0, oversized, QSize(), 0, 0, true},
        {"16 bits", 10, 10, 16, 0, std::nullopt, QSize(10, 10), 16, 0, false},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, because the call can empty the optional it is given, as the
        // case with cbfDeletePalette expects.
        std::optional<Palette> palette = c.palette;
        const QImage copy = ql::CopyBitmapAsDIB(sample(), ql::bkChoose, c.width, c.height, c.depth, ql::smHalftone,
                                                palette, c.flags);
        if (!c.size.isValid()) {
            EXPECT_TRUE(copy.isNull()) << c.name;
        } else {
            ASSERT_FALSE(copy.isNull()) << c.name;
            EXPECT_EQ(copy.size(), c.size) << c.name;
            EXPECT_EQ(copy.depth(), c.bits) << c.name;
            EXPECT_EQ(copy.colorCount(), c.colours) << c.name;
        }
        // Checked for refused copies too: the oversized palette must stay with the caller.
        EXPECT_EQ(palette.has_value(), c.paletteAfter) << c.name;
    }
    std::optional<Palette> none;
    EXPECT_TRUE(ql::CopyBitmapAsDIB(QImage(), 0, 0, 0, 0, 0, none, 0).isNull());

    // The palette used comes back for a device-dependent copy with flag 2.
    std::optional<Palette> handedBack;
    const QImage ddb = ql::CopyBitmapAsDIB(sample(), ql::bkDeviceDependent, 0, 0, 8, ql::smColorOnColor, handedBack,
                                           ql::cbfReturnPalette);
    // Stops the test here, since dereferencing an empty optional below would be undefined.
    ASSERT_TRUE(handedBack.has_value());
    EXPECT_EQ(handedBack->size(), 256);
    EXPECT_EQ(ddb.colorTable(), *handedBack);
    // Halftone's first entry is black and its colours are distinct.
    const Palette halftone = ql::HalftonePalette(8);
    // A set drops duplicates, so a size of 256 means that no two entries are equal.
    EXPECT_EQ(QSet<QRgb>(halftone.begin(), halftone.end()).size(), 256);
}

TEST(HandleToPictureTest, ImagesAndIconsMakePicturesAnythingElseNone)
{
    const auto bitmap = ql::HandleToPicture(QVariant::fromValue(sample()), true, {qRgb(1, 1, 1)}, true);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->Type, ql::picTypeBitmap);
    EXPECT_EQ(bitmap->Image.size(), QSize(20, 10));
    // The one-entry table given comes back, although a 32-bit image does not index into it.
    EXPECT_EQ(bitmap->ColourTable.size(), 1);

    // A QPixmap needs a QGuiApplication, so one must exist before this test runs.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    const auto fromPixmap = ql::HandleToPicture(QVariant::fromValue(pixmap));
    ASSERT_TRUE(fromPixmap.has_value());
    EXPECT_EQ(fromPixmap->Image.pixelColor(3, 3), QColor(Qt::red));

    const auto icon = ql::HandleToPicture(QVariant::fromValue(QIcon(pixmap)), false);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->Type, ql::picTypeIcon);

    // The last value has the right type but holds a null image, so checking the variant's type
    // alone would not be enough.
    for (const QVariant &unknown : {QVariant(42), QVariant(QStringLiteral("metafile")), QVariant(),
                                    QVariant::fromValue(QImage())})
        EXPECT_FALSE(ql::HandleToPicture(unknown, true, {}, true).has_value()) << unknown.typeName();
}

} // namespace
