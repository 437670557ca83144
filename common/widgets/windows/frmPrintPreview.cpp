/*
 * Fills an editable rich-text box from a string or a file and shows it modal or modeless, with
 * toolbar commands to save, re-read and print what the box holds. DisplayText and DisplayFile both
 * end in showWith; the toolbar actions pass their key to toolButtons_ButtonClick, which picks the
 * private method. m_fileName links the parts: DisplayFile sets it, readFile loads from it,
 * saveContent proposes its name and Unload clears it. One closing can run Unload more than once,
 * so it must stay repeatable.
 */
#include "frmPrintPreview.h"

#include "WindowPlacement.h"
#include "config/TextDecoding.h"
#include "errors/ErrorReporting.h"
#include "services/Interaction.h"
#include "text/RtfReader.h"
#include "text/RtfWriter.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

namespace ql {

namespace {

// The run time's numbers of the failures reported.
constexpr int32_t kPrinterError = 482;
constexpr int32_t kPathFileAccessError = 75;

} // namespace

// Hands out a reference to one function object shared by the whole process, so a replacement
// assigned through it serves every preview window until another is assigned.
std::function<int(QPrintDialog &)> &frmPrintPreview::printDialogRunner()
{
    static std::function<int(QPrintDialog &)> runner = [](QPrintDialog &dialog) { return dialog.exec(); };
    return runner;
}

frmPrintPreview::frmPrintPreview(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Print Preview"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(twips(this, 9315), twips(this, 5505));
    // Design measures are in twips, 1440 to the inch: at 96 dots per inch the window's 9315 come
    // to 621 pixels.
    const auto place = [this](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(twips(this, left), twips(this, top), twips(this, width), twips(this, height));
    };

    toolButtons = new QToolBar(this);
    toolButtons->setObjectName("toolButtons");
    toolButtons->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    place(toolButtons, 0, 0, 9315, 360);
    struct Button {
        const char *key;
        QStyle::StandardPixmap picture;
        QString caption;
        QString tip;
    };
    const Button buttons[] = {
        {"save", QStyle::SP_DialogSaveButton, QString(), tr("Save this information")},
        {"refresh", QStyle::SP_BrowserReload, QString(), tr("Refresh this Information")},
        {"print", QStyle::SP_FileDialogDetailedView, tr("Print"), tr("Print this information")},
    };
    // The key becomes the action's object name, by which the print action is looked up below, and
    // the argument of its command. The lambda holds its own copy, since the button table is gone
    // once the constructor returns.
    for (const Button &button : buttons) {
        toolButtons->addSeparator();
        const QString key = QString::fromLatin1(button.key);
        QAction *action = toolButtons->addAction(style()->standardIcon(button.picture), button.caption);
        action->setObjectName(key);
        action->setToolTip(button.tip);
        connect(action, &QAction::triggered, this, [this, key] { toolButtons_ButtonClick(key); });
    }

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName("cmdOK");
    place(cmdOK, 8280, 60, 975, 315);
    cmdOK->setDefault(true); // Enter presses it; Escape closes the dialog the same way
    // OK lies over the toolbar's strip, from 8280 to 9255 of its 9315 twips, so it has to stay
    // above the toolbar to be seen and clicked.
    cmdOK->raise();
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    rtfFile = new QTextEdit(this);
    rtfFile->setObjectName("rtfFile");
    place(rtfFile, 60, 420, 9195, 5040);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    rtfFile->setFont(arial);
    // The document needs the font as well: printContent copies this default into the document it
    // prints.
    rtfFile->document()->setDefaultFont(arial);

    // Load: the top at a third of the free screen height, centred across.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(free.left() + (free.width() - width()) / 2, free.top() + (free.height() - height()) / 3);
    }
    // Printers are looked for once, at construction, so one added later does not enable the
    // action. The lookup depends on the key "print" in the table above; the two must change
    // together.
    toolButtons->findChild<QAction *>(QStringLiteral("print"))
        ->setEnabled(!QPrinterInfo::availablePrinterNames().isEmpty());
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::DisplayText(const QString &Information, const QString &Caption, int32_t Modal, bool Floating)
{
    // Changing a window flag hides a window that is already open, so this comes before showWith.
    setWindowFlag(Qt::WindowStaysOnTopHint, Floating);
    setWindowTitle(Caption.isEmpty() ? tr("Print Preview") : Caption);
    rtfFile->clear();
    rtfFile->setPlainText(Information);
    rtfFile->moveCursor(QTextCursor::Start);
    showWith(Modal, Floating);
}

void frmPrintPreview::DisplayFile(const QString &Filename, const QString &Caption, int32_t Modal, bool Floating)
{
    // A negative length marks a file that is not there. An empty file has length 0 and goes on, to
    // be shown as an empty box.
    if (fileSystemUtility().FileLength(Filename) < 0)
        return;
    setWindowFlag(Qt::WindowStaysOnTopHint, Floating);
    m_fileName = Filename;
    setWindowTitle(Caption.isEmpty() ? tr("Print Preview - ") + Filename : Caption);
    readFile();
    showWith(Modal, Floating);
}

// Only 1 blocks: exec returns once the window has closed, and the box is emptied then. With
// another value the call returns at once and Unload follows later, from closeEvent or done. The
// floating argument has no effect here because the callers have already set the window flag.
void frmPrintPreview::showWith(int32_t modal, bool floating)
{
    Q_UNUSED(floating);
    if (modal == 1) {
        setModal(true);
        exec();
        Unload();
    } else {
        setModal(false);
        show();
    }
}

// Serves both DisplayFile and the refresh command, so edits made in the box since the last load
// are dropped. The bytes are tried as RTF first; when the reader turns them down, setPlainText
// replaces whatever the attempt left in the document.
void frmPrintPreview::readFile()
{
    // Errors are not reported here: what cannot be read leaves the box empty
    // or shows the bytes as plain text.
    rtfFile->clear();
    if (fileSystemUtility().FileLength(m_fileName) > 0) {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            QString fault;
            if (!qlGeneral::RtfReader().read(bytes, *rtfFile->document(), fault))
                rtfFile->setPlainText(config::decodeText(bytes));
        }
    }
    rtfFile->moveCursor(QTextCursor::Start);
}

