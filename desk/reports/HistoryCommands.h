#pragma once
// The print and export commands of the history windows, on the window's
// list. Printing asks the print dialog for the printer, the copies and the
// range (the selection is offered, and preset when two or more rows are
// selected), prints every copy through a new list printer and tells the
// outcome once, naming the printer; a failure tells why and stops. Export
// asks for a CSV file (starting in the user's last export folder, else the
// documents folder), remembers the folder for the user and writes all rows,
// or only the selected ones when two or more are selected.

#include <QString>

class QTreeWidget;
class QWidget;

namespace desk {

struct HistoryPrintTexts {
    QString dialogTitle; // the print dialog's title
    QString heading;     // printed above the table
    QString failure;     // followed by the printer's name and the reason
    QString success;     // followed by the printer's name
};

void PrintHistoryList(QTreeWidget *list, QWidget *owner, const HistoryPrintTexts &texts);
// `lastFile` is the file chosen last time in the window, offered again.
void ExportHistoryList(QTreeWidget *list, QString &lastFile);

// The per-user value that keeps the export folder.
inline constexpr const char *kExportPathSetting = "DirectoryHistory.CSVExportPath";

} // namespace desk
