#include "HTMLPrinter.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPointer>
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

namespace {

template <class Dialog>
int runOwned(Dialog *made, const std::function<int(Dialog &)> &run)
{
    const QPointer<Dialog> dialog(made);
    const int answer = run(*dialog);
    if (!dialog)
        return QDialog::Rejected;
    delete dialog.data();
    return answer;
}

} // namespace

int RunPrintDialog(QPrintDialog *dialog) { return runOwned(dialog, printerSeams().printDialog); }

int RunPageSetupDialog(QPageSetupDialog *dialog) { return runOwned(dialog, printerSeams().pageSetupDialog); }

bool HTMLPrinter::Print(bool displayDialog, QWidget *owner, QString *error)
{
    QPrinter printer(QPrinter::HighResolution);
    if (chosenLayout().isValid())
        printer.setPageLayout(chosenLayout());
    printerSeams().preparePrinter(printer);
    if (displayDialog) {
        // The busy pointer of the print must not hide the dialog.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int answer = RunPrintDialog(new QPrintDialog(&printer, owner));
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
    if (RunPageSetupDialog(new QPageSetupDialog(&printer, owner)) == QDialog::Accepted)
        chosenLayout() = printer.pageLayout();
}

} // namespace desk
