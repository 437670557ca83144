/*
 * Builds the recovery window and carries a profile from start to save. Form_Load settles which
 * profile is mended, opens it in the playout object and fills the boxes; the dialogs then change
 * that object or the profile's own stores, and SaveSettings writes the object back. Whether
 * anything is unsaved is held in the enabled state of the Save button, which the box signals set,
 * closing asks about and two of the settings buttons refuse to work over. The playout object
 * exists only after Form_Load has got that far, so code that uses it tests the pointer first.
 */
#include "frmMain.h"

#include "RepairReport.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "config/MakerWebsite.h"
#include "config/ProfileLibrary.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"
#include "directory/DirectoryConfiguration.h"
#include "trace/Trace.h"
#include "audiostore/RunAudioSettings.h"
#include "database/CompactDatabase.h"
#include "files/UpdateInformation.h"
#include "services/Interaction.h"
#include "widgets/settings/frmAudioSettings.h"
#include "widgets/settings/frmDarirarerSettings.h"
#include "widgets/settings/frmDirectorySettings.h"
#include "widgets/settings/frmLocations.h"
#include "widgets/windows/frmPrintPreview.h"
#include "utility/DateUtility.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "widgets/help/HelpManual.h"
#include "widgets/windows/frmAbout.h"
#include "zip/SettingsExport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

namespace tarnvik {

namespace {

// Profiles and the name of the last one used live under this v3 key. The v4 key below serves only
// to mark the update information as read.
const QString kPlayoutKey = QStringLiteral("Software\\Quenlow\\Orvella v3");
const QString kLastProfile = QStringLiteral("LastProfile");
const QString kDefaultProfile = QStringLiteral("Profile1");
const QString kCaption = QStringLiteral("Orvella News Emergency Recovery Utility");
const QString kNewsKey = QStringLiteral("Software\\Quenlow\\Orvella v4");

// Returns a reference to one shared string, so the setter and the reader below work on the same
// value. While it is empty the default program is used.
QString &supportProgramOverride()
{
    static QString path;
    return path;
}

// Does nothing when no valid address comes back for the path, so a menu item without a website
// behind it opens no browser.
void openMakerPage(const QString &path)
{
    if (const QUrl address = config::MakerWebPage(path); address.isValid())
        QDesktopServices::openUrl(address);
}

// Makes a box read-only and gives it the colour of a button. The property is set by name because
// the two kinds of box passed in, line edit and plain text edit, share no base class with a
// setReadOnly of its own.
void lockBox(QWidget *box)
{
    box->setProperty("readOnly", true);
    box->setBackgroundRole(QPalette::Button);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    box->setPalette(palette);
}

} // namespace

// Only the widgets exist after this. The profile and the contents of the boxes come from
// Form_Load, which must return true before the window is shown.
frmMain::frmMain(QWidget *parent) : QMainWindow(parent)
{
    buildWindow();
}

// The pointer is still null when the person stopped Form_Load early. The destructor stands in this
// file because the header only forward declares the class the unique_ptr deletes.
frmMain::~frmMain()
{
    if (mclsDuzoRazGeneral)
        mclsDuzoRazGeneral->Close();
}

// Creates the widgets and menus, then connects them, and ends with nothing marked as edited.
// Widgets and actions are owned by their Qt parents, so none is deleted by hand.
void frmMain::buildWindow()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *fraFileLocations = new QGroupBox(QStringLiteral("Orvella File Locations:"), central);
    auto *files = new QGridLayout(fraFileLocations);
    txtDataLocation = new QLineEdit(fraFileLocations);
    txtDarirarerLocation = new QLineEdit(fraFileLocations);
    auto *cmdAdvancedFileLocation = new QPushButton(QStringLiteral("Locations"), fraFileLocations);
    files->addWidget(new QLabel(QStringLiteral("Data:"), fraFileLocations), 0, 0);
    files->addWidget(txtDataLocation, 0, 1);
    files->addWidget(new QLabel(QStringLiteral("Vedovidav:"), fraFileLocations), 1, 0);
    files->addWidget(txtDarirarerLocation, 1, 1);
    files->addWidget(cmdAdvancedFileLocation, 0, 2, 2, 1);
    layout->addWidget(fraFileLocations);

