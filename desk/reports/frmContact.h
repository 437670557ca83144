#pragma once
// The contact window: one directory entry in the contact control, under a
// toolbar that makes a new contact, saves, deletes, prints the contact's
// card, works the clipboard and opens the directory history of the
// contact's login. Saving and deleting follow the logged-on user's rights
// (ContactRights); closing with unsaved edits asks whether to save them.
//
//   frmContact.cpp          the window, its layout, keys and control events
//   frmContactCommands.cpp  the toolbar, saving, deleting, history, printing
//                           and the closing question

#include "forms/Form.h"
#include "interfaces/IfrmContact.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QAction;
class QFrame;
class QToolBar;

namespace controls {
class uContact;
}

namespace directory {
class Directory;
}

namespace desk {

class frmContact : public QWidget, public Form, public IfrmContact {
    Q_OBJECT
public:
    explicit frmContact(QWidget *parent = nullptr);
    ~frmContact() override;

    // Checks, stores and saves the contact; true when the directory saved it.
    bool SaveDetails();
    void PrintContact() override;

    std::shared_ptr<directory::DirectoryUser> Contact() const override;
    // Shows the contact, read again whole when it came from a list without
    // its login parts.
    void setContact(std::shared_ptr<directory::DirectoryUser> contact) override;

    void toolbarMain_ButtonClick(QAction *Button);
    // The toolbar button of that key (any letter case), null for none.
    QAction *Button(const QString &key) const;

    QToolBar *toolbarMain = nullptr;
    QFrame *lineDark = nullptr;
    QFrame *lineLight = nullptr;
    controls::uContact *ctlContact = nullptr;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int &KeyCode, int Shift);
    void ctlContact_DisplayNameChanged(const QString &name);
    void ctlContact_LoginNameChanged(const QString &loginName);
    void ctlContact_EditStateChanged(bool changed);
    void ctlContact_LinkClicked(const QString &url, bool &cancel);

    void newContact();
    void deleteContact();
    void showHistory();
    // Asks whether to save unsaved edits: true when the caller may go on
    // (saved, or discarded), false when the edits stay (Cancel, or a failed
    // save).
    bool askToSave(bool *cancelled);
    std::shared_ptr<directory::Directory> directory() const;

    QHash<QString, QAction *> m_buttons;
    // The login name the contact control announced last.
    QString mstrLoginName;
    bool m_openItemsBar = false;
};

} // namespace desk
