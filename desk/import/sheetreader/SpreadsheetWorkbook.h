#pragma once
// The worksheets of an Excel 97-2003 workbook through libfreexl, read in the
// spreadsheet reader's own process only: a fault of the library ends that
// process, never the wizard.
#include "import/SpreadsheetAnswer.h"

namespace desk::importwizard {

// The worksheets in their order; false, with libfreexl's error number in
// `error`, when the file cannot be opened as a workbook.
bool ReadWorkbook(const QString &path, std::vector<SpreadsheetSheet> &sheets, int &error);

} // namespace desk::importwizard
