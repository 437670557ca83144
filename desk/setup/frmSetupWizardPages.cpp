// The setup wizard's page handlers: the folder corrections and browse
// buttons, the server switch with its Configure and Test buttons, the
// Advanced buttons of the directory and the audio store, the station name's
// key filter, the checks made when moving forward and the summary.

#include "frmSetupWizard.h"

#include "MachineFolderAccess.h"
#include "WizardLocations.h"

#include "config/ProfileLocations.h"
#include "files/FolderBrowser.h"
#include "services/ConfigRoot.h"
#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/ProductVersion.h"
#include "utility/UtilityObjects.h"
#include "widgets/settings/frmDatabaseConnection.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"
#include "widgets/settings/SettingsRows.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <unistd.h>

namespace setup {

namespace {

// Shared by every wizard in the process. Null, the initial value, means browseInto uses the shared
// folder browser.
frmSetupWizard::FolderChooser g_chooser = nullptr;

// Shown in the directory's box in place of a folder when the directory has an advanced location.
// It is never a path: the box is locked while it shows, and ApplyWizardSettings makes no folder
// from a locked box.
const QString kAdvancedDetails = QStringLiteral("(Click 'Advanced' for Details)");

// Spaces around a folder would name another folder here, and so would a
// final "/": one is removed, as a person typing it meant the folder itself.
QString correctedFolder(const QString &typed) { return settings::tidyFolder(typed); }

// Why this account cannot write to the folder, or in the folder it would be
// made in; "" when it can (or when only making it will tell).
QString unwritableReason(const QString &folder)
{
    // Climbs to the nearest part of the path that exists, since that is where new folders would be
    // made. With only /srv present, /srv/news/data is tried, then /srv/news, then /srv. The climb
    // ends at the root, whose path is itself.
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(existing) && QFileInfo(existing).path() != existing)
        existing = QFileInfo(existing).path();
    // A file in the way is left to the making of the folder, which names it.
    if (!QFileInfo(existing).isDir())
        return {};
    // Making an entry in a folder needs both write and search permission, so both are asked for
    // together. The message depends on where the climb stopped: at the folder itself, or at a
    // parent in which it would have to be made.
    if (::access(QFile::encodeName(existing).constData(), W_OK | X_OK) != 0)
        return existing == QDir::cleanPath(folder)
                   ? QObject::tr("This account may not write to the folder '%1'.").arg(existing)
                   : QObject::tr("This account may not make folders in '%1'.").arg(existing);
    // An empty answer does not promise success. A full disk, for instance, shows up only when
    // ApplyWizardSettings makes the folder.
    return {};
}

// Characters a station name may not hold: it names folders and files.
bool refusedInStationName(QChar c) { return QStringLiteral("/\\:*?\"<>|").contains(c); }

// The read-only state is also read back as a fact: the focus handlers and ApplyWizardSettings skip
// a box that is read-only. Locking a box therefore stops its text from being taken as a folder, as
// well as stopping the typing.
void lockBox(QLineEdit *box, QPushButton *browse, bool locked)
{
    box->setReadOnly(locked);
    box->setBackgroundRole(locked ? QPalette::Button : QPalette::Base);
    browse->setEnabled(!locked);
}

} // namespace

// Passing null brings the shared folder browser back.
void frmSetupWizard::setFolderChooser(FolderChooser chooser) { g_chooser = chooser; }

