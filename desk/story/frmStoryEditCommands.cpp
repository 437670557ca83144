// The edit commands the main window forwards to the story window in front:
// on the focused text field through the field's own editing (its own undo
// and redo), on the focused HTML editor through the editor's commands.
#include "frmStory.h"

#include "trace/Trace.h"

#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace desk {

namespace {

enum Action : int {
    actCut = 0,
    actCopy = 1,
    actDelete = 2,
    actPaste = 3,
    actUndo = 4,
    actRedo = 5,
    actSelectAll = 6,
    actInsertAudioMarker = 7,
};

QString clipboardText()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void onLine(QLineEdit *field, int action)
{
    switch (action) {
    case actCut:
        if (field->hasSelectedText()) {
            QGuiApplication::clipboard()->setText(field->selectedText());
            field->insert(QString());
        }
        break;
    case actCopy:
        if (field->hasSelectedText())
            QGuiApplication::clipboard()->setText(field->selectedText());
        break;
    case actDelete:
        if (field->hasSelectedText())
            field->insert(QString());
        break;
    case actPaste:
        field->insert(clipboardText());
        break;
    case actUndo:
        if (field->isUndoAvailable())
            field->undo();
        break;
    case actRedo:
        if (field->isRedoAvailable())
            field->redo();
        break;
    case actSelectAll:
        // One past the end, which the field keeps to its text.
        field->setSelection(0, int(field->text().size()) + 1);
        break;
    default:
        break;
    }
}

// Text boxes of several lines (the edit history, a rich-text viewer).
template <typename Box> void onBox(Box *field, int action)
{
    QTextCursor cursor = field->textCursor();
    switch (action) {
    case actCut:
        if (cursor.hasSelection() && !field->isReadOnly()) {
            QGuiApplication::clipboard()->setText(cursor.selectedText());
            cursor.removeSelectedText();
        }
        break;
    case actCopy:
        if (cursor.hasSelection())
            QGuiApplication::clipboard()->setText(cursor.selectedText());
        break;
    case actDelete:
        if (!field->isReadOnly())
            cursor.removeSelectedText();
        break;
    case actPaste:
        if (!field->isReadOnly())
            cursor.insertText(clipboardText());
        break;
    case actUndo:
        if (field->document()->isUndoAvailable())
            field->undo();
        break;
    case actRedo:
        if (field->document()->isRedoAvailable())
            field->redo();
        break;
    case actSelectAll:
        field->selectAll();
        break;
    default:
        break;
    }
}

} // namespace

QWidget *frmStory::ActiveControl() const
{
    // The window's own focus, kept while another window is active.
    return focusWidget();
}

void frmStory::ProcessAction(int Action)
{
    qlGeneral::TraceScope scope(QStringLiteral("frmStory:ProcessAction"),
                                QStringLiteral("Start frmStory:ProcessAction Code=") + QString::number(Action));
    if (Action == actInsertAudioMarker) {
        // Whatever has the focus, the marker goes into the body.
        QTextCursor cursor = wbBody->editor()->textCursor();
        cursor.insertText(QStringLiteral("<AUDIO>"));
        wbBody->editor()->setTextCursor(cursor);
        wbBody_ContentChanged();
        return;
    }
    QWidget *focused = ActiveControl();
    if (!focused)
        return;
    // An HTML editor is the editor control around the focused widget.
    for (QWidget *w = focused; w && w != this; w = w->parentWidget()) {
        auto *browser = qobject_cast<controls::uWebBrowser *>(w);
        if (!browser)
            continue;
        switch (Action) {
        case actCut:
            browser->Cut();
            break;
        case actCopy:
            browser->Copy();
            break;
        case actDelete:
            browser->Delete();
            break;
        case actPaste:
            browser->Paste();
            break;
        case actUndo:
        case actRedo:
            browser->SendBrowserCommand(Action == actUndo ? QStringLiteral("undo") : QStringLiteral("redo"), true);
            if (QAction *redo = Button(QStringLiteral("redo")))
                redo->setEnabled((wbBody->QueryStatusWB(controls::uWebBrowser::CmdRedo) &
                                  controls::uWebBrowser::StatusEnabled) != 0);
            break;
        case actSelectAll:
            browser->SelectAll();
            break;
        default:
            break;
        }
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        onLine(line, Action);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        onBox(plain, Action);
    else if (auto *rich = qobject_cast<QTextEdit *>(focused))
        onBox(rich, Action);
}

} // namespace desk