void frmPrintPreview::toolButtons_ButtonClick(const QString &key)
{
    const QString command = key.toLower();
    if (command == QLatin1String("save"))
        saveContent();
    else if (command == QLatin1String("refresh"))
        readFile();
    else if (command == QLatin1String("print"))
        printContent();
}

void frmPrintPreview::printContent()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Document"));
    const bool hasSelection = rtfFile->textCursor().hasSelection();
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintShowPageSize;
    if (hasSelection)
        options |= QAbstractPrintDialog::PrintSelection;
    // This replaces the dialog's default options: the page size is offered, and the selection only
    // when the box has one.
    dialog.setOptions(options);
    dialog.setPrintRange(hasSelection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    if (printDialogRunner()(dialog) != QDialog::Accepted)
        return; // cancelled: nothing printed, nothing said

    QTextDocument document;
    document.setDefaultFont(rtfFile->document()->defaultFont());
    // Both tests count, because the person may have switched the dialog from the preselected
    // selection to the whole text. Either part is copied into a temporary document, so one
    // printDocument call serves both cases.
    if (hasSelection && dialog.printRange() == QAbstractPrintDialog::Selection) {
        QTextCursor(&document).insertFragment(rtfFile->textCursor().selection());
    } else {
        rtfFile->moveCursor(QTextCursor::Start);
        QTextCursor(&document).insertFragment(QTextDocumentFragment(rtfFile->document()));
    }
    if (!printDocument(document, printer))
        qlGeneral::ErrorMessage(QStringLiteral("while printing."), kPrinterError, false);
}

// Virtual, so a subclass can stand in for the printer. print() paints before it returns, so the
// state read next belongs to this document.
bool frmPrintPreview::printDocument(const QTextDocument &document, QPrinter &printer)
{
    document.print(&printer);
    if (printer.printerState() == QPrinter::Error)
        return false;
    // A file the printer could not open is not always reported as its state.
    return printer.outputFileName().isEmpty() || QFileInfo::exists(printer.outputFileName());
}

void frmPrintPreview::saveContent()
{
    const QString path = services::interaction().chooseSaveFile(
        tr("Select File to Save to"), fileSystemUtility().FileName(m_fileName),
        tr("Rich Text Files (*.rtf);;Text files (*.txt);;All Files (*)"));
    if (path.isEmpty())
        return;
    // The extension of the chosen path decides the format, not the filter picked in the dialog:
    // notes.RTF is written as RTF, notes.txt as UTF-8 text, which loses the formatting.
    const bool asRtf = fileSystemUtility().FileExtension(path).toLower() == QLatin1String("rtf");
    const QByteArray bytes =
        asRtf ? qlGeneral::RtfWriter::write(*rtfFile->document()) : rtfFile->toPlainText().toUtf8();
    // Written beside the target and renamed into place, so a failed save
    // leaves an existing file as it was.
    QSaveFile file(path);
    // A short write counts as a failure and skips commit, without which the target is not
    // replaced.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qlGeneral::ErrorMessage(QStringLiteral("saving the file to ") + path, kPathFileAccessError, false);
}

// A second run finds nothing left to do. That matters because a modal closing comes here from
// closeEvent or done and then again from showWith.
void frmPrintPreview::Unload()
{
    if (windowFlags() & Qt::WindowStaysOnTopHint)
        setWindowFlag(Qt::WindowStaysOnTopHint, false); // hides the window as well
    m_fileName.clear();
    rtfFile->clear();
    hide();
}

void frmPrintPreview::closeEvent(QCloseEvent *event)
{
    // Hides the window before QDialog sees the event, so QDialog accepts the close without going
    // through reject. Hiding also ends a running exec.
    Unload();
    QDialog::closeEvent(event);
}

// Escape arrives through reject and done rather than closeEvent, so this path has to unload as
// well.
void frmPrintPreview::done(int result)
{
    QDialog::done(result);
    Unload();
}

} // namespace ql
