#pragma once
// The setup wizard of a workstation profile, run by start-up when the
// profile has not been set up (or when asked to): the station and computer
// names, the database mode (the embedded database for one workstation, or
// a PostgreSQL server for several), the data, directory and audio store
// folders, the sound devices the audio settings will use and a summary.
// Moving on from the summary applies the set-up; the profile is marked as
// set up last, once the folders and the saves succeeded.

#include "wizard/uWizard.h"

#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QTreeWidget;

namespace setup {

class WizardDirectory;
class WizardPlayout;

class frmSetupWizard : public QDialog {
    Q_OBJECT
public:
    // Prepares the wizard for the profile (nothing is shown).
    explicit frmSetupWizard(const QString &profile, QWidget *parent = nullptr);
    ~frmSetupWizard() override;

    // Shows the wizard modally for `profile` (desk::programObjects()
    // .CurrentProfile when empty). True when the person finished it; False
    // when it was cancelled, closed, or there is no profile.
    static bool DisplaySetupWizard(bool SplashVisible, const QString &profile = {});

    bool Cancelled = false;

    controls::uWizard *ctlWizard = nullptr;
    // Page 1.
    QLineEdit *txtStationName = nullptr;
    QLineEdit *txtComputerName = nullptr;
    QRadioButton *optSingleStation = nullptr;
    QRadioButton *optMultiStation = nullptr;
    // Page 2: the embedded database or a PostgreSQL server.
    QRadioButton *optUseEmbeddedDatabase = nullptr;
    QRadioButton *optUseServer = nullptr;
    // Page 3.
    QLineEdit *txtDataLocation = nullptr;
    QPushButton *cmdDataLocation = nullptr;
    // Shown with a server: the data folder is the station's shared one.
    QLabel *lblSharedDataNote = nullptr;
    QCheckBox *chkUseServer = nullptr;
    QLineEdit *txtServerConnection = nullptr; // the connection's display text
    QPushButton *cmdServerConnection = nullptr;
    QPushButton *cmdTestServerConnection = nullptr;
    QLineEdit *txtDirectoryLocation = nullptr;
    QPushButton *cmdDirectoryLocation = nullptr;
    QPushButton *cmdAdvancedDirectoryLocation = nullptr;
    QLineEdit *txtAudioStoreLocation = nullptr;
    QPushButton *cmdAudioStoreLocation = nullptr;
    QPushButton *cmdAdvancedAudioStoreLocation = nullptr;
    // Page 6.
    QTreeWidget *lvwSoundDevices = nullptr;
    // Page 8.
    QPlainTextEdit *txtSummary = nullptr;

    // The wizard's own copies of the profile's locations.
    WizardPlayout &Playout() const { return *m_playout; }
    WizardDirectory &Directory() const { return *m_directory; }

    // The browse buttons' folder chooser (the shared folder browser by
    // default): title and starting folder, answering "" when cancelled.
    using FolderChooser = QString (*)(const QString &title, const QString &start);
    static void setFolderChooser(FolderChooser chooser);

    // Applies the set-up; False (with a warning naming the folder) when a
    // folder cannot be made or a save fails.
    bool ApplyWizardSettings();
    // The summary of what applying will do.
    QString SummaryText() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGeneralPage();
    QWidget *buildDatabaseModePage();
    QWidget *buildLocationsPage();
    QWidget *buildSoundDevicesPage();
    QWidget *buildSummaryPage();
    void prepare();
    void fillSoundDevices();
    void chkUseServer_Click();
    void cmdServerConnection_Click();
    void cmdTestServerConnection_Click();
    void cmdAdvancedDirectoryLocation_Click();
    void cmdAdvancedAudioStoreLocation_Click();
    void ShowServerConnection();
    // The directory shares the news databases' server while it follows it.
    void FollowPlayoutServer();
    void txtDataLocation_LostFocus();
    void txtAudioStoreLocation_LostFocus();
    void browseInto(QLineEdit *box, const QString &title);
    void UpdateAudioStoreLocation();
    void UpdateDirectoryLocation();
    void ctlWizard_BeforePageChange(controls::WizardPage *page, controls::WizardPage *&newPage, int direction,
                                    bool &cancel);
    void ctlWizard_PageShown(controls::WizardPage *page, int direction);
    bool refuse(const QString &warning, QWidget *focus);
    bool makeFolder(const QString &folder);
    // A server station: its directory's database and the station's site key.
    bool prepareServerStation();
    void shareStationKey();

    QString m_profile;
    std::unique_ptr<WizardPlayout> m_playout;
    std::unique_ptr<WizardDirectory> m_directory;
    // Whether the wizard put the directory on the news databases' server
    // (rather than the profile or the person choosing a place for it).
    bool m_directoryFollowsServer = false;
};

} // namespace setup
