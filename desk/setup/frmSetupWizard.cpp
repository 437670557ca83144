/*
 * Runs the set-up wizard for one profile. Construction builds the five pages, has prepare() fill
 * them and only then hands them to the wizard control, which leads the person through them. The
 * folders and connections behind the boxes live in two objects, m_playout for the data and audio
 * locations and m_directory for the directory, so code that changes a box or its object has to
 * bring the other into line. However the window ends, it is hidden, and Cancelled tells
 * DisplaySetupWizard the result.
 */
#include "frmSetupWizard.h"

#include "WizardLocations.h"

#include "run/ProgramObjects.h"
#include "trace/Trace.h"

#include "audiofile/WaveDevices.h"
#include "config/ProfileLocations.h"
#include "config/RegistryUtility.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <initializer_list>

namespace setup {

namespace {

// The text must wrap, or a long note would set the page's minimum width. The label has no parent
// until a layout takes it.
QLabel *noteLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

// A caption over its own row of the page's grid.
void addCaption(QGridLayout *grid, QWidget *caption)
{
    // rowCount() is the first row past those in use. A new grid already reports one row, so its
    // first caption goes to row 1. The span of 3 covers a box and up to two buttons.
    grid->addWidget(caption, grid->rowCount(), 0, 1, 3);
}

// A box with its buttons as the next row of the grid, the buttons in the
// columns after it, so every box of the page has the same width.
void addBoxRow(QGridLayout *grid, QLineEdit *&box, std::initializer_list<QPushButton **> buttons,
               std::initializer_list<const char *> captions)
{
    // Read once and kept: adding the box makes the grid report a further row, and the buttons
    // would land below their box.
    const int row = grid->rowCount();
    box = new QLineEdit;
    grid->addWidget(box, row, 0);
    int column = 1;
    auto caption = captions.begin();
    // The captions are read in step with the buttons and without a check, so there must be at
    // least as many captions as buttons. Each new button is stored through the address of its
    // member.
    for (QPushButton **button : buttons) {
        *button = new QPushButton(QObject::tr(*caption++));
        grid->addWidget(*button, row, column++);
    }
}

} // namespace

frmSetupWizard::frmSetupWizard(const QString &profile, QWidget *parent)
    : QDialog(parent)
    , m_profile(profile)
    , m_playout(std::make_unique<WizardPlayout>(profile))
    , m_directory(std::make_unique<WizardDirectory>(profile))
{
    ctlWizard = new controls::uWizard(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ctlWizard);

    // Calling the build functions here creates the widgets that prepare() writes to, so this must
    // stay ahead of that call. The page numbers have gaps, so a number is not a position in the
    // array.
    const controls::WizardPage pages[] = {
        {1, tr("General Information"), tr("What is the name of your Station?"), buildGeneralPage()},
        {2, tr("Database Mode"), tr("What type of Database Mode should be used?"), buildDatabaseModePage()},
        {3, tr("File Locations"), tr("Where do you want to store your Orvella v4 Files?"), buildLocationsPage()},
        {6, tr("Sound Devices"), tr("Which Sound Devices do you want to use to play audio?"), buildSoundDevicesPage()},
        {8, tr("Summary"), tr("The following settings will be set by the wizard"), buildSummaryPage()},
    };
    connect(ctlWizard, &controls::uWizard::BeforePageChange, this, &frmSetupWizard::ctlWizard_BeforePageChange);
    connect(ctlWizard, &controls::uWizard::PageShown, this, &frmSetupWizard::ctlWizard_PageShown);
    // Cancel closes the control with its cancelled flag set; hiding the window is left to the
    // Closed handler.
    connect(ctlWizard, &controls::uWizard::CancelClicked, this, [this] { ctlWizard->Close(true); });
    connect(ctlWizard, &controls::uWizard::Closed, this, [this](bool cancelled) {
        Cancelled = cancelled;
        hide();
    });

    // The pages' signals are connected by now, so a value set in here can already reach its slot.
    prepare();

    ctlWizard->setTitle(tr("Orvella News Setup Wizard"));
    setWindowTitle(ctlWizard->Title());
    ctlWizard->setWelcomeHeadline(ctlWizard->Title());
    ctlWizard->setWelcomeText(
        tr("This Wizard helps you to set up this application by choosing from a variety of pre-defined templates "
           "('Roles'). These cover most of the normal situations that Orvella is used in.") +
        QStringLiteral("\n\n") + tr("If you want to setup manually instead, click 'Cancel' now to close this wizard.") +
        QStringLiteral("\n\n\n"));
    // The set-up is the machine's, for everyone who uses it.
    ctlWizard->setSkipIntroScope(config::RegistryRoot::LocalMachine);
    ctlWizard->setSkipIntroKey(QStringLiteral("Software\\Quenlow\\Orvella v3\\SetupWizard\\SkipIntro"));
    ctlWizard->ClearPages();
    for (const auto &page : pages)
        ctlWizard->AddPage(page);
    // Comes last, once the texts, the skip setting and the pages are in place.
    ctlWizard->Start();
    resize(640, 520);
}

// Destroying the unique_ptr members needs their complete types, which the includes above provide.
frmSetupWizard::~frmSetupWizard() = default;

// Returns false both when the person cancels and when there is no usable profile name, in which
// case no window opens. An empty profile argument means the program's current profile.
bool frmSetupWizard::DisplaySetupWizard(bool, const QString &profile)
{
    qlGeneral::WriteTrace(QStringLiteral("Start SetupWizard:DisplaySetupWizard"), qlGeneral::kTraceStepLevel);
    const QString name = profile.isEmpty() ? desk::programObjects().CurrentProfile : profile;
    if (name.isEmpty() || config::ProfileKey(name).isEmpty()) {
        qlGeneral::WriteTrace(QStringLiteral("Exit as no Profilename"), qlGeneral::kTraceStepLevel);
        return false;
    }
    // Start-up hides its splash window before it calls the wizard.
    frmSetupWizard wizard(name);
    wizard.setModal(true);
    // Blocks until a handler hides the window. hide() sets no result code, so the outcome is read
    // from Cancelled and not from exec().
    wizard.exec();
    return !wizard.Cancelled;
}

QWidget *frmSetupWizard::buildGeneralPage()
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    auto *station = new QLabel(tr("What is your &Station Name?"));
    txtStationName = new QLineEdit;
    // The ampersand in the label gives an Alt shortcut that moves to the buddy, so the box has to
    // exist first.
    station->setBuddy(txtStationName);
    txtStationName->installEventFilter(this);
    txtComputerName = new QLineEdit;
    txtComputerName->installEventFilter(this);
    auto *computer = new QLabel(tr("What name best describes this Computers location?"));
    computer->setBuddy(txtComputerName);
    optSingleStation = new QRadioButton(tr("Yes, this is the only Station."));
    optMultiStation = new QRadioButton(tr("No, this broadcasts to different stations or is used for training."));
    // Radio buttons under one parent exclude each other, so choosing one clears the other; this
    // gives the pair a starting choice.
    optSingleStation->setChecked(true);
    layout->addWidget(station);
    layout->addWidget(txtStationName);
    layout->addSpacing(8);
    layout->addWidget(computer);
    layout->addWidget(txtComputerName);
    layout->addWidget(noteLabel(tr("(Examples are 'Studio 1', 'Production Studio' or 'Scheduling PC')")));
    layout->addSpacing(8);
    layout->addWidget(noteLabel(tr("Is this the only Station that you broadcast using this Computer?")));
    layout->addWidget(optSingleStation);
    layout->addWidget(optMultiStation);
    layout->addStretch(1);
    return frame;
}

