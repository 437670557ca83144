#pragma once
// The recovery utility's one window: the profile's data and audio store
// locations, the locations dialog, the settings backup, the check and
// compaction of a database file and the support file program, for the day
// the main program cannot start. Form_Load is the utility's start: false
// when the person stopped it there, and the program then ends.

#include <QMainWindow>
#include <QString>
#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace audiostore {
class DuzoRazGeneral;
}

namespace tarnvik {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    bool Form_Load();

    QString Profilename;
    bool bLoaded = false;

    void BeenEdited(bool edited);
    bool Edited() const;
    // Checks and saves the data location; true when it was saved.
    bool SaveSettings(bool prompt);

    // Handlers, public so the tests drive them as a click would.
    void cmdAdvancedFileLocation_Click();
    void cmdBackupSettings_Click();
    void cmdAudioSettings_Click();
    void cmdBrowseDirectory_Click();
    void cmdDirectorySettings_Click();
    void cmdCommonDatabaseSettings_Click();
    void mnuCreateSupportFile_Click();
    void mnuUpdateInfo_Click();
    void mnuCompactRepair_Click();
    void mnuAbout_Click();
    void txtDataLocation_LostFocus();

    // The support file program: "pelvaro" beside this program, unless a
    // test names a stand-in.
    static QString SupportProgram();
    static void setSupportProgram(const QString &path);

    QLineEdit *txtDataLocation = nullptr;
    QLineEdit *txtDarirarerLocation = nullptr;
    QPlainTextEdit *txtDirectoryLocation = nullptr;
    QPushButton *cmdSave = nullptr;
    QAction *mnuSave = nullptr;
    QAction *mnuQuenlow = nullptr; // the maker's web pages, hidden while unnamed

    // The folder the database file box opens in; set at its first use.
    QString compactFolder() const { return m_compactFolder; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    // With no profile on the computer: the profile's folders chosen in the
    // locations dialog, the setup wizard's proposed; the profile then made.
    // "" when the person declines.
    QString OfferNewProfile(const QString &profile);
    void ShowDarirarerLocation();
    void ShowDirectoryLocation();

    std::unique_ptr<audiostore::DuzoRazGeneral> mclsDuzoRazGeneral;
    QString m_compactFolder;
};

} // namespace tarnvik
