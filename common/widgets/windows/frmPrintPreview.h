#pragma once
// Shows a text or a text file (plain or RTF) in a rich-text box, and prints
// it, saves it as RTF or plain text, or reads the file again. The main window
// and the recovery utility show the update-information document in it; the
// bulletin editor fills `rtfFile` itself. The caller owns the window; it is
// shown without an owner.

#include <QDialog>
#include <cstdint>
#include <functional>

class QPrintDialog;
class QPrinter;
class QPushButton;
class QTextDocument;
class QTextEdit;
class QToolBar;

namespace ql {

class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintPreview(QWidget *parent = nullptr);
    ~frmPrintPreview() override;

    // Modal 1 shows the window modal and unloads it when that ends; 0 shows
    // it modeless. Floating keeps it above every other window while open.
    void DisplayText(const QString &Information, const QString &Caption, int32_t Modal, bool Floating);
    // A missing file shows no window and reports nothing.
    void DisplayFile(const QString &Filename, const QString &Caption, int32_t Modal, bool Floating);

    // The file the box shows and "refresh" reads again; empty after
    // DisplayText and once the window unloads.
    QString DisplayedFileName() const { return m_fileName; }

    // The toolbar's commands by key ("save", "refresh", "print", any case);
    // other keys do nothing.
    void toolButtons_ButtonClick(const QString &key);
    // Takes the window out of the topmost layer, forgets the file and empties
    // the box; hides it.
    void Unload();

    // Shows the print dialog and gives its result (QDialog::Accepted when the
    // person chose to print); tests replace it to choose without a window.
    static std::function<int(QPrintDialog &)> &printDialogRunner();

    QToolBar *toolButtons;
    QPushButton *cmdOK;
    QTextEdit *rtfFile;

protected:
    // Prints the document; false when the printer reports a failure.
    virtual bool printDocument(const QTextDocument &document, QPrinter &printer);
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void readFile();
    void printContent();
    void saveContent();
    void showWith(int32_t modal, bool floating);

    QString m_fileName;
};

} // namespace ql
