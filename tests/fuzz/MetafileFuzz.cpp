// Windows metafiles (WMF and EMF) from outside: the player never reads past
// its input or draws out of bounds, and agrees with itself: a file it plays
// into a recording it also draws, at its own size and at a small one.

#include "FuzzSupport.h"

#include "graphics/Metafile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<QPicture> picture = ql::PlayMetafile(bytes, &error);
    FUZZ_CHECK(picture || !error.isEmpty(), QStringLiteral("refused without a sentence"));
    if (!picture)
        return 0;
    // Large pictures are drawn small, so a run stays quick.
    const QSize own = picture->boundingRect().size();
    const QSize drawn = own.width() * own.height() <= 512 * 512 ? QSize() : QSize(64, 64);
    const QImage image = ql::MetafileImage(bytes, drawn, &error);
    FUZZ_CHECK(!image.isNull(), QStringLiteral("played but not drawn: %1").arg(error));
    return 0;
}
