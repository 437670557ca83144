#pragma once
// The directory's settings: where the profile's directory of users and
// contacts is, its folder and its server. The server is shown as its fields
// (host, port, database, user), never as the settings text, and changed
// through Configure (None puts the directory back in a file of the folder).
// OK stores what changed among the profile's locations, where the directory
// reads them when it next opens; server settings holding a password, or
// ones the driver could not use, are refused and the dialog stays open.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace settings {

class frmDirectorySettings : public QDialog {
    Q_OBJECT
public:
    explicit frmDirectorySettings(const QString &profile, QWidget *parent = nullptr);
    // The same over a folder and server settings the caller holds and saves
    // later itself (the setup wizard's): OK changes only these two.
    frmDirectorySettings(const QString &profile, QString &folder, QString &connection, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner`; true when OK stored a change.
    static bool DisplaySettings(const QString &profile, QWidget *owner);
    // Shows it over the caller's values; true when OK changed one of them.
    static bool EditLocation(const QString &profile, QString &folder, QString &connection, QWidget *owner);

    // Checks the boxes, stores what changed and closes; false, and the
    // dialog open, when a value is refused or cannot be stored.
    bool cmdOK_Click();
    bool Changed() const { return m_changed; }

    // The server's settings the dialog holds ("" for a file in the folder).
    QString ConnectionText() const { return m_serverText; }
    void setConnectionText(const QString &text);

    QLineEdit *txtDirectoryFolder = nullptr;
    QLineEdit *txtDirectoryConnection = nullptr; // read-only: the server's fields
    QPushButton *cmdConfigureConnection = nullptr;
    QPushButton *cmdNoConnection = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    QString m_profile;
    QString *m_folder = nullptr;     // the caller's values, when given
    QString *m_connection = nullptr;
    QString m_serverText;
    bool m_changed = false;
};

} // namespace settings
