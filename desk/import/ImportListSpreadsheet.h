#pragma once
// Spreadsheet import lists: Excel 97-2003 workbooks whose worksheets each
// hold one row a file under a first row of column names.
#include "ImportListLoad.h"
#include "SpreadsheetAnswer.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace desk::importwizard {

// The worksheets of a workbook in their order, read by newsroom-sheet-reader
// (beside the program) in a process of its own with limits on its time and
// memory; false, with the reason in `error` (libfreexl's error number for a
// file that is no workbook), when the file cannot be read as a workbook or
// the reader gives no whole answer.
bool ReadSpreadsheetSheets(const QString &path, std::vector<SpreadsheetSheet> &sheets, QString &error);

// The row request of one data row of a sheet whose first row is `columns`
// (matched without regard to case or surrounding spaces).
ImportRowRequest SpreadsheetRowRequest(const QStringList &columns, const QStringList &cells);

// Offers each worksheet (Yes/No, No the default) and adds a row for every
// row of the sheets taken that names an existing file. A workbook that cannot
// be opened is reported and adds nothing.
ListRead ReadSpreadsheetList(ImportListLoad &load);

} // namespace desk::importwizard
