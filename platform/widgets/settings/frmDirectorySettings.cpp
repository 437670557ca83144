#include "frmDirectorySettings.h"

#include "SettingsRows.h"

#include "frmDatabaseConnection.h"

#include "config/ProfileLocations.h"
#include "database/DatabaseConnection.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

frmDirectorySettings::frmDirectorySettings(const QString &profile, QWidget *parent)
    : QDialog(parent)
    , m_profile(profile)
{
    setObjectName(QStringLiteral("frmDirectorySettings"));
    setWindowTitle(QStringLiteral("Quenlow Directory Settings"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(
        new QLabel(QStringLiteral("Where the users and contacts of profile '%1' are kept:").arg(profile), this), 0, 0,
        1, 3);
    txtDirectoryFolder = addTextRow(grid, QStringLiteral("&Folder:"), QStringLiteral("txtDirectoryFolder"),
                                    Browse::Folder, QStringLiteral("Select the Quenlow Directory's folder"))
                             .edit;
    txtDirectoryConnection =
        addTextRow(grid, QStringLiteral("&Server:"), QStringLiteral("txtDirectoryConnection"), Browse::None, QString())
            .edit;
    txtDirectoryConnection->setReadOnly(true);
    txtDirectoryConnection->setPlaceholderText(QStringLiteral("none: the directory is a file in the folder"));
    const int serverRow = grid->rowCount() - 1;
    cmdConfigureConnection = new QPushButton(QStringLiteral("Configure..."), this);
    cmdConfigureConnection->setObjectName(QStringLiteral("txtDirectoryConnectionConfigure"));
    cmdConfigureConnection->setAutoDefault(false);
    grid->addWidget(cmdConfigureConnection, serverRow, 2);
    cmdNoConnection = new QPushButton(QStringLiteral("None"), this);
    cmdNoConnection->setObjectName(QStringLiteral("txtDirectoryConnectionNone"));
    cmdNoConnection->setAutoDefault(false);
    cmdNoConnection->setToolTip(QStringLiteral("Keep the directory in a file of the folder"));
    grid->addWidget(cmdNoConnection, serverRow, 3);
    auto *note = new QLabel(QStringLiteral("The password is never kept here: PostgreSQL reads it from your password "
                                           "file (~/.pgpass) or service file."),
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, grid->rowCount(), 0, 1, 4);
    connect(cmdConfigureConnection, &QPushButton::clicked, this, [this] {
        database::DatabaseConnection connection = database::DatabaseConnection::FromLocation(m_serverText);
        if (frmDatabaseConnection::Configure(connection, this))
            setConnectionText(connection.CurrentText());
    });
    connect(cmdNoConnection, &QPushButton::clicked, this, [this] { setConnectionText(QString()); });
    const DialogButtons buttons = addDialogButtons(this, grid, 4);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    txtDirectoryFolder->setText(config::ProfileLocation(profile, config::plDirectoryFolder));
    setConnectionText(config::ProfileLocation(profile, config::plDirectoryConnection));
}

void frmDirectorySettings::setConnectionText(const QString &text)
{
    m_serverText = text.trimmed();
    txtDirectoryConnection->setText(
        m_serverText.isEmpty() ? QString() : database::DatabaseConnection::FromLocation(m_serverText).DisplayText());
    txtDirectoryConnection->setCursorPosition(0);
}

frmDirectorySettings::frmDirectorySettings(const QString &profile, QString &folder, QString &connection,
                                           QWidget *parent)
    : frmDirectorySettings(profile, parent)
{
    m_folder = &folder;
    m_connection = &connection;
    txtDirectoryFolder->setText(folder);
    setConnectionText(connection);
}

bool frmDirectorySettings::DisplaySettings(const QString &profile, QWidget *owner)
{
    frmDirectorySettings dialog(profile, owner);
    dialog.exec();
    return dialog.Changed();
}

bool frmDirectorySettings::EditLocation(const QString &profile, QString &folder, QString &connection,
                                        QWidget *owner)
{
    frmDirectorySettings dialog(profile, folder, connection, owner);
    dialog.exec();
    return dialog.Changed();
}

bool frmDirectorySettings::cmdOK_Click()
{
    if (const QString why = connectionTextProblem(m_serverText); !why.isEmpty()) {
        refuse(QStringLiteral("The directory's server settings"), why);
        cmdConfigureConnection->setFocus();
        return false;
    }
    const QList<QPair<int32_t, QString>> values = {
        {config::plDirectoryFolder, tidyFolder(txtDirectoryFolder->text())},
        {config::plDirectoryConnection, m_serverText},
    };
    if (m_folder) {
        m_changed = *m_folder != values[0].second || *m_connection != values[1].second;
        *m_folder = values[0].second;
        *m_connection = values[1].second;
        accept();
        return true;
    }
    for (const auto &[kind, value] : values) {
        if (value == config::ProfileLocation(m_profile, kind))
            continue;
        // The store reports a refused write itself.
        if (!config::SetProfileLocation(m_profile, kind, value))
            return false;
        m_changed = true;
    }
    accept();
    return true;
}

} // namespace settings
