#include "HTMLPrinter.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace desk {

namespace {

// The installed printers and the printer that writes a PDF file, which Qt
// offers on every workstation that can print at all: a story can always be
// printed to a file.
int systemPrinterCount()
{
    QPrinter file;
    file.setOutputFormat(QPrinter::PdfFormat);
    return int(QPrinterInfo::availablePrinters().size()) + (file.outputFormat() == QPrinter::PdfFormat ? 1 : 0);
}

PrinterSeams systemSeams()
{
    PrinterSeams seams;
    seams.printerCount = systemPrinterCount;
    seams.printDialog = [](QPrintDialog &dialog) { return dialog.exec(); };
    seams.pageSetupDialog = [](QPageSetupDialog &dialog) { return dialog.exec(); };
    seams.preparePrinter = [](QPrinter &) {};
    return seams;
}

// The page layout chosen in the page set-up, kept for the run.
QPageLayout &chosenLayout()
{
    static QPageLayout layout;
    return layout;
}

} // namespace

PrinterSeams &printerSeams()
{
    static PrinterSeams seams = systemSeams();
    return seams;
}

void resetPrinterSeams()
{
    printerSeams() = systemSeams();
    chosenLayout() = QPageLayout();
}

void HTMLPrinter::Clear()
{
    m_document.clear();
    m_document.setDefaultStyleSheet(QString());
}

bool HTMLPrinter::Print(bool displayDialog, QWidget *owner, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (chosenLayout().isValid())
        printer.setPageLayout(chosenLayout());
    printerSeams().preparePrinter(printer);
    if (displayDialog) {
        QPrintDialog dialog(&printer, owner);
        // The busy pointer of the print must not hide the dialog.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int answer = printerSeams().printDialog(dialog);
        QApplication::restoreOverrideCursor();
        if (answer != QDialog::Accepted)
            return true;
    }
    m_document.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("The printer '%1' reported an error").arg(printer.printerName());
        return false;
    }
    return true;
}

void HTMLPrinter::PageSetup(QWidget *owner)
{
    QPrinter printer(QPrinter::HighResolution);
    if (chosenLayout().isValid())
        printer.setPageLayout(chosenLayout());
    printerSeams().preparePrinter(printer);
    QPageSetupDialog dialog(&printer, owner);
    if (printerSeams().pageSetupDialog(dialog) == QDialog::Accepted)
        chosenLayout() = printer.pageLayout();
}

} // namespace desk
