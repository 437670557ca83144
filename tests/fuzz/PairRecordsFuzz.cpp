// The name=value texts that carry outside values: the import wizard's row
// records and the drag texts. Values made from the input are written under
// their names; each reads back as itself, and a name that was not written
// reads as nothing, whatever the values hold (" ItemCutID=", quotes, "=").
// The input is also read as a record and as a drag text, which must end.

#include "FuzzSupport.h"

#include "DragText.h"
#include "import/ImportFileRow.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

const char *const kNames[] = {"FileName",  "ItemTitle", "ItemArtist",  "ItemDescription", "ItemAlbum",
                              "ItemContentType", "ItemGenre", "ItemCutID", "Composer", "Reference"};
constexpr int kNameCount = int(sizeof kNames / sizeof kNames[0]);

QString valueFrom(FuzzedDataProvider &input)
{
    const std::string raw = input.ConsumeRandomLengthString(80);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool dragText = input.ConsumeBool();
    if (input.ConsumeBool()) {
        const std::string rest = input.ConsumeRemainingBytesAsString();
        const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
        for (const char *name : kNames) {
            desk::importwizard::RecordValue(text, QString::fromLatin1(name));
            newscore::DragTextReader(text).valueEx(QString::fromLatin1(name));
        }
        newscore::NewsItemDragText::read(text);
        newscore::CartDragText::read(text);
        return 0;
    }

    // Each name at most once, in an order the input chooses.
    QString values[kNameCount];
    bool written[kNameCount] = {};
    QString record;
    newscore::DragTextBuilder builder(newscore::kCartDragTag);
    while (input.remaining_bytes() > 0) {
        const int index = input.ConsumeIntegralInRange<int>(0, kNameCount - 1);
        if (written[index])
            continue;
        written[index] = true;
        values[index] = valueFrom(input);
        const QString name = QString::fromLatin1(kNames[index]);
        if (dragText)
            builder.add(name, values[index]);
        else
            record = desk::importwizard::AppendRecordPair(record, name, values[index]);
    }
    const QString text = dragText ? builder.text() : record;
    const newscore::DragTextReader reader(text);
    for (int i = 0; i < kNameCount; ++i) {
        const QString name = QString::fromLatin1(kNames[i]);
        const QString read = dragText ? reader.value(name) : desk::importwizard::RecordValue(text, name);
        FUZZ_CHECK(read == (written[i] ? values[i] : QString()),
                   QStringLiteral("%1 reads as [%2], wrote [%3] in: %4").arg(name, read, values[i], text));
        if (dragText)
            FUZZ_CHECK(reader.valueEx(name) == read, QStringLiteral("the two lookups differ for ") + name);
    }
    return 0;
}
