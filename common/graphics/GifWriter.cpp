/*
 * Turns a picture into GIF bytes in memory with giflib and can then write them to a file.
 * indexed() reduces the picture to palette indices and, where needed, reserves an entry for
 * transparency. EncodeGif() copies that palette into a giflib colour map and sends the screen
 * description, the optional transparency extension, the image description and the rows, in that
 * order. giflib hands its output to appendBytes(), which collects it in a byte array. Encoding
 * finishes before the file is touched, so a failure there leaves the path alone.
 */
#include "GifWriter.h"

#include "config/FileModes.h"

#include <QFileInfo>
#include <gif_lib.h>

#include <vector>

namespace ql {

namespace {

int appendBytes(GifFileType *gif, const GifByteType *bytes, int length)
{
    // UserData is the QByteArray given to EGifOpen(), so it must outlive the encoder. Returning
    // the full length tells giflib the write succeeded.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

// The picture with at most 256 colours and its colour table; the index of
// the transparent entry, or -1.
QImage indexed(const QImage &picture, int *transparent)
{
    *transparent = -1;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    bool hasTransparency = false;
    for (int y = 0; y < argb.height() && !hasTransparency; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        // GIF has no partial transparency: a pixel with alpha 127 becomes fully transparent, one
        // with 128 fully opaque.
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) < 128) {
                hasTransparency = true;
                break;
            }
    }
    // Qt keeps the picture's own colours when there are 256 or fewer and
    // otherwise diffuses the error over a table of its making; one entry is
    // kept back for transparency where the picture needs it.
    QImage opaque = argb.convertToFormat(QImage::Format_RGB32);
    QImage result = opaque.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    if (!hasTransparency)
        return result;
    QList<QRgb> table = result.colorTable();
    if (table.size() >= 256) {
        // Make room by merging the last entry into the one before it.
        for (int y = 0; y < result.height(); ++y) {
            uchar *row = result.scanLine(y);
            for (int x = 0; x < result.width(); ++x)
                if (row[x] == 255)
                    row[x] = 254;
        }
        // Entry 255 is free now, so a full table ends as 255 colours plus the transparent entry at
        // index 255.
        table.resize(255);
    }
    *transparent = int(table.size());
    table.append(qRgb(0, 0, 0));
    result.setColorTable(table);
    // Opacity is looked up in argb, since the conversion to RGB32 dropped it from the result.
    for (int y = 0; y < result.height(); ++y) {
        uchar *row = result.scanLine(y);
        const auto *source = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (qAlpha(source[x]) < 128)
                row[x] = uchar(*transparent);
    }
    return result;
}

QString failure(int code)
{
    const char *text = GifErrorString(code);
    return QStringLiteral("The GIF picture could not be written (%1).")
        .arg(text ? QString::fromLatin1(text) : QString::number(code));
}

} // namespace

QByteArray EncodeGif(const QImage &picture, QString *error)
{
    if (picture.isNull()) {
        if (error)
            *error = QStringLiteral("There is no picture to write as a GIF.");
        return {};
    }
    if (picture.width() > 65535 || picture.height() > 65535) {
        if (error)
            *error = QStringLiteral("A GIF picture is at most 65535 pixels wide and high.");
        return {};
    }
    int transparent = -1;
    const QImage image = indexed(picture, &transparent);
    const QList<QRgb> table = image.colorTable();
    // The table's size is a power of two from 2 to 256.
    int bits = 1;
    // giflib accepts only powers of two: 5 colours give 3 bits and a map of 8, a single colour
    // gives 1 bit and a map of 2.
    while ((1 << bits) < table.size())
        ++bits;
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    if (!map) {
        if (error)
            *error = failure(E_GIF_ERR_NOT_ENOUGH_MEM);
        return {};
    }
    // The map may be larger than the table; the spare entries are made black, and no pixel uses
    // them.
    for (int i = 0; i < map->ColorCount; ++i) {
        const QRgb colour = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        map->Colors[i] = {GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }

    QByteArray bytes;
    int code = 0;
    GifFileType *gif = EGifOpen(&bytes, appendBytes, &code);
    if (!gif) {
        GifFreeMapObject(map);
        if (error)
            *error = failure(code);
        return {};
    }
    bool ok = true;
    if (transparent >= 0) {
        // Transparency needs the GIF89a form, and the version must be chosen before the screen
        // description writes the file's signature.
        EGifSetGifVersion(gif, true);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = transparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) != GIF_ERROR &&
             EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR;
    } else {
        ok = EGifPutScreenDesc(gif, image.width(), image.height(), bits, 0, map) != GIF_ERROR;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) != GIF_ERROR;
    std::vector<GifPixelType> line(size_t(image.width()));
    for (int y = 0; ok && y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        // EGifPutLine() takes a writable buffer, so the row is copied out of the constant image.
        // The first width bytes are the pixels; the scan line may be padded after them.
        std::copy(row, row + image.width(), line.begin());
        ok = EGifPutLine(gif, line.data(), image.width()) != GIF_ERROR;
    }
    // Read before closing, because EGifCloseFile() frees gif.
    const int lastError = gif->Error;
    // Closing writes the trailer and can fail by itself; after an earlier failure that one's code
    // is kept instead.
    if (EGifCloseFile(gif, &code) == GIF_ERROR && ok) {
        ok = false;
    } else if (!ok) {
        code = lastError;
    }
    // giflib made its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(map);
    if (!ok) {
        if (error)
            *error = failure(code);
        return {};
    }
    return bytes;
}

bool WriteGif(const QImage &picture, const QString &path, QString *error)
{
    const QByteArray bytes = EncodeGif(picture, error);
    if (bytes.isEmpty())
        return false;
    return config::WriteSecretFile(path, bytes, config::SecretReaders::Group, error);
}

bool IsGifPath(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0;
}

} // namespace ql
