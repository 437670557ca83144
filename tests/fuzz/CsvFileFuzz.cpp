// The CSV file. Two halves, chosen by the first byte:
// - reading any file: it opens, every record reads, and the reading ends
//   within one record per line;
// - writing records made from the input: what the writer wrote reads back
//   the same (line breaks as spaces and form feeds left out, as the format
//   documents), after header lines and the field names.

#include "FuzzSupport.h"

#include "csv/cCSVFile.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace {

using ql::cCSVFile;

// The flag changes only the file's name; no separator is passed, so the reader has to settle on
// one itself.
void readAnyFile(const QByteArray &bytes, bool tabs)
{
    const QString path = fuzzing::writeScratchFile(tabs ? QStringLiteral("any.tsv") : QStringLiteral("any.txt"), bytes);
    cCSVFile csv;
    FUZZ_CHECK(csv.OpenFile(path) == ql::csvNoError, QStringLiteral("an existing file does not open"));
    // An upper limit, not an exact count: "a" and a line break count as 2 lines, and an empty file
    // as 1.
    const qsizetype lines = bytes.count('\n') + 1;
    QStringList record;
    qsizetype records = 0;
    // Any result other than csvNoError ends the loop. A reader that stops moving forward would
    // loop for ever, and the count against the lines catches that.
    while (csv.ReadRecord(record) == ql::csvNoError) {
        FUZZ_CHECK(++records <= lines, QStringLiteral("more records than lines"));
        bool found = false;
        // The value is not looked at; the call just has to cope with whatever name and record the
        // file gave.
        csv.GetFieldAsTimeFromRecordData(csv.FieldName(0), record, found);
    }
}

QString expectedValue(QString value)
{
    // The pair is replaced first so that it becomes one space; taken singly, its two characters
    // would give two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    return value.remove(QChar(12));
}

} // namespace

// First bytes 0 to 63, a quarter of the values, go to the reading half, with odd ones using the
// .tsv name. The others go to the writing half.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint8_t mode = input.ConsumeIntegral<uint8_t>();
    if (mode < 64) {
        const std::string rest = input.ConsumeRemainingBytesAsString();
        readAnyFile(QByteArray::fromStdString(rest), mode & 1);
        return 0;
    }

    static const char *const separators[] = {",", "\t", ";", "|"};
    // The lowest two bits choose: 64 gives a comma, 65 a tab, 66 a semicolon and 67 a bar.
    const QString separator = QString::fromLatin1(separators[mode & 3]);
    QList<QStringList> written;
    // At most 20 records of 1 to 6 fields keep a run short.
    while (input.remaining_bytes() > 0 && written.size() < 20) {
        QStringList record;
        const int fields = input.ConsumeIntegralInRange<int>(1, 6);
        for (int f = 0; f < fields; ++f) {
            const std::string raw = input.ConsumeRandomLengthString(24);
            // fromUtf8 turns invalid bytes into replacement characters, so the comparison is
            // between proper strings and not raw bytes.
            record.append(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
        }
        written.append(record);
    }
    if (written.isEmpty())
        return 0;

    const QString path = fuzzing::scratchFolder() + QStringLiteral("/written.txt");
    {
        // The writer lives in a block of its own, so it is destroyed before the file is opened for
        // reading.
        cCSVFile csv;
        FUZZ_CHECK(csv.CreateFile(path, true, QStringLiteral("1.0"), separator) == ql::csvNoError,
                   QStringLiteral("cannot create"));
        FUZZ_CHECK(csv.WriteHeader(ql::ApplicationObject{QStringLiteral("Fuzz"), 1, 2, 3}) == ql::csvNoError,
                   QStringLiteral("no header"));
        // Two names are written whatever the width of the records, so records of one field or of
        // six must read back unchanged as well.
        FUZZ_CHECK(csv.WriteFields({QStringLiteral("A"), QStringLiteral("B")}) == ql::csvNoError,
                   QStringLiteral("no fields"));
        for (const QStringList &record : written) {
            QVariantList values;
            for (const QString &value : record)
                values.append(value);
            FUZZ_CHECK(csv.WriteRecord(values) == ql::csvNoError, QStringLiteral("cannot write"));
        }
    }
    cCSVFile csv;
    FUZZ_CHECK(csv.OpenFile(path, separator) == ql::csvNoError, QStringLiteral("cannot open"));
    FUZZ_CHECK(csv.Separator() == separator, QStringLiteral("the separator reads as ") + csv.Separator());
    QStringList record;
    for (const QStringList &wrote : written) {
        FUZZ_CHECK(csv.ReadRecord(record) == ql::csvNoError, QStringLiteral("a record is missing"));
        QStringList expected;
        for (const QString &value : wrote)
            expected.append(expectedValue(value));
        FUZZ_CHECK(record == expected, QStringLiteral("wrote [%1] read [%2] file:\n%3")
                                           .arg(expected.join(u'|'), record.join(u'|'),
                                                QString::fromUtf8(fuzzing::readFile(path))));
    }
    // After the last record the answer must be the end of the file exactly; an extra blank record
    // or another error fails here.
    FUZZ_CHECK(csv.ReadRecord(record) == ql::csvEndOfFile, QStringLiteral("a record too many"));
    return 0;
}