    auto *fraDirectory = new QGroupBox(QStringLiteral("Quenlow Directory Settings:"), central);
    auto *directory = new QGridLayout(fraDirectory);
    txtDirectoryLocation = new QPlainTextEdit(fraDirectory);
    // Room for about three lines of text, with 12 pixels over for the frame and margins.
    txtDirectoryLocation->setMaximumHeight(txtDirectoryLocation->fontMetrics().height() * 3 + 12);
    directory->addWidget(new QLabel(QStringLiteral("Path:"), fraDirectory), 0, 0, Qt::AlignTop);
    directory->addWidget(txtDirectoryLocation, 0, 1);
    auto *directoryButtons = new QVBoxLayout;
    auto *cmdBrowseDirectory = new QPushButton(QStringLiteral("..."), fraDirectory);
    cmdBrowseDirectory->setToolTip(QStringLiteral("Browse"));
    auto *cmdDirectorySettings = new QPushButton(QStringLiteral("Settings"), fraDirectory);
    cmdDirectorySettings->setToolTip(QStringLiteral("Directory Settings"));
    directoryButtons->addWidget(cmdBrowseDirectory);
    directoryButtons->addWidget(cmdDirectorySettings);
    directoryButtons->addStretch();
    directory->addLayout(directoryButtons, 0, 2);
    layout->addWidget(fraDirectory);

    auto *fraOther = new QGroupBox(QStringLiteral("Other Options:"), central);
    auto *other = new QHBoxLayout(fraOther);
    auto *cmdAudioSettings = new QPushButton(QStringLiteral("Audio Settings"), fraOther);
    auto *cmdCommonDatabaseSettings = new QPushButton(QStringLiteral("Common Database Settings"), fraOther);
    auto *cmdCompactRepairDB = new QPushButton(QStringLiteral("Repair Database"), fraOther);
    auto *cmdBackupSettings = new QPushButton(QStringLiteral("Backup Settings"), fraOther);
    other->addWidget(cmdAudioSettings);
    other->addWidget(cmdCommonDatabaseSettings);
    other->addWidget(cmdCompactRepairDB);
    other->addWidget(cmdBackupSettings);
    other->addStretch();
    layout->addWidget(fraOther);

    cmdSave = new QPushButton(QStringLiteral("Save"), central);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(cmdSave);
    layout->addLayout(saveRow);
    setCentralWidget(central);

    // The list needs a single element type, hence the casts to the common base class.
    for (QWidget *box : {static_cast<QWidget *>(txtDataLocation), static_cast<QWidget *>(txtDarirarerLocation),
                         static_cast<QWidget *>(txtDirectoryLocation)})
        lockBox(box);
    // Without this filter eventFilter would not see the box lose focus, and its text would not be
    // tidied.
    txtDataLocation->installEventFilter(this);

    QMenu *mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuSave = mnuFile->addAction(QStringLiteral("&Save Settings"));
    mnuFile->addSeparator();
    QAction *mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    QMenu *mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    QAction *mnuCompactRepair = mnuTools->addAction(QStringLiteral("&Compact/Repair a Database"));
    QMenu *mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    // The manual's page of this utility (F1 too), when the manual is there.
    QAction *mnuHelpContents = mnuHelp->addAction(QStringLiteral("&Contents"));
    QAction *mnuHelpContentsSep = mnuHelp->addSeparator();
    mnuHelpContents->setVisible(ql::HelpInstalled());
    mnuHelpContentsSep->setVisible(ql::HelpInstalled());
    QAction *mnuCreateSupportFile = mnuHelp->addAction(QStringLiteral("Create &Quenlow Support File"));
    mnuHelp->addSeparator();
    QAction *mnuUpdateInfo = mnuHelp->addAction(QStringLiteral("&Update Information"));
    QAction *mnuHelpQLXSep = mnuHelp->addSeparator();
    QMenu *web = mnuHelp->addMenu(QStringLiteral("Quenlow On the Web"));
    mnuQuenlow = web->menuAction();
    QAction *mnuQuenlowSupportWebsite = web->addAction(QStringLiteral("Online Technical &Support "));
    web->addSeparator();
    QAction *mnuQuenlowWebsite = web->addAction(QStringLiteral("Quenlow &Home Page"));
    // With no maker website the web menu is hidden together with the separator above it, so no
    // stray line is left in the Help menu.
    const bool maker = !config::MakerWebsite().isEmpty();
    mnuQuenlow->setVisible(maker);
    mnuHelpQLXSep->setVisible(maker);
    mnuHelp->addSeparator();
    QAction *mnuAbout = mnuHelp->addAction(QStringLiteral("&About"));

