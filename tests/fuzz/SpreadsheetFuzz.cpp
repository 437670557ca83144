// Spreadsheet lists. Chosen by the first byte:
// - a workbook made from the input, read as the wizard reads it, through the
//   reader's own process: the wizard gets sheets or a reason, never a fault,
//   whatever libfreexl does with the file, and within the reader's time;
// - any bytes as the reader's answer: they give no sheets or, written again,
//   the same answer.

#include "FuzzSupport.h"

#include "import/ImportListSpreadsheet.h"

#include <QElapsedTimer>

using namespace desk::importwizard;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    std::vector<SpreadsheetSheet> sheets;
    if (data[0] & 1) {
        if (DecodeSpreadsheetAnswer(bytes, sheets)) {
            std::vector<SpreadsheetSheet> again;
            FUZZ_CHECK(DecodeSpreadsheetAnswer(EncodeSpreadsheetAnswer(sheets), again) && again == sheets,
                       QStringLiteral("an answer read and written reads otherwise"));
        }
        return 0;
    }
    const QString path = fuzzing::writeScratchFile(QStringLiteral("list.xls"), bytes);
    QString error;
    QElapsedTimer clock;
    clock.start();
    const bool read = ReadSpreadsheetSheets(path, sheets, error);
    FUZZ_CHECK(read || (!error.isEmpty() && sheets.empty()),
               QStringLiteral("a refusal without a reason"));
    FUZZ_CHECK(clock.elapsed() < 35000, QStringLiteral("the reader took %1 ms").arg(clock.elapsed()));
    return 0;
}
