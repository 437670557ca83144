#pragma once
// "Create Quenlow Support File": gathers the workstation's play log, its
// configuration and data files, copies of the directory and the news
// database and transport files of chosen carts into one support file, which
// is then uploaded to the support service or saved where the person says.
// What goes in and how it is delivered is the support file library's
// (platform/supportfile), which the support file program shares.
//
// Every file a run makes lives in a private temporary folder that goes at
// the end of the run, however it ends. Databases are copied through SQLite's
// online backup, so a database in use is copied whole and consistent. While
// a run is going on the window cannot be closed in any way.

#include "forms/Form.h"
#include "supportfile/SupportFileContents.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTemporaryDir;
class QToolButton;
class QFrame;

namespace supportfile {
class SupportFileGenerator;
}

namespace setup {

using supportfile::SupportFileGenerator;

class frmSupportFile : public QDialog, public desk::Form {
    Q_OBJECT
public:
    static const QString kReasonPlaceholder;

    explicit frmSupportFile(QWidget *owner = nullptr);
    ~frmSupportFile() override;

    QLabel *lblSupportIDDesc;
    QLabel *lblSupportIDPrefix;
    QLineEdit *txtSupportID;
    QLabel *Label1;
    QGroupBox *fraInformation;
    QCheckBox *chkLogFiles;
    QLabel *lblStartDate;
    QDateEdit *dtpStartDate;
    QLabel *lblEndDate;
    QDateEdit *dtpEndDate;
    QCheckBox *chkDarirarer;
    QCheckBox *chkSendDirectory;
    QCheckBox *chkSendDatabase;
    QCheckBox *chkSendCart;
    QListWidget *listCarts;
    QToolButton *cmdAddCart;
    QToolButton *cmdRemoveCart;
    QGroupBox *fraReason;
    QPlainTextEdit *txtReason;
    QPushButton *cmdMakeFile;
    QPushButton *cmdEditPerson;
    QFrame *pnlStatus;
    QLabel *lblStatus;
    QProgressBar *prgProgress;
    QToolButton *cmdStop;

    SupportFileGenerator &SupportFileGenerator1() { return *m_generator; }
    bool Busy() const { return m_busy; }

    // Asks for a cart number, then adds it as AddCart does.
    void cmdAddCart_Click();
    // Adds the typed cart to the list, or says why not.
    void AddCart(const QString &typed);
    void cmdRemoveCart_Click();
    void cmdEditPerson_Click();
    void cmdMakeFile_Click();
    void cmdStop_Click();

signals:
    // A run is gathering, after the checks (tests stop or close here).
    void RunGathering();

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildLayout();
    void connectGenerator();
    void chkLogFiles_Click();
    void chkSendCart_Click();
    void listCarts_Click();
    void ShowProgressPanel(const QString &text);
    void HideProgressPanel();
    void setInputsEnabled(bool enabled);
    bool passesChecks();
    // The choices as the boxes show them.
    supportfile::SupportFileChoices choices() const;

    std::unique_ptr<SupportFileGenerator> m_generator;
    std::unique_ptr<QTemporaryDir> m_runFolder;
    bool m_busy = false;
    bool m_stopRequested = false;
};

// Puts the window in the main program's window catalogue; main() calls it
// once.
void RegisterSupportFileWindow();

} // namespace setup