    // The lambda fixes the argument: clicked and triggered carry a checked flag, false for a plain
    // button, which would otherwise arrive as `prompt` and skip the question.
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveSettings(true); });
    connect(mnuSave, &QAction::triggered, this, [this] { SaveSettings(true); });
    connect(mnuFileExit, &QAction::triggered, this, &QWidget::close);
    connect(cmdAdvancedFileLocation, &QPushButton::clicked, this, &frmMain::cmdAdvancedFileLocation_Click);
    connect(cmdBackupSettings, &QPushButton::clicked, this, &frmMain::cmdBackupSettings_Click);
    connect(cmdCompactRepairDB, &QPushButton::clicked, this, &frmMain::mnuCompactRepair_Click);
    connect(mnuCompactRepair, &QAction::triggered, this, &frmMain::mnuCompactRepair_Click);
    connect(mnuAbout, &QAction::triggered, this, &frmMain::mnuAbout_Click);
    connect(mnuHelpContents, &QAction::triggered, this, [this] { ql::ShowHelp(ql::HelpPageOf(this)); });
    connect(cmdAudioSettings, &QPushButton::clicked, this, &frmMain::cmdAudioSettings_Click);
    connect(cmdCommonDatabaseSettings, &QPushButton::clicked, this, &frmMain::cmdCommonDatabaseSettings_Click);
    connect(cmdBrowseDirectory, &QPushButton::clicked, this, &frmMain::cmdBrowseDirectory_Click);
    connect(cmdDirectorySettings, &QPushButton::clicked, this, &frmMain::cmdDirectorySettings_Click);
    connect(mnuCreateSupportFile, &QAction::triggered, this, &frmMain::mnuCreateSupportFile_Click);
    connect(mnuUpdateInfo, &QAction::triggered, this, &frmMain::mnuUpdateInfo_Click);
    connect(mnuQuenlowSupportWebsite, &QAction::triggered, this, [] { openMakerPage(QStringLiteral("/support/")); });
    connect(mnuQuenlowWebsite, &QAction::triggered, this, [] { openMakerPage(QStringLiteral("/")); });
    // The boxes are locked: they change only through the utility itself.
    connect(txtDataLocation, &QLineEdit::textChanged, this, [this] { BeenEdited(true); });
    connect(txtDarirarerLocation, &QLineEdit::textChanged, this, [this] { BeenEdited(true); });

    // Replaces the window's flags as a whole, giving a dialog of fixed size with a title and a
    // close button. It runs before the window is first shown, since changing flags hides a visible
    // one.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    resize(560, sizeHint().height());
    BeenEdited(false);
}

