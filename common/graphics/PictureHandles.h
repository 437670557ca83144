#pragma once
// Pictures made from images, and resized copies of images at a chosen colour
// depth: what the picture commands of the cart details and the import use to
// fit a chosen picture to the size a cart picture needs.
//
// An image here is a QImage, which owns its pixels, so a picture made from it
// never has to release anything and a failed one leaves nothing behind.
// A Windows metafile is its file's bytes (MetafileHandle), and an enhanced
// metafile the picture recorded from one (EnhMetafileHandle, see
// Metafile.h); a handle of no such kind gives no picture.

#include <QIcon>
#include <QImage>
#include <QByteArray>
#include <QList>
#include <QPicture>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace ql {

// A colour table of at most 256 entries.
using Palette = QList<QRgb>;

enum PictureType : int16_t {
    picTypeNone = 0,
    picTypeBitmap = 1,
    picTypeMetafile = 2,
    picTypeIcon = 3,
    picTypeEnhMetafile = 4,
};

// A Windows metafile (WMF or EMF): the bytes of its file.
struct MetafileHandle {
    QByteArray Bytes;
};
// An enhanced metafile: the records played into a picture, whose bounding
// rectangle is its bounds.
struct EnhMetafileHandle {
    QPicture Picture = QPicture();
};

// A picture value: a bitmap (its image and the palette it came with), an
// icon, or a metafile (its picture, and for a Windows metafile the extent
// taken from its enhanced copy).
struct StdPicture {
    PictureType Type = picTypeNone;
    QImage Image;
    QIcon Icon;
    Palette ColourTable;
    QPicture Metafile = QPicture();
    int32_t ExtentX = 0;
    int32_t ExtentY = 0;
};

// The enhanced copy of a Windows metafile: its records played into a
// recording; std::nullopt when the metafile is damaged.
std::optional<EnhMetafileHandle> MetafileToEnhMetafile(const MetafileHandle &Metafile);

// The picture of an image (a QImage or QPixmap in the handle), an icon (a
// QIcon), a Windows metafile (a MetafileHandle: its extent is the right and
// bottom of its enhanced copy's bounds, 0 without a copy) or an enhanced
// metafile (an EnhMetafileHandle); no picture for anything else. Own and DeleteOnFailure need no work:
// the picture owns its pixels either way, and no handle is left to release.
std::optional<StdPicture> HandleToPicture(const QVariant &Handle, bool Own = true, const Palette &PaletteHandle = {},
                                          bool DeleteOnFailure = false);

enum BitmapKind : int32_t {
    bkChoose = 0,
    bkDeviceDependent = 1,
    bkDIBSection = 2,
};

// Flags of CopyBitmapAsDIB.
enum CopyBitmapFlag : int32_t {
    cbfAlwaysHalftonePalette = 1, // make the halftone palette at 8 bits or less even when one is given
    cbfReturnPalette = 2,         // hand the palette used back when a device-dependent copy is made
    cbfDeletePalette = 4,         // clear the caller's palette after use
    cbfAlwaysStretch = 8,         // always scale, smoothly where a palette is in use
};

// Stretch modes; HALFTONE scales smoothly, the others pick pixels.
enum StretchMode : int32_t {
    smBlackOnWhite = 1,
    smWhiteOnBlack = 2,
    smColorOnColor = 3,
    smHalftone = 4,
};

// A copy of Source at Width x Height (0: the source's; a negative size counts
// as its absolute value) and Depth bits per pixel (0: the source's; else 1,
// 4, 8, 16, 24 or 32). At 8 bits or less the copy takes its colour table from
// PaletteHandle, or from a halftone table (256 colours at 8 bits, 16 at 4, black
// and white at 1) when none is given or flag 1 is set; a 4-bit copy is held
// in an 8-bit image with a 16-entry table. A null image when the source is
// null, the depth is not one of these, or the palette has more than 256
// entries. PaletteHandle receives the palette used with flag 2 and a
// device-dependent copy, and is cleared with flag 4 otherwise.
QImage CopyBitmapAsDIB(const QImage &Source, int32_t Kind, int32_t Width, int32_t Height, int32_t Depth,
                       int32_t StretchBltMode, std::optional<Palette> &PaletteHandle, int32_t Flags);

// The halftone colour table of a depth (1, 4 or 8 bits).
Palette HalftonePalette(int depth);

} // namespace ql
