#pragma once
// What the settings dialogs share: a labelled row of a form with a text box
// and, for a folder or a program, a Browse button that asks the interaction
// service; the OK and Cancel buttons; the check of a server's connection
// text; the tidying of a typed folder.

#include <QString>

class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace settings {

enum class Browse { None, Folder, Program };

struct TextRow {
    QLineEdit *edit = nullptr;
    QPushButton *browse = nullptr; // null for Browse::None
};

// Adds "caption" with a text box (and a Browse button) as the next row of
// the grid; the box and the button are named after `name`.
TextRow addTextRow(QGridLayout *grid, const QString &caption, const QString &name, Browse browse,
                   const QString &chooserTitle);

// A "Configure..." button beside a server settings box (in the grid's third
// column) that edits the box's settings in the connection dialog.
QPushButton *addConfigureButton(QGridLayout *grid, QLineEdit *serverBox);

// OK (default) and Cancel, named cmdOK and cmdCancel, right-aligned in a row
// of their own. Cancel rejects; OK is the caller's.
struct DialogButtons {
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};
DialogButtons addDialogButtons(QDialog *dialog, QGridLayout *grid, int columns);

// The text without surrounding blanks and without one trailing "/" (a root
// folder keeps it).
QString tidyFolder(const QString &text);

// Empty when the server connection text can be used (an empty text is the
// embedded default); otherwise why not. A password is always refused: it
// belongs in PostgreSQL's own password file, never in our settings.
QString connectionTextProblem(const QString &text);

// Shows why `what` cannot be used, as a warning.
void refuse(const QString &what, const QString &why);

} // namespace settings