// Neither button is chosen here: prepare() picks one from the profile's connection.
QWidget *frmSetupWizard::buildDatabaseModePage()
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    optUseEmbeddedDatabase =
        new QRadioButton(tr("Use the embedded SQLite database (Recommended for a single workstation)"));
    optUseServer = new QRadioButton(tr("Use a PostgreSQL server (Recommended for several workstations)"));
    layout->addWidget(optUseEmbeddedDatabase);
    layout->addWidget(noteLabel(
        tr("The embedded database is ideal for a single workstation, or if you are just Evaluating Orvella. It needs "
           "no server and is much easier to setup and backup, however it cannot be shared by several computers.")));
    layout->addSpacing(8);
    layout->addWidget(optUseServer);
    // Adjacent literals join, so only the commas separate the three notes; a lost comma would run
    // two of them into one label.
    for (const char *note :
         {"If you are unsure which option to use, please contact Quenlow for more information on the most suitable "
          "option for your use.",
          "You must already have a PostgreSQL server installed and configured, and you must have been given "
          "appropriate permissions to create and maintain databases.",
          "A PostgreSQL server lets every workstation of the station share its data, and can be backed up and "
          "replicated for maximum resiliency."})
        layout->addWidget(noteLabel(tr(note)));
    layout->addSpacing(8);
    layout->addWidget(noteLabel(tr("Note: Orvella News works with the embedded database or a PostgreSQL server")));
    layout->addStretch(1);
    return frame;
}

