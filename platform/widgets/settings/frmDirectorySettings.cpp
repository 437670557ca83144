#include "frmDirectorySettings.h"

#include "SettingsRows.h"

#include "config/ProfileLocations.h"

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
    addConfigureButton(grid, txtDirectoryConnection);
    txtDirectoryConnection->setPlaceholderText(QStringLiteral("empty: the directory is a file in the folder"));
    txtDirectoryConnection->setToolTip(QStringLiteral("PostgreSQL settings such as \"host=directory user=desk\".\n"
                                                      "Never a password: keep it in PostgreSQL's password file."));
    const DialogButtons buttons = addDialogButtons(this, grid, 3);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    txtDirectoryFolder->setText(config::ProfileLocation(profile, config::plDirectoryFolder));
    txtDirectoryConnection->setText(config::ProfileLocation(profile, config::plDirectoryConnection));
}

frmDirectorySettings::frmDirectorySettings(const QString &profile, QString &folder, QString &connection,
                                           QWidget *parent)
    : frmDirectorySettings(profile, parent)
{
    m_folder = &folder;
    m_connection = &connection;
    txtDirectoryFolder->setText(folder);
    txtDirectoryConnection->setText(connection);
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
    if (const QString why = connectionTextProblem(txtDirectoryConnection->text()); !why.isEmpty()) {
        refuse(QStringLiteral("The directory's server settings"), why);
        txtDirectoryConnection->setFocus();
        return false;
    }
    const QList<QPair<int32_t, QString>> values = {
        {config::plDirectoryFolder, tidyFolder(txtDirectoryFolder->text())},
        {config::plDirectoryConnection, txtDirectoryConnection->text().trimmed()},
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
