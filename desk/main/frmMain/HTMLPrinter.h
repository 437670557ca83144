#pragma once
// The main window's hidden printer of HTML pages (wbPrinter): a rich-text
// document that is cleared, given its style rules and HTML, and printed
// through Qt's print support, after the print dialog when asked. Our own
// pages only: nothing is fetched from the network.
//
// The printers seam lets tests count printers and point the printer at a
// PDF file without a dialog or a print server.

#include <QString>
#include <QTextDocument>
#include <functional>

class QPageSetupDialog;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace desk {

struct PrinterSeams {
    // How many printers the system has: those installed and the PDF file.
    std::function<int()> printerCount;
    // Runs the print dialog; QDialog::Accepted to print.
    std::function<int(QPrintDialog &)> printDialog;
    // Runs the page set-up dialog.
    std::function<int(QPageSetupDialog &)> pageSetupDialog;
    // Called on every printer before it is used (tests make it a PDF file).
    std::function<void(QPrinter &)> preparePrinter;
};
PrinterSeams &printerSeams();
// Puts the seams back to the system's own.
void resetPrinterSeams();
// Run a dialog made on the heap over its owner through the seam and free it.
// The owner may go while the dialog waits, taking it along: that answers
// Rejected, and the dialog is not freed twice.
int RunPrintDialog(QPrintDialog *dialog);
int RunPageSetupDialog(QPageSetupDialog *dialog);

class HTMLPrinter {
public:
    void Clear();
    QTextDocument &Document() { return m_document; }
    void SetHTML(const QString &html) { m_document.setHtml(html); }
    // Prints the document; with `displayDialog` the print dialog comes first
    // and a cancel there prints nothing (and is no error). False, with the
    // reason in `error`, when the printer fails.
    bool Print(bool displayDialog, QWidget *owner, QString *error);
    // The page set-up dialog for the printer the next print uses.
    void PageSetup(QWidget *owner);

private:
    QTextDocument m_document;
};

} // namespace desk