QWidget *frmSetupWizard::buildLocationsPage()
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    auto *grid = new QGridLayout;
    // Column 0 holds the boxes and takes the spare width, leaving the buttons at their natural
    // size.
    grid->setColumnStretch(0, 1);
    layout->addLayout(grid);
    auto *data = new QLabel(tr("&Data Location:"));
    addCaption(grid, data);
    addBoxRow(grid, txtDataLocation, {&cmdDataLocation}, {"Browse"});
    data->setBuddy(txtDataLocation);
    lblSharedDataNote = noteLabel(
        tr("With a PostgreSQL server this must be the one folder that every workstation of the station shares (a "
           "network share mounted at the same place on each): the news databases' attachments, web templates and logs "
           "and the station's site key are kept there."));
    addCaption(grid, lblSharedDataNote);
    chkUseServer = new QCheckBox(tr("Connect to a PostgreSQL server:"));
    addCaption(grid, chkUseServer);
    addBoxRow(grid, txtServerConnection, {&cmdServerConnection, &cmdTestServerConnection}, {"Configure", "Test"});
    // Display only, so the connection cannot be altered by typing.
    txtServerConnection->setReadOnly(true);
    for (QPushButton *button : {cmdServerConnection, cmdTestServerConnection})
        button->setToolTip(tr("Configure PostgreSQL Server Connection"));

    auto *directory = new QLabel(tr("&Quenlow Contacts and Users Directory Location:"));
    addCaption(grid, directory);
    addBoxRow(grid, txtDirectoryLocation, {&cmdDirectoryLocation, &cmdAdvancedDirectoryLocation},
              {"Browse", "Advanced"});
    directory->setBuddy(txtDirectoryLocation);
    auto *store = new QLabel(tr("&Vedovidav Location:"));
    addCaption(grid, store);
    addBoxRow(grid, txtAudioStoreLocation, {&cmdAudioStoreLocation, &cmdAdvancedAudioStoreLocation},
              {"Browse", "Advanced"});
    store->setBuddy(txtAudioStoreLocation);
    layout->addStretch(1);

    // These three boxes can be typed in, so their events go through the dialog's filter; the
    // read-only server box is left out.
    for (QLineEdit *box : {txtDataLocation, txtDirectoryLocation, txtAudioStoreLocation})
        box->installEventFilter(this);
    // toggled fires for setChecked as well as for a click, but only when the state really changes.
    connect(chkUseServer, &QCheckBox::toggled, this, &frmSetupWizard::chkUseServer_Click);
    connect(cmdServerConnection, &QPushButton::clicked, this, &frmSetupWizard::cmdServerConnection_Click);
    connect(cmdTestServerConnection, &QPushButton::clicked, this, &frmSetupWizard::cmdTestServerConnection_Click);
    connect(cmdAdvancedDirectoryLocation, &QPushButton::clicked, this,
            &frmSetupWizard::cmdAdvancedDirectoryLocation_Click);
    connect(cmdAdvancedAudioStoreLocation, &QPushButton::clicked, this,
            &frmSetupWizard::cmdAdvancedAudioStoreLocation_Click);
    // textEdited reports typing and not setText, so Folder follows the person's keystrokes, while
    // code that sets the text has to assign Folder itself, as the Browse handler below does.
    connect(txtDirectoryLocation, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!txtDirectoryLocation->isReadOnly())
            m_directory->Folder = text;
    });
    // Browsing changes the text while the focus is elsewhere, so no loss of focus follows and the
    // slot for it is called by hand.
    connect(cmdDataLocation, &QPushButton::clicked, this, [this] {
        browseInto(txtDataLocation, tr("Select the Data Location folder"));
        txtDataLocation_LostFocus();
    });
    connect(cmdDirectoryLocation, &QPushButton::clicked, this, [this] {
        browseInto(txtDirectoryLocation, tr("Select the Quenlow Directory's folder"));
        m_directory->Folder = txtDirectoryLocation->text();
    });
    connect(cmdAudioStoreLocation, &QPushButton::clicked, this, [this] {
        browseInto(txtAudioStoreLocation, tr("Select the DarirArer Location folder"));
        txtAudioStoreLocation_LostFocus();
    });
    return frame;
}

