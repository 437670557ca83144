#pragma once
// Spreadsheet import lists: Excel 97-2003 workbooks whose worksheets each
// hold one row a file under a first row of column names.
#include "ImportListLoad.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace desk::importwizard {

// One worksheet as text: its name and its rows, the first naming the columns.
// An empty cell is an empty text; a whole number in a numeric cell reads as
// its digits.
struct SpreadsheetSheet {
    QString name;
    std::vector<QStringList> rows;
    // False when the sheet's cells could not be read.
    bool readable = true;
};

// The worksheets of a workbook in their order; false, with the reader's
// reason in `error`, when the file cannot be opened as a workbook.
bool ReadSpreadsheetSheets(const QString &path, std::vector<SpreadsheetSheet> &sheets, QString &error);

// The row request of one data row of a sheet whose first row is `columns`
// (matched without regard to case or surrounding spaces).
ImportRowRequest SpreadsheetRowRequest(const QStringList &columns, const QStringList &cells);

// Offers each worksheet (Yes/No, No the default) and adds a row for every
// row of the sheets taken that names an existing file. A workbook that cannot
// be opened is reported and adds nothing.
ListRead ReadSpreadsheetList(ImportListLoad &load);

} // namespace desk::importwizard
