// newsroom-sheet-reader <workbook>: writes the workbook's worksheets as rows
// of texts on its standard output (see SpreadsheetAnswer.h) and ends with 0;
// a file that is no workbook gives "ERROR <libfreexl's number>" and 2, wrong
// arguments 1. The import wizard starts it for each spreadsheet list, so
// that what libfreexl does with a damaged file stays in this process.

#include "SpreadsheetWorkbook.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// No workbook an import list comes from needs more than this.
constexpr rlim_t kMemoryBytes = rlim_t(1) << 30;

// The address space this process has now (an instrumented build reserves
// terabytes of it before main), so that the limit bounds what reading adds.
rlim_t addressSpaceNow()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

void limitMemory()
{
    const rlimit memory{addressSpaceNow() + kMemoryBytes, addressSpaceNow() + kMemoryBytes};
    setrlimit(RLIMIT_AS, &memory);
}

} // namespace

int main(int argc, char **argv)
{
    limitMemory();
    if (argc != 2) {
        std::fputs("usage: newsroom-sheet-reader <workbook>\n", stderr);
        return 1;
    }
    const QString path = QFile::decodeName(argv[1]);
    std::vector<desk::importwizard::SpreadsheetSheet> sheets;
    int error = 0;
    if (!desk::importwizard::ReadWorkbook(path, sheets, error)) {
        std::printf("ERROR %d\n", error);
        return 2;
    }
    const QByteArray answer = desk::importwizard::EncodeSpreadsheetAnswer(sheets);
    return std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout) == size_t(answer.size()) &&
                   std::fflush(stdout) == 0
               ? 0
               : 3;
}
