#pragma once
// The answer of the spreadsheet reader's own process: the worksheets of a
// workbook as rows of texts, and nothing else. The reader writes it, the
// wizard reads it and takes nothing that is not exactly such an answer (a
// reader that failed half-way, or wrote anything else, gives none).
//
//   NEWSROOM-SHEETS 1
//   S 1 <name>               a sheet, 1 when its cells could be read
//   R<TAB><cell><TAB><cell>  a row of the last sheet, each cell after a tab
//   END
// Texts are UTF-8 with "\\", tab, line feed and carriage return written as
// \\, \t, \n and \r.
#include <QByteArray>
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

    bool operator==(const SpreadsheetSheet &) const = default;
};

QByteArray EncodeSpreadsheetAnswer(const std::vector<SpreadsheetSheet> &sheets);
// False, with `sheets` emptied, for anything but a whole answer.
bool DecodeSpreadsheetAnswer(const QByteArray &answer, std::vector<SpreadsheetSheet> &sheets);

} // namespace desk::importwizard