// An empty answer leaves the box as it was. Setting the text raises no focus event, so a browsed
// data or audio store folder may reach m_playout only when ctlWizard_BeforePageChange runs the
// lost-focus handlers.
void frmSetupWizard::browseInto(QLineEdit *box, const QString &title)
{
    const QString chosen =
        g_chooser ? g_chooser(title, box->text()) : qlGeneral::BrowseForFolder(title, box->text(), 80);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

// Carries the state of the check box to the server controls, the shared folder note and the
// wizard's copy of the connection. It reads the box instead of toggling anything, so calling it
// again with the same state is harmless.
void frmSetupWizard::chkUseServer_Click()
{
    const bool on = chkUseServer->isChecked();
    for (QWidget *control : {static_cast<QWidget *>(txtServerConnection), static_cast<QWidget *>(cmdServerConnection),
                             static_cast<QWidget *>(cmdTestServerConnection)})
        control->setEnabled(on);
    lblSharedDataNote->setVisible(on);
    m_playout->Connection.setUseServer(on);
}

// The box is only a display; the real settings stay in m_playout->Connection, which is what page 3
// checks. The cursor goes to the start so that a long text shows its beginning and not its end.
void frmSetupWizard::ShowServerConnection()
{
    const database::DatabaseConnection &connection = m_playout->Connection;
    txtServerConnection->setText(connection.IsValid() ? connection.DisplayText() : tr(" (Click 'Configure')"));
    txtServerConnection->setCursorPosition(0);
}

// Copies the news databases' server text into the directory's connection, but only while
// m_directoryFollowsServer is set. It is a copy and not a link, so it has to run again after each
// change: after Configure and on leaving page 3.
void frmSetupWizard::FollowPlayoutServer()
{
    if (!m_directoryFollowsServer)
        return;
    m_directory->Connection.setServerText(m_playout->Connection.ServerText());
    UpdateDirectoryLocation();
}

// The dialog is handed the wizard's own connection. The box is refreshed before the directory
// takes the new server, and neither happens when the dialog answers False.
void frmSetupWizard::cmdServerConnection_Click()
{
    if (!settings::frmDatabaseConnection::Configure(m_playout->Connection, this))
        return;
    ShowServerConnection();
    FollowPlayoutServer();
}

void frmSetupWizard::cmdTestServerConnection_Click()
{
    database::DatabaseConnection &connection = m_playout->Connection;
    const QString title = ql::globalUtility().ApplicationTitle();
    if (!connection.IsValid()) {
        services::msgBox(tr("The PostgreSQL connection cannot be tested as the settings are not valid!"),
                         services::vbExclamation, title);
        return;
    }
    bool connected = false;
    {
        // The inner block ends the busy pointer before a message box opens, so the person does not
        // answer it under a busy pointer.
        services::BusyPointer busy;
        connected = connection.TestConnection(database::DatabaseConnection::kTestTimeoutSeconds);
    }
    // The connection shows nothing itself: its reason is shown here.
    if (connected)
        services::msgBox(tr("The connection to the PostgreSQL server was successful."), services::vbInformation,
                         title);
    else
        services::msgBox(connection.LastError(), services::vbExclamation, title);
}

void frmSetupWizard::cmdAdvancedDirectoryLocation_Click()
{
    // The dialog edits local copies, so giving it up leaves both the directory and its following
    // of the server unchanged.
    QString folder = m_directory->Folder;
    QString server = m_directory->AdvancedLocation();
    if (!settings::frmDirectorySettings::EditLocation(m_profile, folder, server, this))
        return;
    // The person chose where the directory is: it no longer follows.
    m_directoryFollowsServer = false;
    // Both values are stored before the box is redrawn, because UpdateDirectoryLocation reads them
    // back to choose between the folder and the Advanced text.
    m_directory->Folder = folder;
    m_directory->Connection = database::DatabaseConnection::FromLocation(server);
    UpdateDirectoryLocation();
}

void frmSetupWizard::cmdAdvancedAudioStoreLocation_Click()
{
    UpdateAudioStoreLocation();
    // The dialog reads and writes through these two functions, so an edit lands in the wizard's
    // copy and waits there for ApplyWizardSettings. Only the audio store's kind is served: another
    // kind reads as empty, and a write to it is dropped.
    settings::LocationValues values{
        m_profile,
        [this](int32_t kind) { return kind == config::plAudioStoreFolder ? m_playout->AudioStoreFolder : QString(); },
        [this](int32_t kind, const QString &value) {
            if (kind == config::plAudioStoreFolder)
                m_playout->AudioStoreFolder = value;
        }};
    if (settings::frmLocations::DisplayLocations(std::move(values), settings::lmAudioStoreFolder, true, this))
        UpdateAudioStoreLocation();
}

// ApplyWizardSettings makes the folder named in the box but saves the one in m_playout, so the
// corrected text goes to both. Running it twice does no harm, which lets
// ctlWizard_BeforePageChange call it whether or not the box had the focus.
void frmSetupWizard::txtDataLocation_LostFocus()
{
    txtDataLocation->setText(correctedFolder(txtDataLocation->text()));
    if (!txtDataLocation->isReadOnly())
        m_playout->DataFolder = txtDataLocation->text();
}

void frmSetupWizard::txtAudioStoreLocation_LostFocus()
{
    if (txtAudioStoreLocation->isReadOnly())
        return;
    txtAudioStoreLocation->setText(correctedFolder(txtAudioStoreLocation->text()));
    m_playout->AudioStoreFolder = txtAudioStoreLocation->text();
}

void frmSetupWizard::UpdateAudioStoreLocation()
{
    // Our audio store is always one plain folder, which may be browsed for.
    txtAudioStoreLocation->setText(m_playout->AudioStoreFolder);
    lockBox(txtAudioStoreLocation, cmdAudioStoreLocation, false);
}

// Decides from the directory's advanced location alone. With one, the box shows the fixed text and
// is locked along with its browse button; without one, it shows the plain folder and may be
// edited. Call it after each change to m_directory's folder or connection.
void frmSetupWizard::UpdateDirectoryLocation()
{
    const bool advanced = !m_directory->AdvancedLocation().isEmpty();
    txtDirectoryLocation->setText(advanced ? kAdvancedDetails : m_directory->Folder);
    lockBox(txtDirectoryLocation, cmdDirectoryLocation, advanced);
}

// Watches the line edits for three things: gaining the focus, losing it, and keys in the station
// name. Only a refused key is swallowed by returning true; every other event is passed on, so the
// boxes still do their own focus and key handling.
bool frmSetupWizard::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // After the click that gave the focus, or it would undo the selection.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        if (box == txtDataLocation)
            txtDataLocation_LostFocus();
        else if (box == txtAudioStoreLocation)
            txtAudioStoreLocation_LostFocus();
    } else if (event->type() == QEvent::KeyPress && box == txtStationName) {
        // One key event can carry several characters, and one refused character drops them all.
        // Keys without text, such as the arrows, have nothing to check and pass.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        for (const QChar c : text)
            if (refusedInStationName(c))
                return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The answer is always true, so a caller can warn and cancel in one assignment. The focus moves
// only to a control that is visible, and only after the message box has been closed.
bool frmSetupWizard::refuse(const QString &warning, QWidget *focus)
{
    services::msgBox(warning, services::vbExclamation, ql::globalUtility().ApplicationTitle());
    if (focus && focus->isVisible())
        focus->setFocus();
    return true;
}

// Runs before the wizard leaves `page`, and setting `cancel` keeps it there. Moving back is never
// checked, so a person can return to an earlier page with this one half filled in. Pages without a
// case below go on unchecked.
void frmSetupWizard::ctlWizard_BeforePageChange(controls::WizardPage *page, controls::WizardPage *&,
                                                int direction, bool &cancel)
{
    if (direction != controls::uWizard::kNext || !page)
        return;
    // A box being edited has not been left yet: take its correction first.
    txtDataLocation_LostFocus();
    txtAudioStoreLocation_LostFocus();
    switch (page->PageNumber) {
    case 1:
        // Told before anything else is asked: the set-up could not be saved.
        if (const QString refusal = MachineFolderRefusal(services::machineConfigFolder()); !refusal.isEmpty())
            cancel = refuse(refusal, txtStationName);
        else if (txtStationName->text().trimmed().isEmpty())
            cancel = refuse(tr("You must enter the name of your Station"), txtStationName);
        else if (txtComputerName->text().trimmed().isEmpty())
            cancel = refuse(tr("You must enter the name that describes this computers location"), txtComputerName);
        break;
    case 2:
        // Nothing chosen is a possible state here, so it is asked about and not taken to mean the
        // embedded database.
        if (!optUseEmbeddedDatabase->isChecked() && !optUseServer->isChecked()) {
            cancel = refuse(tr("You must choose whether to use the embedded SQLite database or a PostgreSQL server"),
                            optUseEmbeddedDatabase);
        } else {
            // The check box on page 3 only repeats the choice made here, so it is disabled. Its
            // handler is called directly because setChecked does not emit clicked, and does
            // nothing at all when the state is already the same.
            chkUseServer->setChecked(optUseServer->isChecked());
            chkUseServer->setEnabled(false);
            chkUseServer_Click();
            // The directory shares the news databases' server unless it has
            // one of its own; back on the embedded database it is a folder
            // again.
            if (optUseServer->isChecked() && m_directory->ServerText().isEmpty()) {
                m_directory->Connection.setUseServer(true);
                // The flag must be set before the call below, which returns at once without it.
                // The server may not be configured yet; its text is then copied again after
                // Configure and on leaving page 3.
                m_directoryFollowsServer = true;
                FollowPlayoutServer();
            } else if (!optUseServer->isChecked() && m_directoryFollowsServer) {
                // Undone only when the wizard itself put the directory on the server. A directory
                // whose server came from the profile or from the Advanced button keeps it.
                m_directory->Connection.setUseServer(false);
                m_directoryFollowsServer = false;
                UpdateDirectoryLocation();
            }
        }
        break;
    case 3:
        // The first failing check ends the chain, so one warning is shown at a time. Only the data
        // folder is tested for write access; the other two are tested for being empty, and the
        // fixed text of an advanced directory passes that test.
        if (txtDataLocation->text().trimmed().isEmpty())
            cancel = refuse(
                tr("You must select a folder for the 'Data location' that will contain the main Orvella files"),
                txtDataLocation);
        else if (const QString why = unwritableReason(txtDataLocation->text()); !why.isEmpty())
            cancel = refuse(tr("The 'Data location' cannot be used: ") + why, txtDataLocation);
        else if (chkUseServer->isChecked() && !m_playout->Connection.IsValid())
            cancel = refuse(tr("You must enter a valid connection string for the PostgreSQL server"),
                            txtServerConnection);
        else if (txtDirectoryLocation->text().trimmed().isEmpty())
            cancel = refuse(tr("You must select a folder for the 'Quenlow Directory'"), txtDirectoryLocation);
        else if (!txtAudioStoreLocation->isReadOnly() && txtAudioStoreLocation->text().trimmed().isEmpty())
            cancel = refuse(tr("You must select a folder for the 'DarirArer'"), txtAudioStoreLocation);
        // The last copy before the summary and the save, made only once the page has passed, so a
        // directory that follows gets the server text just accepted.
        if (!cancel)
            FollowPlayoutServer();
        break;
    case 8:
        // The set-up is applied while the summary is still showing. On failure the move is
        // cancelled and the person stays here, with Back and Cancel enabled again by
        // ApplyWizardSettings. The closing texts are set only after success.
        if (ApplyWizardSettings()) {
            ctlWizard->setFinishHeadline(tr("Finished Setting up Orvella News v") + ql::VersionText());
            ctlWizard->setFinishText(tr("Your system has now been set up using the information you supplied in this "
                                        "Wizard.") +
                                     QStringLiteral("\n\n") +
                                     tr("You should now check the various groups of settings are set correctly and "
                                        "add any other settings you need such as Hardware Lines and Time "
                                        "Synchronisation.") +
                                     QStringLiteral("\n"));
        } else {
            cancel = true;
        }
        break;
    default:
        break;
    }
}

// The summary is rebuilt on each arrival from an earlier page, since choices may have changed in
// between. Arriving backwards leaves its text alone.
void frmSetupWizard::ctlWizard_PageShown(controls::WizardPage *page, int direction)
{
    if (!page)
        return;
    if (page->PageNumber == 1)
        txtStationName->setFocus();
    else if (page->PageNumber == 3)
        txtDataLocation->setFocus();
    else if (page->PageNumber == 8 && direction == controls::uWizard::kNext)
        txtSummary->setPlainText(SummaryText());
}

// Reads the live controls and the wizard's copies, not the saved profile, so it describes what is
// about to be applied. It relies on ctlWizard_BeforePageChange having brought boxes and copies
// into line.
QString frmSetupWizard::SummaryText() const
{
    QString text = tr("When you click next, the following settings will be applied:") + QStringLiteral("\n\n") +
                   tr("You will have to log in to Orvella manually with your own username when it is starting") +
                   QStringLiteral("\n\n") + tr("The Database Mode will be: ") + QStringLiteral("\n\t") +
                   (chkUseServer->isChecked() ? tr("a PostgreSQL server") : tr("the embedded SQLite database")) +
                   QStringLiteral("\n\n") + tr("The main Orvella System files will be stored: ") +
                   QStringLiteral("\n\t") + txtDataLocation->text() + QStringLiteral("\n\n");
    if (chkUseServer->isChecked())
        text += tr("Orvella will also connect to the PostgreSQL server via: ") + QStringLiteral("\n\t") +
                m_playout->Connection.DisplayText() + QStringLiteral("\n\n");
    // The location list separates folders with "|", and each gets its own indented line: "/a|/b"
    // prints as /a and, below it, /b. The replacement works in place, hence the copy.
    text += tr("The DarirArer will be stored in: ") + QStringLiteral("\n\t") +
            QString(m_playout->LocationList()).replace(QLatin1Char('|'), QStringLiteral("\n\t")) +
            QStringLiteral("\n");
    text += tr("The Quenlow Directory will be stored in: ") + QStringLiteral("\n\t") +
            m_directory->LocationDescription() + QStringLiteral("\n\n");
    return text;
}

} // namespace setup
