#pragma once
// The contact control: one entry of the directory on four tabs. "General"
// holds how to reach the contact and its category, "Login" the login name, a
// new password typed twice (never shown, stored as the directory's hash),
// the operating-system account and the disabled flag, "Settings" the user's
// rights, personal edit area and cart-rights exemption, and "Notes" free
// text kept with the entry.
//
// Edits stay in the control until StoreEdits brings them into the contact;
// saving the contact is the owner's, and StorePassword follows a successful
// save. The clipboard commands act on the field that has the focus.

#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace directory {
class Directory;
class DirectoryUser;
} // namespace directory

namespace controls {

class uContact : public QWidget {
    Q_OBJECT
public:
    explicit uContact(QWidget *parent = nullptr);
    ~uContact() override;

    // The directory the contact belongs to: its categories fill the category
    // list, and validation asks it about other users.
    void setDirectory(std::shared_ptr<directory::Directory> directory);
    std::shared_ptr<directory::Directory> Directory() const { return m_directory; }

    // The entry shown; setting it shows its values with no unsaved edits.
    void setContact(std::shared_ptr<directory::DirectoryUser> contact);
    std::shared_ptr<directory::DirectoryUser> Contact() const { return m_contact; }

    // Whether the control holds edits not yet brought into the contact and
    // saved.
    bool Changed() const { return m_changed; }
    void setChanged(bool changed);

    // Checks the edits: a login name no other entry has (whatever its letter
    // case), a new password typed twice alike, a personal edit area whose
    // start is not above its end, and at least one enabled user left who may
    // administer the directory. With `showMessages` each refusal is told in
    // a warning. True when the edits may be stored.
    bool Validate(bool showMessages);
    // The reason the last validation refused, or "".
    QString ValidationError() const { return m_validationError; }
    // Brings the edits into the contact.
    void StoreEdits();
    // After the contact was saved: stores a new password typed on the Login
    // tab and clears the boxes, then the control holds no unsaved edits.
    // False, with the directory's reason in `error`, when the password could
    // not be stored.
    bool StorePassword(QString *error);
    // The notes of the contact shown.
    QString Notes() const;

    void Cut();
    void Copy();
    void Paste();
    void Delete();

    // The tab pages, in order: "General", "Login", "Settings", "Notes".
    QTabWidget *Tabs() const { return m_tabs; }

signals:
    void DisplayNameChanged(const QString &name);
    void LoginNameChanged(const QString &loginName);
    void EditStateChanged(bool changed);
    // A web site's link was clicked; a handler that opens it sets `cancel`,
    // else the desktop's browser opens it.
    void LinkClicked(const QString &url, bool &cancel);

private:
    void createGeneral();
    void createLogin();
    void createSettings();
    void createNotes();
    void fillCategories();
    void showContact();
    void edited();
    void followLink(QLineEdit *site);
    bool refuse(const QString &reason, bool showMessages);
    bool leavesAdministrator() const;
    QWidget *focusedEditor() const;

    std::shared_ptr<directory::Directory> m_directory;
    std::shared_ptr<directory::DirectoryUser> m_contact;
    bool m_changed = false;
    bool m_loading = false;
    QString m_validationError;

    QTabWidget *m_tabs = nullptr;

public:
    // General
    QLineEdit *txtFullName = nullptr;
    QLineEdit *txtJobTitle = nullptr;
    QLineEdit *txtCompany = nullptr;
    QComboBox *comboCategory = nullptr; // item data: the category number (0 for none)
    QPlainTextEdit *txtAddress = nullptr;
    QLineEdit *txtTelephone1 = nullptr;
    QLineEdit *txtTelephone2 = nullptr;
    QLineEdit *txtFax = nullptr;
    QLineEdit *txtMobile = nullptr;
    QLineEdit *txtEMail1 = nullptr;
    QLineEdit *txtEMail2 = nullptr;
    QLineEdit *txtEMail3 = nullptr;
    QLineEdit *txtWebsite1 = nullptr;
    QLineEdit *txtWebsite2 = nullptr;
    QToolButton *cmdWebsite1 = nullptr;
    QToolButton *cmdWebsite2 = nullptr;
    // Login
    QLineEdit *txtLoginName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLineEdit *txtPasswordAgain = nullptr;
    QLineEdit *txtSystemAccount = nullptr;
    QCheckBox *chkDisabled = nullptr;
    // Settings
    QCheckBox *chkDirectoryAdministration = nullptr;
    QCheckBox *chkCreateContacts = nullptr;
    QCheckBox *chkCreateWebSites = nullptr;
    QCheckBox *chkNewsAdministration = nullptr;
    QCheckBox *chkCreateStories = nullptr;
    QCheckBox *chkCreateBulletins = nullptr;
    QCheckBox *chkEditStories = nullptr;
    QCheckBox *chkEditBulletins = nullptr;
    QCheckBox *chkSaveSharedInstantCarts = nullptr;
    QSpinBox *spinAudioRights = nullptr;
    QSpinBox *spinAreaFirst = nullptr;
    QSpinBox *spinAreaLast = nullptr;
    QCheckBox *chkCartRightsExempt = nullptr;
    // Notes
    QPlainTextEdit *txtNotes = nullptr;
};

} // namespace controls