// Runs in a fixed order: the warning, the choice of profile, the directory's location, then the
// playout object and its boxes. It returns false, before the playout object is made, when the
// person answers No or no profile results.
bool frmMain::Form_Load()
{
    qlGeneral::InitialiseDebugMode();
    // The second button, No, is the default, so pressing Enter without reading does not go on.
    const int answer = services::msgBox(
        QStringLiteral("This is the Orvella News v4 Emergency Recovery Utility.\n\n"
                       "You should NEVER use this while Orvella is running, and it should only be used if you cannot "
                       "start Orvella itself.\n\n"
                       "Normally you should alter any settings from within Orvella itself.\n\n"
                       "Are you sure you want to continue?"),
        services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    if (answer != services::vbYes)
        return false;

    config::RegistryUtility registry;
    {
        const QString profiles = kPlayoutKey + QStringLiteral("\\Profiles");
        // The last profile used is only a suggestion. "Profile1" takes its place when the registry
        // holds no name.
        const QString suggested =
            registry.ReadString(config::RegistryRoot::CurrentUser, kPlayoutKey, kLastProfile, kDefaultProfile);
        config::ProfileLibrary library;
        // The utility mends profiles; it never makes one behind the person's back.
        if (library.ListProfiles(profiles).isEmpty()) {
            // A name read from the registry may not be valid for a profile. It is tested here
            // because this branch would create it; a name that fails gives way to "Profile1".
            Profilename = OfferNewProfile(config::ProfileLibrary::IsValidProfileName(suggested) ? suggested
                                                                                               : kDefaultProfile);
        } else {
            // Profiles exist, so the person picks among them, with the last one used put forward.
            library.setSuggestedProfile(suggested);
            Profilename = library.ChooseProfile(profiles);
        }
    }
    // Empty means that the choice or the offer came to nothing. Leaving here keeps the remembered
    // name as it was.
    if (Profilename.isEmpty())
        return false;
    // Stored as soon as the choice is made, not at save time, so the next start suggests this
    // profile even if nothing is changed now.
    registry.WriteString(config::RegistryRoot::CurrentUser, kPlayoutKey, kLastProfile, Profilename);
    ShowDirectoryLocation();

    // A profile whose playout object cannot be loaded leaves the boxes
    // empty; nothing can then be saved for it (the folder check refuses).
    mclsDuzoRazGeneral = std::make_unique<audiostore::DuzoRazGeneral>();
    // Set before the profile is opened, so that the opening itself already runs with this trace
    // level.
    mclsDuzoRazGeneral->setDebugMode(ql::globalUtility().TraceLevel());
    mclsDuzoRazGeneral->OpenProfile(Profilename, true, false, false);
    txtDataLocation->setText(mclsDuzoRazGeneral->GetLocation(config::plDataFolder));
    ShowDarirarerLocation();
    setWindowTitle(kCaption);
    // Filling the boxes above raised their change signals. Without this a freshly loaded profile
    // would look edited, and closing would ask to save it.
    BeenEdited(false);
    // Set last: until then closeEvent lets the window go without a question.
    bLoaded = true;
    return true;
}

// Asks first, then collects the folders in memory, and makes the profile only once the dialog is
// accepted. An empty result tells Form_Load to stop.
QString frmMain::OfferNewProfile(const QString &profile)
{
    const int answer = services::msgBox(
        QStringLiteral("There is no Orvella profile on this computer, so there are no settings to repair yet.\n\n"
                       "Do you want to choose the folders of the profile '%1' now? The folders the setup wizard "
                       "proposes are filled in; Orvella's setup wizard asks for the rest when it next starts.")
            .arg(profile),
        services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
    if (answer != services::vbYes)
        return {};
    // The dialog reads and writes this map through the two lambdas below, which hold it by
    // reference, so it must outlive the dialog. Nothing reaches the profile while the dialog is
    // open.
    std::map<int32_t, QString> chosen;
    for (const int32_t kind : {config::plDataFolder, config::plAudioStoreFolder, config::plDirectoryFolder})
        chosen[kind] = config::ProposedProfileLocation(kind);
    // Reading a kind that is not in the map adds it with an empty value. That does no harm, as the
    // loop that stores the folders passes over empty ones.
    settings::LocationValues values{profile, [&chosen](int32_t kind) { return chosen[kind]; },
                                    [&chosen](int32_t kind, const QString &value) { chosen[kind] = value; }};
    // The mask names the same three folders that were filled with proposals above; keep the two
    // lists in step.
    settings::frmLocations dialog(std::move(values),
                                  settings::lmDataFolder | settings::lmAudioStoreFolder | settings::lmDirectoryFolder,
                                  this);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    config::ProfileLibrary library;
    // The profile is added before its locations are set, and a failure here stores no folder.
    if (!library.AddProfile(kPlayoutKey + QStringLiteral("\\Profiles"), profile))
        return {};
    // A folder left empty is not written at all, so it stays unset and the setup wizard can still
    // ask for it.
    for (const auto &[kind, folder] : chosen)
        if (!folder.isEmpty() && !config::SetProfileLocation(profile, kind, folder))
            return {};
    return profile;
}

// Leaves the box as it is when there is no playout object or it has no audio part.
void frmMain::ShowDarirarerLocation()
{
    if (!mclsDuzoRazGeneral || !mclsDuzoRazGeneral->DuzoRazAudio())
        return;
    QString text = mclsDuzoRazGeneral->DuzoRazAudio()->AudioStoreFolder();
    // With no folder the box holds this hint in place of a path. The hint cannot be saved as a
    // folder, because SaveSettings reads only the data box.
    if (text.isEmpty())
        text += QStringLiteral(" (Click 'Locations' for more details)");
    txtDarirarerLocation->setText(text);
}

// Reads the location afresh by profile name, without the playout object, so it can be shown before
// that object is made.
void frmMain::ShowDirectoryLocation()
{
    txtDirectoryLocation->setPlainText(directory::DirectoryConfiguration::ForProfile(Profilename).Address().location);
}

// The button and the menu item change together, and the button's state is the only record of
// unsaved changes.
void frmMain::BeenEdited(bool edited)
{
    cmdSave->setEnabled(edited);
    mnuSave->setEnabled(edited);
}

// A widget also counts as disabled when a parent is, so disabling the button or the window for
// another purpose would read as "nothing to save".
bool frmMain::Edited() const
{
    return cmdSave->isEnabled();
}

// Trims spaces at both ends, then takes off one closing slash: " /srv/news/ " becomes "/srv/news".
void frmMain::txtDataLocation_LostFocus()
{
    QString text = txtDataLocation->text().trimmed();
    if (text.endsWith('/'))
        text.chop(1);
    // Written back only when it differs, since setText also moves the cursor and drops the
    // selection.
    if (text != txtDataLocation->text())
        txtDataLocation->setText(text);
}

// The event is only watched, not consumed: it goes on to the base class, so the box still handles
// its own loss of focus.
bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDataLocation && event->type() == QEvent::FocusOut)
        txtDataLocation_LostFocus();
    return QMainWindow::eventFilter(watched, event);
}

