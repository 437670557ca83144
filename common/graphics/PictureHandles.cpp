/*
 * Turns a QVariant holding an image, icon or metafile into a StdPicture, and copies images at
 * another size and colour depth. HandleToPicture picks its branch by the variant's meta type and
 * sends a Windows metafile through MetafileToEnhMetafile, which plays its bytes. CopyBitmapAsDIB
 * settles size and depth, then the colour table, then scales and converts; HalftonePalette fills
 * in when no table is given. The functions share no state, and a failure comes back as
 * std::nullopt or a null image.
 */
#include "PictureHandles.h"

#include "Metafile.h"

#include <QPixmap>
#include <cstdlib>

namespace ql {

namespace {
constexpr int kMaxPaletteEntries = 256;
} // namespace

std::optional<StdPicture> HandleToPicture(const QVariant &Handle, bool Own, const Palette &PaletteHandle,
                                          bool DeleteOnFailure)
{
    StdPicture picture;
    switch (Handle.metaType().id()) {
    case QMetaType::QImage:
        picture.Type = picTypeBitmap;
        picture.Image = Handle.value<QImage>();
        picture.ColourTable = PaletteHandle;
        break;
    case QMetaType::QPixmap:
        picture.Type = picTypeBitmap;
        picture.Image = Handle.value<QPixmap>().toImage();
        picture.ColourTable = PaletteHandle;
        break;
    case QMetaType::QIcon:
        picture.Type = picTypeIcon;
        picture.Icon = Handle.value<QIcon>();
        break;
    default:
        if (Handle.metaType() == QMetaType::fromType<MetafileHandle>()) {
            const auto metafile = Handle.value<MetafileHandle>();
            // Bytes of an enhanced metafile are refused here, and so are bytes of neither kind,
            // because an empty optional compares unequal too.
            if (MetafileKindOf(metafile.Bytes) != MetafileKind::Windows)
                return std::nullopt;
            picture.Type = picTypeMetafile;
            // When the records fail to play, the result is still a picture of type
            // picTypeMetafile, with an empty recording and both extents 0.
            if (const auto enhanced = MetafileToEnhMetafile(metafile)) {
                picture.Metafile = enhanced->Picture;
                // QRect::right() is the last column inside, so bounds that start at 0 and are 100
                // wide give 99, and the extent becomes 100.
                picture.ExtentX = enhanced->Picture.boundingRect().right() + 1;
                picture.ExtentY = enhanced->Picture.boundingRect().bottom() + 1;
            }
            return picture;
        }
        if (Handle.metaType() == QMetaType::fromType<EnhMetafileHandle>()) {
            picture.Type = picTypeEnhMetafile;
            picture.Metafile = Handle.value<EnhMetafileHandle>().Picture;
            return picture;
        }
        return std::nullopt;
    }
    // The metafile branches have returned by now. A null pixmap turns into a null image and is
    // caught here.
    if (picture.Type == picTypeBitmap ? picture.Image.isNull() : picture.Icon.isNull())
        return std::nullopt;
    return picture;
}

std::optional<EnhMetafileHandle> MetafileToEnhMetafile(const MetafileHandle &Metafile)
{
    std::optional<QPicture> played = PlayMetafile(Metafile.Bytes);
    if (!played)
        return std::nullopt;
    return EnhMetafileHandle{*played};
}

Palette HalftonePalette(int depth)
{
    Palette table;
    if (depth <= 1) {
        table << qRgb(0, 0, 0) << qRgb(255, 255, 255);
    } else if (depth <= 4) {
        // The sixteen colours of the standard display.
        const int colours[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto &c : colours)
            table << qRgb(c[0], c[1], c[2]);
    } else {
        // A 6 x 6 x 6 colour cube and 40 greys between its steps.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table << qRgb(r * 51, g * 51, b * 51);
        // The cube takes 216 entries and leaves 40. Here i runs from 1 to 40 and gives 6, 12, 18
        // and so on up to 248; none of these is a multiple of 51, so the table ends at exactly
        // 256.
        for (int i = 1; table.size() < kMaxPaletteEntries; ++i) {
            const int grey = i * 255 / 41;
            if (grey % 51 != 0)
                table << qRgb(grey, grey, grey);
        }
    }
    return table;
}

QImage CopyBitmapAsDIB(const QImage &Source, int32_t Kind, int32_t Width, int32_t Height, int32_t Depth,
                       int32_t StretchBltMode, std::optional<Palette> &PaletteHandle, int32_t Flags)
{
    if (Source.isNull() || Depth < 0)
        return {};
    if (Depth > 1 && Depth != 4 && Depth != 8 && Depth != 16 && Depth != 24 && Depth != 32)
        return {};
    // A colour table holds 256 entries; a larger palette is refused.
    if (PaletteHandle && PaletteHandle->size() > kMaxPaletteEntries)
        return {};

    // Each side is settled alone, without keeping proportions: a 200 x 100 source with Width 0 and
    // Height -50 gives 200 x 50.
    const QSize size(Width == 0 ? Source.width() : std::abs(Width), Height == 0 ? Source.height() : std::abs(Height));
    // A depth taken from the source has not passed the check above; one such as 64 ends in the
    // default case below as a null image.
    const int depth = Depth == 0 ? Source.depth() : Depth;
    if (Kind == bkChoose)
        Kind = bkDIBSection; // a QImage always holds its own bits

    // Holds a value exactly when the copy is indexed (8 bits or less), which the later tests of it
    // rely on. An empty palette from the caller counts as none.
    std::optional<Palette> palette;
    if (depth <= 8) {
        if (!PaletteHandle || PaletteHandle->isEmpty() || (Flags & cbfAlwaysHalftonePalette))
            palette = HalftonePalette(depth);
        else
            palette = *PaletteHandle;
    }

    // Scale when asked, when there is no palette or when the size changes;
    // smoothly in halftone mode, and with flag 8 where a palette is in use.
    QImage scaled = Source;
    const bool stretch = (Flags & cbfAlwaysStretch) || !palette || size != Source.size();
    if (stretch && size != Source.size()) {
        // Scaling comes before the colour conversion, so shades blended by smoothing are still
        // mapped to the table.
        const bool smooth = StretchBltMode == smHalftone || ((Flags & cbfAlwaysStretch) && palette);
        scaled = Source.scaled(size, Qt::IgnoreAspectRatio, smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    }

    QImage copy;
    switch (depth) {
    case 1:
        // One bit can index two colours, so a longer palette is cut to its first two entries.
        copy = scaled.convertToFormat(QImage::Format_Mono, palette->mid(0, 2), Qt::ThresholdDither);
        break;
    case 4:
    case 8:
        copy = scaled.convertToFormat(QImage::Format_Indexed8, *palette, Qt::ThresholdDither);
        // setColorTable swaps the colours without remapping the pixel indexes.
        if (!copy.isNull() && copy.colorCount() != palette->size())
            copy.setColorTable(*palette);
        break;
    case 16: copy = scaled.convertToFormat(QImage::Format_RGB16); break;
    case 24: copy = scaled.convertToFormat(QImage::Format_RGB888); break;
    case 32:
        copy = scaled.convertToFormat(scaled.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        break;
    default: return {};
    }
    if (copy.isNull())
        return {};

    // Reached only after a good conversion, so a failed copy leaves the caller's palette
    // untouched. Handing back wins over clearing: with flags 6 a device-dependent 8-bit copy
    // returns its table, while a 24-bit one clears the caller's.
    if (palette && (Flags & cbfReturnPalette) && Kind == bkDeviceDependent)
        PaletteHandle = palette;
    else if (Flags & cbfDeletePalette)
        PaletteHandle.reset();
    return copy;
}

} // namespace ql
