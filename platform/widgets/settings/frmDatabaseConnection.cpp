#include "frmDatabaseConnection.h"

#include "SettingsRows.h"

#include "database/DatabaseConnection.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace settings {

frmDatabaseConnection::frmDatabaseConnection(database::DatabaseConnection &connection, QWidget *parent)
    : QDialog(parent)
    , m_connection(connection)
{
    setObjectName(QStringLiteral("frmDatabaseConnection"));
    setWindowTitle(QStringLiteral("PostgreSQL Server Connection"));
    auto *grid = new QGridLayout(this);
    txtHost = addTextRow(grid, QStringLiteral("&Host:"), QStringLiteral("txtHost"), Browse::None, {}).edit;
    txtPort = addTextRow(grid, QStringLiteral("&Port:"), QStringLiteral("txtPort"), Browse::None, {}).edit;
    txtDatabase = addTextRow(grid, QStringLiteral("&Database:"), QStringLiteral("txtDatabase"), Browse::None, {}).edit;
    txtUser = addTextRow(grid, QStringLiteral("&User:"), QStringLiteral("txtUser"), Browse::None, {}).edit;
    txtHost->setPlaceholderText(QStringLiteral("localhost, a server's name or address, or a socket folder"));
    txtPort->setPlaceholderText(QStringLiteral("5432"));
    txtPort->setValidator(new QIntValidator(1, 65535, txtPort));
    txtDatabase->setPlaceholderText(QStringLiteral("postgres"));
    txtDatabase->setToolTip(QStringLiteral("The database used to reach the server and to make the station's "
                                           "databases on it"));
    txtUser->setPlaceholderText(QStringLiteral("the name you log in to this computer with"));
    auto *database = new QLabel(QStringLiteral("Database: the server's administration database, used to reach the "
                                               "server and to make the station's databases on it; not the news "
                                               "database, which the program finds and makes by itself."),
                                this);
    database->setWordWrap(true);
    grid->addWidget(database, grid->rowCount(), 0, 1, 2);
    auto *note = new QLabel(QStringLiteral("The password is never kept here: PostgreSQL reads it from your password "
                                           "file (~/.pgpass) or service file."),
                            this);
    note->setWordWrap(true);
    grid->addWidget(note, grid->rowCount(), 0, 1, 2);

    if (const auto server = connection.Parameters()) {
        txtHost->setText(server->host);
        if (server->port > 0)
            txtPort->setText(QString::number(server->port));
        txtDatabase->setText(server->databaseName);
        txtUser->setText(server->user);
    }
    const DialogButtons buttons = addDialogButtons(this, grid, 2);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

bool frmDatabaseConnection::Configure(database::DatabaseConnection &connection, QWidget *owner)
{
    frmDatabaseConnection dialog(connection, owner);
    return dialog.exec() == QDialog::Accepted;
}

bool frmDatabaseConnection::cmdOK_Click()
{
    // The other settings of the connection stay as they were; unusable ones
    // are dropped, as the boxes now say where the server is.
    database::ServerParameters server = m_connection.Parameters().value_or(database::ServerParameters{});
    server.host = txtHost->text().trimmed();
    server.databaseName = txtDatabase->text().trimmed();
    server.user = txtUser->text().trimmed();
    const QString port = txtPort->text().trimmed();
    bool numeric = true;
    server.port = port.isEmpty() ? -1 : port.toInt(&numeric);
    if (!numeric || (!port.isEmpty() && (server.port < 1 || server.port > 65535))) {
        refuse(QStringLiteral("The port"), QStringLiteral("A port is a number from 1 to 65535."));
        txtPort->setFocus();
        return false;
    }
    // Read back as the profile will read it, so a value the driver could
    // not take whole is refused here.
    const QString text = server.toTextWithDatabase();
    QString why;
    if (!database::ServerParameters::parse(text, &why)) {
        refuse(QStringLiteral("The server settings"), why);
        return false;
    }
    m_connection.setCurrentText(text.isEmpty() ? m_connection.DefaultText() : text);
    accept();
    return true;
}

} // namespace settings
