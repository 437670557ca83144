// Disc title (CDDB) answers: the lines of any "cddb read" answer give an
// album whose every value is free of control characters, with at most 99
// tracks, each with its title, and whose track lookups stay within the album.

#include "FuzzSupport.h"

#include "cd/CddbClient.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    const cd::CddbAlbum album = cd::CddbClient::ParseEntry(lines);
    for (const QString *value : {&album.Artist, &album.Title, &album.Genre, &album.Year})
        FUZZ_CHECK(!fuzzing::hasControlCharacter(*value), QStringLiteral("a control character in [%1]").arg(*value));
    for (const QString &title : album.TrackTitles)
        FUZZ_CHECK(!fuzzing::hasControlCharacter(title), QStringLiteral("a control character in the track title [%1]").arg(title));
    FUZZ_CHECK(album.TrackCount == album.TrackTitles.size() && album.TrackCount <= 99,
               QStringLiteral("%1 tracks, %2 titles").arg(album.TrackCount).arg(album.TrackTitles.size()));
    for (int32_t t = -1; t <= album.TrackCount + 1 && t < 200; ++t)
        album.TrackTitle(t);
    return 0;
}