// Tests the folder before asking anything, so nobody confirms a save that would then be refused.
// With `prompt` false the question is left out, as closeEvent has already asked one.
bool frmMain::SaveSettings(bool prompt)
{
    const QString folder = txtDataLocation->text().trimmed();
    // isDir() is false for a missing path as well as for an ordinary file, so both are refused
    // here along with an empty box.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        services::msgBox(QStringLiteral("The Data Location is not valid"), services::vbExclamation);
        return false;
    }
    if (prompt && services::msgBox(QStringLiteral("Are you sure you want to save these settings?"),
                                   services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) !=
                      services::vbYes)
        return false;
    if (mclsDuzoRazGeneral) {
        // The folder goes into the playout object first, and SaveProfile then saves that object
        // under the profile's name. If it fails the edited state stays set, so Save can be tried
        // again.
        mclsDuzoRazGeneral->SetLocation(config::plDataFolder, folder);
        if (!mclsDuzoRazGeneral->SaveProfile(Profilename, true)) {
            services::msgBox(QStringLiteral("The settings could not be saved: ") + mclsDuzoRazGeneral->LastError(),
                             services::vbExclamation);
            return false;
        }
    }
    // Reached only when no step refused, which is why closeEvent can take true as leave to close.
    BeenEdited(false);
    return true;
}