QWidget *frmSetupWizard::buildSoundDevicesPage()
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(noteLabel(tr("Orvella will be configured to Play using the following Sound Devices:")));
    // A flat list of two columns, so the space for branch markers is switched off.
    // fillSoundDevices() supplies the rows.
    lvwSoundDevices = new QTreeWidget;
    lvwSoundDevices->setRootIsDecorated(false);
    lvwSoundDevices->setHeaderLabels({tr("Item"), tr("Assigned to")});
    lvwSoundDevices->header()->resizeSection(0, 160);
    lvwSoundDevices->header()->setStretchLastSection(true);
    layout->addWidget(lvwSoundDevices, 1);
    layout->addWidget(noteLabel(tr("After this Wizard has completed, you can change these settings by clicking the "
                                   "Audio Settings menu option.")));
    return frame;
}

QWidget *frmSetupWizard::buildSummaryPage()
{
    auto *frame = new QWidget;
    auto *layout = new QVBoxLayout(frame);
    txtSummary = new QPlainTextEdit;
    // The summary can be selected and copied but not edited.
    txtSummary->setReadOnly(true);
    layout->addWidget(txtSummary);
    return frame;
}

// Fills the pages from the profile and puts a proposal where it has nothing. The pages must be
// built already, and each object is given its value before the box that shows it is refreshed.
void frmSetupWizard::prepare()
{
    // A profile with no data folder of its own is a new installation: it
    // gets the proposed folders and the embedded database.
    const bool isNew = m_playout->DataFolder.isEmpty();
    // An empty folder alone is not enough: a profile that has a stored data location keeps it,
    // even if it reads as empty, and gets no proposal.
    if (isNew && !m_playout->HasStoredLocation(config::plDataFolder))
        m_playout->DataFolder = config::ProposedProfileLocation(config::plDataFolder);
    txtDataLocation->setText(m_playout->DataFolder);

    // A profile keeping server settings uses the server; any other starts
    // on the embedded database, the server proposed on this computer.
    const bool server = m_playout->Connection.UseServer();
    // The radio buttons and the check box get the same answer, so the mode page and the locations
    // page start in agreement.
    optUseServer->setChecked(server);
    optUseEmbeddedDatabase->setChecked(!server);
    chkUseServer->setChecked(server);
    if (!server)
        m_playout->Connection.setCurrentText(m_playout->Connection.DefaultText());
    ShowServerConnection();
    // Called directly because setChecked(false) on a box that is already clear raises no toggled.
    // With a server the slot has run once by now, so it must stand being run twice.
    chkUseServer_Click();

    // The same rule as for the data folder, and again applied before the refresh that follows.
    if (m_playout->AudioStoreFolder.isEmpty() && !m_playout->HasStoredLocation(config::plAudioStoreFolder))
        m_playout->AudioStoreFolder = config::ProposedProfileLocation(config::plAudioStoreFolder);
    UpdateAudioStoreLocation();

    fillSoundDevices();

    // Both names come from the machine-wide registry branch, under the profile key that
    // DisplaySetupWizard found not to be empty.
    const config::RegistryUtility registry;
    const QString key = config::ProfileKey(m_profile);
    txtStationName->setText(
        registry.ReadString(config::RegistryRoot::LocalMachine, key, QStringLiteral("StationName")));
    txtComputerName->setText(
        registry.ReadString(config::RegistryRoot::LocalMachine, key, QStringLiteral("ComputerName")));

    // A profile without a directory shares the one another profile of this
    // computer keeps, or gets the proposed folder.
    if (m_directory->Folder.isEmpty() && m_directory->AdvancedLocation().isEmpty()) {
        // Reached only with neither a folder nor an advanced location, so a directory set up
        // through Advanced is not replaced. The proposed folder is used when FindExisting comes
        // back empty; the connection gets its default text either way.
        const QString existing = m_directory->FindExisting();
        m_directory->Folder = existing.isEmpty() ? config::ProposedProfileLocation(config::plDirectoryFolder) : existing;
        m_directory->Connection.setCurrentText(m_directory->Connection.DefaultText());
    }
    UpdateDirectoryLocation();
}

