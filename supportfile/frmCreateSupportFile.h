#pragma once
// The support file program's window, for a workstation whose main program
// does not start: the profile it reports on, the support ID, what to
// include (the play log of chosen days, the audio store's information, the
// directory, the news database, the audio of chosen carts), the reason and
// the sender's details. "Make File" makes the same support file as the main
// program's support file window and offers to upload it or save it.

#include "SupportFileProfile.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace supportfile {
class SupportFileGenerator;
}

namespace pelvaro {

class frmCreateSupportFile : public QDialog {
    Q_OBJECT
public:
    // `profile` opened, or with no profile (Profile() "") the machine's
    // configuration only.
    explicit frmCreateSupportFile(const SupportFileProfile &profile, QWidget *parent = nullptr);
    ~frmCreateSupportFile() override;

    QLabel *lblProfile = nullptr;
    QLineEdit *txtSupportID = nullptr;
    QCheckBox *chkLogFiles = nullptr;
    QDateEdit *dtpStartDate = nullptr;
    QDateEdit *dtpEndDate = nullptr;
    QCheckBox *chkDarirarer = nullptr;
    QCheckBox *chkSendDirectory = nullptr;
    QCheckBox *chkSendDatabase = nullptr;
    QCheckBox *chkSendCart = nullptr;
    QLineEdit *txtCarts = nullptr; // cart numbers, separated by commas or blanks
    QPlainTextEdit *txtReason = nullptr;
    QLabel *lblStatus = nullptr;
    QProgressBar *prgProgress = nullptr;
    QPushButton *cmdEditPerson = nullptr;
    QPushButton *cmdMakeFile = nullptr;
    QPushButton *cmdClose = nullptr;

    supportfile::SupportFileGenerator &Generator() { return *m_generator; }
    bool Busy() const { return m_busy; }

    void cmdMakeFile_Click();
    void cmdEditPerson_Click();

protected:
    void reject() override;

private:
    void buildLayout();
    void enableInputs();
    // The choices as the boxes show them; false, after saying why, when a
    // check refuses them.
    bool chosen(supportfile::SupportFileChoices *choices);

    SupportFileProfile m_profile;
    std::unique_ptr<supportfile::SupportFileGenerator> m_generator;
    bool m_busy = false;
};

} // namespace pelvaro