// Closes without a question when no profile was chosen, loading did not finish or nothing is
// unsaved.
void frmMain::closeEvent(QCloseEvent *event)
{
    if (Profilename.isEmpty() || !bLoaded || !Edited()) {
        event->accept();
        return;
    }
    // Yes saves and closes, No closes and drops the changes, Cancel keeps the window. The save
    // runs only for Yes, as the test below stops at the first part that settles it.
    const int answer = services::msgBox(
        QStringLiteral("Your settings have not been saved - do you want to save them now?"),
        services::vbYesNoCancel | services::vbQuestion);
    // A refused save keeps the window, so the changes are not lost.
    if (answer == services::vbCancel || (answer == services::vbYes && !SaveSettings(false))) {
        event->ignore();
        return;
    }
    event->accept();
}

// Refreshes the audio store box even when the dialog is then not opened or changes nothing.
void frmMain::cmdAdvancedFileLocation_Click()
{
    ShowDarirarerLocation();
    if (!mclsDuzoRazGeneral)
        return;
    if (settings::frmLocations::DisplayLocations(*mclsDuzoRazGeneral, 65535, false, true, this)) {
        txtDataLocation->setText(mclsDuzoRazGeneral->GetLocation(config::plDataFolder));
        ShowDarirarerLocation();
        // Marked by hand, because the dialog can change a location that neither box shows, and a
        // box given the text it already had raises no signal.
        BeenEdited(true);
    }
}

// An empty path means there is no export to report, so nothing is said.
void frmMain::cmdBackupSettings_Click()
{
    const QString path = ql::ExportSettings();
    if (!path.isEmpty())
        services::msgBox(QStringLiteral("The settings required to run Quenlow Products have been exported to '") +
                             path + QStringLiteral("'"),
                         services::vbInformation);
}