// Clears the list and builds it anew, so it can run again without doubling the rows.
void frmSetupWizard::fillSoundDevices()
{
    // What the profile's audio settings will use: each player's output, the
    // audio editor's playing and recording devices (0: the default device)
    // and the players hooks and previews prefer.
    using audiofile::WaveDevices;
    const audiostore::RunAudioSettings &settings = m_playout->AudioSettings;
    // The default device keeps a caption when the sound system gives it no
    // name; another device that cannot be asked shows no name.
    const auto named = [](int number, const QString &name) {
        // So device 0 without a name shows "(Default Device)", while device 3 without one shows an
        // empty cell.
        return name.isEmpty() && number == 0 ? tr("(Default Device)") : name;
    };
    const auto output = [&named](const QString &device) {
        // A player's device is kept as a name, unlike the editor's numbers. An empty one stands
        // for device 0 and is shown under that device's name or the default caption.
        return device.isEmpty() ? named(0, WaveDevices::OutputDeviceName(0)) : device;
    };
    lvwSoundDevices->clear();
    QList<QStringList> rows;
    // Players count from 1: with 3 of them the list opens with Player 1 to Player 3, and with none
    // it opens with the edit device.
    for (int16_t player = 1; player <= settings.NumberPlayers(); ++player)
        rows.append({tr("Player %1").arg(player), output(settings.PlayerOutputDevice(player))});
    // Index 2 is the editor's playing device and 1 its recording device. One number is looked up
    // among the outputs and the other among the inputs, so swapping the two would show the wrong
    // names.
    const int editDevice = settings.EditorDevice(2);
    const int recordDevice = settings.EditorDevice(1);
    rows.append({tr("Edit Sound Device"), named(editDevice, WaveDevices::OutputDeviceName(editDevice))});
    rows.append({tr("Record Sound Device"), named(recordDevice, WaveDevices::InputDeviceName(recordDevice))});
    rows.append(
        {tr("Preferred Hook Player"), audiostore::RunAudioSettings::PlayerChoiceName(settings.PreferredHookPlayer())});
    rows.append({tr("Preview Player"), audiostore::RunAudioSettings::PlayerChoiceName(settings.PreviewPlayer())});
    // as_const keeps the loop from detaching the list. The tree takes ownership of the items.
    for (const QStringList &row : std::as_const(rows))
        lvwSoundDevices->addTopLevelItem(new QTreeWidgetItem(row));
}

void frmSetupWizard::closeEvent(QCloseEvent *event)
{
    // The close box is a cancel, on every page.
    event->ignore();
    // Set here without going through the wizard control, so the Closed handler plays no part.
    // Ignoring the event keeps Qt from closing the window itself, and hide() ends the exec() in
    // DisplaySetupWizard.
    Cancelled = true;
    hide();
}

void frmSetupWizard::reject()
{
    // Escape is a cancel too.
    Cancelled = true;
    // The base reject() is not called, so rejected() is not emitted; hiding the window is what
    // ends exec().
    hide();
}

} // namespace setup
