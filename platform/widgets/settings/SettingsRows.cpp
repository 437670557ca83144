/*
 * Builds the grid rows and buttons that settings dialogs share and checks what is typed in them.
 * The builders add widgets to the caller's grid and connect the Browse, Configure and Cancel
 * clicks, so a chosen path or connection goes straight into its text box. Nothing is stored here:
 * the caller reads the boxes and handles OK.
 */
#include "SettingsRows.h"

#include "frmDatabaseConnection.h"

#include "database/DatabaseConnection.h"

#include "database/ServerParameters.h"
#include "services/Interaction.h"

#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

TextRow addTextRow(QGridLayout *grid, const QString &caption, const QString &name, Browse browse,
                   const QString &chooserTitle)
{
    // The grid must already be set on a widget, which becomes the parent of the new controls. An
    // empty QGridLayout counts one row, so the first call on it fills row 1.
    const int row = grid->rowCount();
    auto *label = new QLabel(caption, grid->parentWidget());
    TextRow result;
    result.edit = new QLineEdit(grid->parentWidget());
    result.edit->setObjectName(name);
    result.edit->setMinimumWidth(320);
    label->setBuddy(result.edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(result.edit, row, 1);
    if (browse == Browse::None)
        return result;
    result.browse = new QPushButton(QStringLiteral("Browse..."), grid->parentWidget());
    result.browse->setObjectName(name + QStringLiteral("Browse"));
    // An auto-default button would take over Enter while it has the focus; without that, Enter
    // stays with the dialog's default button.
    result.browse->setAutoDefault(false);
    grid->addWidget(result.browse, row, 2);
    QLineEdit *edit = result.edit;
    QObject::connect(result.browse, &QPushButton::clicked, edit, [edit, browse, chooserTitle] {
        const QString current = edit->text().trimmed();
        QString chosen;
        if (browse == Browse::Folder) {
            chosen = services::interaction().chooseFolder(chooserTitle, current);
        } else {
            const QStringList files = services::interaction().chooseOpenFiles(
                chooserTitle, current.isEmpty() ? QString() : QFileInfo(current).absolutePath(), QString(), false);
            // value(0) gives an empty text for an empty list, and an empty choice leaves the box
            // as it was.
            chosen = files.value(0);
        }
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    return result;
}

QPushButton *addConfigureButton(QGridLayout *grid, QLineEdit *serverBox)
{
    int row = 0, column = 0, rows = 0, columns = 0;
    // The box must already be in this grid, or row would stay 0. Column 2 is also where addTextRow
    // puts its Browse button, so the box's row should have none.
    grid->getItemPosition(grid->indexOf(serverBox), &row, &column, &rows, &columns);
    auto *button = new QPushButton(QStringLiteral("Configure..."), grid->parentWidget());
    button->setObjectName(serverBox->objectName() + QStringLiteral("Configure"));
    button->setAutoDefault(false);
    grid->addWidget(button, row, 2);
    QObject::connect(button, &QPushButton::clicked, serverBox, [serverBox] {
        database::DatabaseConnection connection = database::DatabaseConnection::FromLocation(serverBox->text());
        if (frmDatabaseConnection::Configure(connection, serverBox->window()))
            serverBox->setText(connection.CurrentText());
    });
    return button;
}

DialogButtons addDialogButtons(QDialog *dialog, QGridLayout *grid, int columns)
{
    auto *row = new QHBoxLayout;
    DialogButtons buttons;
    buttons.ok = new QPushButton(QStringLiteral("OK"), dialog);
    buttons.ok->setObjectName(QStringLiteral("cmdOK"));
    buttons.ok->setDefault(true);
    buttons.cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    buttons.cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons.cancel->setAutoDefault(false);
    row->addStretch();
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    // This is the next free row at the time of the call, so rows added later would come below the
    // buttons.
    grid->addLayout(row, grid->rowCount(), 0, 1, columns);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QString tidyFolder(const QString &text)
{
    QString folder = text.trimmed();
    // " /srv/audio/ " gives "/srv/audio", "/srv//" gives "/srv/", and "/" stays because its size
    // is 1.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString connectionTextProblem(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    QString why;
    if (!database::ServerParameters::parse(text.trimmed(), &why))
        return why;
    return {};
}

void refuse(const QString &what, const QString &why)
{
    services::msgBox(what + QStringLiteral(" cannot be used:\n\n") + why, services::vbExclamation);
}

} // namespace settings