// Picks a file, refuses an empty one, asks, then checks and compacts it. The profile and the
// edited state play no part, so any database file can be chosen.
void frmMain::mnuCompactRepair_Click()
{
    // Taken from the data box only while empty, so a folder already set stands even if the data
    // location changes later.
    if (m_compactFolder.isEmpty())
        m_compactFolder = txtDataLocation->text();
    const QStringList chosen = services::interaction().chooseOpenFiles(
        QStringLiteral("Select the Database File to Compact/Repair"), m_compactFolder,
        QStringLiteral("Database Files (*.SQLITE *.sqlite);;All Files (*)"), false);
    if (chosen.isEmpty())
        return;
    const QString file = chosen.first();
    // QFileInfo gives size 0 for a file that does not exist, so this catches a missing file as
    // well as an empty one.
    if (QFileInfo(file).size() <= 0) {
        services::msgBox(QStringLiteral("That is not a valid database file and cannot be compacted or repaired"),
                         services::vbExclamation);
        return;
    }
    if (services::msgBox(QStringLiteral("Are you sure you want to Compact/Repair this database?\n\n") + file,
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return;
    // Declared outside the block so that it outlives the busy pointer, which is gone again before
    // the report asks for the person's attention.
    database::CompactResult result;
    {
        services::BusyPointer busy;
        result = database::CheckAndCompact(file);
    }
    // An `ok` result gets the information icon and everything else the warning one; the wording
    // comes from the outcome, not from `ok`.
    services::msgBox(RepairReport(file, result, true), result.ok ? services::vbInformation : services::vbExclamation);
}

// Loads the profile by name into an object of its own, so unsaved changes in this window are
// neither needed nor touched.
void frmMain::cmdAudioSettings_Click()
{
    audiostore::RunAudioSettings settings;
    if (!settings.LoadProfile(Profilename)) {
        services::msgBox(QStringLiteral("There was a problem loading the Profile '") + Profilename +
                             QStringLiteral("' into the Audio Settings Object"),
                         services::vbExclamation);
        return;
    }
    if (settings::frmAudioSettings::DisplaySettings(settings, 1, this))
        services::msgBox(QStringLiteral("Your Audio Settings have been saved"), services::vbInformation);
}

// Opens the same dialog as the Settings button, but may be used while changes are unsaved, and
// rereads the location only when the dialog returns true.
void frmMain::cmdBrowseDirectory_Click()
{
    // The directory keeps its location itself: the edited flag stays.
    if (settings::frmDirectorySettings::DisplaySettings(Profilename, this))
        ShowDirectoryLocation();
}

void frmMain::cmdDirectorySettings_Click()
{
    // Has to come first: the handler ends by clearing the edited state, which would silently hide
    // changes still waiting to be saved.
    if (Edited()) {
        services::msgBox(QStringLiteral("You must Save your changes before you can edit the Directory Settings"),
                         services::vbExclamation);
        return;
    }
    // The dialog's result is not used here; the location is read again whichever way it was
    // closed.
    settings::frmDirectorySettings::DisplaySettings(Profilename, this);
    ShowDirectoryLocation();
    // Give the closed directory time to let its database go.
    ql::dateUtility().Wait(0.3);
    BeenEdited(false);
}

// Opens only after three tests: nothing unsaved, a playout object present and a database
// connection set.
void frmMain::cmdCommonDatabaseSettings_Click()
{
    if (Edited()) {
        services::msgBox(QStringLiteral("You must Save your changes before you can edit the Orvella Settings"),
                         services::vbExclamation);
        return;
    }
    if (!mclsDuzoRazGeneral)
        return;
    // An empty connection is taken to mean that no PostgreSQL server is in use, so there are no
    // common settings to show.
    if (mclsDuzoRazGeneral->GetLocation(config::plNewsDatabaseConnection).isEmpty()) {
        services::msgBox(QStringLiteral("The Common Database Settings are only available when Orvella is connected "
                                        "to a PostgreSQL server"),
                         services::vbExclamation);
        return;
    }
    // The audio part may be absent, and then no dialog opens.
    if (const auto audio = mclsDuzoRazGeneral->DuzoRazAudio())
        settings::frmDarirarerSettings::DisplaySettings(audio->DarirarerSettings(), this);
    BeenEdited(false);
}

// A path set through setSupportProgram wins. Otherwise a utility in "/opt/news/bin" looks for
// "/opt/news/bin/pelvaro".
QString frmMain::SupportProgram()
{
    const QString &path = supportProgramOverride();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/pelvaro") : path;
}

// The path holds for the whole process, not for one window; an empty one brings back the default.
void frmMain::setSupportProgram(const QString &path)
{
    supportProgramOverride() = path;
}

void frmMain::mnuCreateSupportFile_Click()
{
    // Started on its own, no shell between, and not waited for; it finds
    // the profile this utility chose as the last one used.
    const QString program = SupportProgram();
    // False for a missing file and for one without execute permission, so both give the same
    // message before a start is tried.
    if (!QFileInfo(program).isExecutable()) {
        services::msgBox(QStringLiteral("The support file program cannot be found. It is installed beside the "
                                        "recovery utility as:\n\n") +
                             program,
                         services::vbExclamation);
        return;
    }
    // The program starts in the data folder, or in the home folder when the box is empty or names
    // no existing folder.
    const QString data = txtDataLocation->text();
    if (!QProcess::startDetached(program, {}, QFileInfo(data).isDir() ? data : QDir::homePath()))
        services::msgBox(QStringLiteral("The support file program '") + program +
                             QStringLiteral("' could not be started."),
                         services::vbExclamation);
}

// Does nothing, without a message, when the document is not there.
void frmMain::mnuUpdateInfo_Click()
{
    const QString document = qlGeneral::GetUpdateInformationFile();
    if (!QFileInfo::exists(document))
        return;
    ql::frmPrintPreview preview(this);
    // The file is loaded before exec() shows the preview, and exec() returns only when it is
    // closed. The information is thus marked as read after it was shown.
    preview.DisplayFile(document, QStringLiteral("Orvella Update Information"), 0, false);
    preview.exec();
    preview.Unload();
    qlGeneral::MarkUpdateInformationRead(kNewsKey);
}

// Modal, so the dialog can live on the stack until it is closed.
void frmMain::mnuAbout_Click()
{
    ql::frmAbout about(this);
    about.exec();
}

} // namespace tarnvik
