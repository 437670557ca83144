#pragma once
// The configure dialog of a database connection: the PostgreSQL server's
// host, port, administration database and user. There is no password box:
// the password comes only from PostgreSQL's password file (~/.pgpass) or
// service file. The connection's other settings (sslmode, ...) are kept.
// OK checks the values and puts them into the connection; Cancel leaves it
// as it was.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace database {
class DatabaseConnection;
}

namespace settings {

class frmDatabaseConnection : public QDialog {
    Q_OBJECT
public:
    frmDatabaseConnection(database::DatabaseConnection &connection, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner`; true when OK set the settings.
    static bool Configure(database::DatabaseConnection &connection, QWidget *owner);

    // Checks the boxes and sets the connection's settings; false, with a
    // warning and the dialog open, when a value cannot be used.
    bool cmdOK_Click();

    QLineEdit *txtHost = nullptr;
    QLineEdit *txtPort = nullptr;
    QLineEdit *txtDatabase = nullptr;
    QLineEdit *txtUser = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    database::DatabaseConnection &m_connection;
};

} // namespace settings
