/*
 * Prints and exports the result list of a history window. Printing runs the print dialog, then
 * makes a fresh surface from printSurfaceMaker and a fresh cPrinting for each copy, and reports
 * the outcome in a message box. Export offers a path, completes the chosen name, stores its folder
 * in the user's preferences and hands the list to WriteListViewToFile. In both, a single selected
 * row does not narrow the output by default; two or more do.
 */
#include "HistoryCommands.h"

#include "ListViewExport.h"
#include "QtPrintSurface.h"
#include "cPrinting.h"

#include "frmMain/HTMLPrinter.h"
#include "widgets/windows/MainWindowServices.h"

#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace desk {

namespace {

// Counts the selected rows, stopping at 2.
int selectedRows(const QTreeWidget &list)
{
    int count = 0;
    // The callers ask only whether two or more rows are selected, so the scan ends at the second
    // one instead of walking a long list.
    for (int r = 0; r < list.topLevelItemCount() && count < 2; ++r)
        if (list.topLevelItem(r)->isSelected())
            ++count;
    return count;
}

std::shared_ptr<directory::DirectoryUser> currentUser()
{
    // No services, no directory and no current user all end in null, and the export then runs
    // without stored preferences.
    ql::MainWindowServices *services = ql::mainWindowServices();
    const std::shared_ptr<directory::Directory> dir = services ? services->Directory() : nullptr;
    return dir ? dir->CurrentUser() : nullptr;
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

void PrintHistoryList(QTreeWidget *list, QWidget *owner, const HistoryPrintTexts &texts)
{
    if (!list)
        return;
    const int selected = selectedRows(*list);
    QPrinter printer(QPrinter::HighResolution);
    printerSeams().preparePrinter(printer);
    // The list's window may be closed while the dialog waits or the events run.
    const QPointer<QTreeWidget> alive(list);
    {
        auto *dialog = new QPrintDialog(&printer, owner);
        dialog->setWindowTitle(texts.dialogTitle);
        dialog->setOption(QAbstractPrintDialog::PrintSelection, true);
        dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
        // The range is set on the printer and on the dialog, so both start from the same preset.
        printer.setPrintRange(selected >= 2 ? QPrinter::Selection : QPrinter::AllPages);
        dialog->setPrintRange(selected >= 2 ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
        if (RunPrintDialog(dialog) != QDialog::Accepted || !alive)
            return;
    }
    services::BusyPointer busy;
    QApplication::processEvents();
    if (!alive)
        return;
    // The program prints the copies itself, one document each.
    const int copies = std::max(1, printer.copyCount());
    // The loop below makes the copies, so the printer's own count goes back to 1. With 3 copies
    // asked for and the count left at 3, the copies would be multiplied to 9.
    printer.setCopyCount(1);
    const bool selectionOnly = printer.printRange() == QPrinter::Selection;
    QString device;
    for (int copy = 1; copy <= copies; ++copy) {
        // A new surface for each pass gives each copy its own document. The first failure returns,
        // so later copies are not tried and the success message is not reached.
        const std::unique_ptr<PrintSurface> surface = printSurfaceMaker()(printer);
        device = surface ? surface->DeviceName() : printer.printerName();
        if (!surface) {
            services::msgBox(texts.failure + device, services::vbInformation);
            return;
        }
        cPrinting printing(*surface);
        if (!printing.PrintListView(list, texts.heading, selectionOnly)) {
            services::msgBox(texts.failure + device + printing.GetLastError(), services::vbInformation);
            return;
        }
    }
    services::msgBox(texts.success + device, services::vbInformation);
}

void ExportHistoryList(QTreeWidget *list, QString &lastFile)
{
    if (!list || list->topLevelItemCount() == 0)
        return;
    const QString documents = documentsFolder();
    const std::shared_ptr<directory::DirectoryUser> user = currentUser();
    const QString name = QString::fromLatin1(kExportPathSetting);
    const QString folder = user ? user->Preferences().GetValue(name, documents).toString() : documents;
    // The window's last file wins over the stored folder; without one the dialog starts in that
    // folder with *.CSV as the name.
    const QString offered = lastFile.isEmpty() ? QDir(folder).filePath(QStringLiteral("*.CSV")) : lastFile;
    QString chosen = services::interaction().chooseSaveFile(
        QStringLiteral("Export Results to CSV File..."), offered,
        QStringLiteral("Comma Separated Variable Files (*.CSV *.csv);;All Files (*)"));
    if (chosen.isEmpty())
        return;
    // The name june becomes june.CSV, while june.txt keeps its suffix.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".CSV");
    const QString chosenFolder = QFileInfo(chosen).absolutePath();
    if (user)
        user->Preferences().SetValue(name, chosenFolder, documents);
    // Remembered before the write, so the same path is offered again even after a write that
    // failed.
    lastFile = chosen;
    QString error;
    if (WriteListViewToFile(*list, chosen, QStringLiteral(","), selectedRows(*list) >= 2, &error))
        services::msgBox(QStringLiteral("Your History Report has been saved into ") + chosen, services::vbInformation);
    else
        services::msgBox(QStringLiteral("Your History Report could not be saved into ") + chosen +
                             QStringLiteral(": ") + error,
                         services::vbExclamation);
}

} // namespace desk
