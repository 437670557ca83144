// Instant-cart set records: any 5376 bytes read as a record and written
// again are the same bytes (texts in Windows-1252, the bytes it leaves
// unused and a leading byte-order mark included); texts written into a
// record read back as themselves where the code page holds them.

#include "FuzzSupport.h"

#include "ICSetRecord.h"

using InstantCartsFN::ICSetRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))
                                 .left(InstantCartsFN::kRecordSize)
                                 .leftJustified(InstantCartsFN::kRecordSize, '\0');
    const ICSetRecord record = ICSetRecord::fromBytes(bytes);
    FUZZ_CHECK(record.toBytes() == bytes, QStringLiteral("a record read and written changed"));
    FUZZ_CHECK(record.Title.size() == InstantCartsFN::kTitleSize, QStringLiteral("a title of another length"));

    // The input's first bytes as a UTF-8 title: characters of the code page
    // come back, any other one as "?".
    const QString title = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(std::min<size_t>(size, 64)))
                              .left(InstantCartsFN::kTitleSize);
    const ICSetRecord again = ICSetRecord::fromBytes(ICSetRecord::titled(title).toBytes());
    const QString padded = title.leftJustified(InstantCartsFN::kTitleSize, u' ');
    for (qsizetype i = 0; i < padded.size(); ++i)
        FUZZ_CHECK(again.Title.at(i) == padded.at(i) || again.Title.at(i) == u'?',
                   QStringLiteral("character %1 of the title changed").arg(i));
    return 0;
}
