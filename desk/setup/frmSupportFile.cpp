/*
 * Lets the user choose what goes into a support file: play logs for a range of dates, the
 * directory, the news database and the audio of listed carts, with a support number and a reason.
 * The constructor builds the controls, connects the generator, sets the defaults from what is open
 * in the program and then runs the check box handlers once to bring the dependent controls into
 * line. The m_busy flag ties the rest together, as it keeps those controls off and refuses closing
 * during a run. A progress panel lies over the inputs meanwhile, and its Stop button leaves a
 * request in m_stopRequested.
 */
#include "frmSupportFile.h"

#include "supportfile/SupportFileGenerator.h"

#include "forms/WindowCatalogue.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "newscore/newsdb/cNewsDB.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "services/Interaction.h"
#include "vb/OleColour.h"
#include "widgets/windows/GoodInputBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace setup {

const QString frmSupportFile::kReasonPlaceholder = supportfile::kReasonPlaceholder;

namespace {

QFont fixedPitch()
{
    QFont font(QStringLiteral("Courier New"));
    // The hint makes Qt choose another typewriter face where Courier New is not installed.
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace

frmSupportFile::frmSupportFile(QWidget *owner)
    : QDialog(owner, Qt::Window)
    , desk::Form(static_cast<QWidget &>(*this))
    , m_generator(std::make_unique<SupportFileGenerator>())
{
    setObjectName(QStringLiteral("frmSupportFile"));
    setWindowTitle(QStringLiteral("Create Quenlow Support File"));
    setModal(false);
    // Has to come before the settings below, because it creates every control they use. It also
    // makes the connections, so ticking a box from here on already runs its handler.
    buildLayout();
    connectGenerator();

    // Loading.
    txtReason->setPlainText(kReasonPlaceholder);
    if (owner) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, owner->palette().color(QPalette::Window));
        setPalette(palette);
    }
    chkLogFiles->setChecked(true);
    const QDate today = QDate::currentDate();
    // The default range is yesterday and today.
    dtpStartDate->setDate(today.addDays(-1));
    dtpEndDate->setDate(today);

    const desk::ProgramObjects &objects = desk::programObjects();
    const auto general = objects.DuzoRazGeneral;
    // The directory can be sent while it lives in its own file.
    const bool directoryInFile = objects.Directory && general && supportfile::DirectoryIsAFile(*general);
    chkSendDirectory->setChecked(directoryInFile);
    chkSendDirectory->setEnabled(directoryInFile);
    // Switched off first, so the box stays off when no news database is open or its information is
    // missing.
    chkSendDatabase->setEnabled(false);
    chkSendDatabase->setChecked(false);
    if (const auto db = desk::newsProgram().NewsDB; db && db->DatabaseInfo()) {
        // The news database can be offered only as a file of its own, which here means an empty
        // connect text and no SQL Server.
        const bool inFile = db->DatabaseInfo()->ConnectText().trimmed().isEmpty() && !db->ISSqlServer();
        chkSendDatabase->setEnabled(inFile);
        chkSendDatabase->setChecked(inFile);
    }
    // The cart box starts unticked and so has sent no toggled signal yet. Without these calls the
    // cart list and its buttons would stay enabled until the box was first clicked.
    chkLogFiles_Click();
    chkSendCart_Click();
}

frmSupportFile::~frmSupportFile() = default;

// Creates the controls from top to bottom, then the progress panel, and makes the connections
// last. Settings made while building, such as the ticks and the range of the bar, therefore run no
// handler.
void frmSupportFile::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    auto *idRow = new QHBoxLayout;
    lblSupportIDDesc = new QLabel(QStringLiteral("Quenlow Support &ID:"));
    lblSupportIDPrefix = new QLabel(QStringLiteral("[QLX"));
    lblSupportIDPrefix->setFont(fixedPitch());
    txtSupportID = new QLineEdit;
    txtSupportID->setFont(fixedPitch());
    txtSupportID->setMaxLength(8);
    // The number boxes' filter: digits only.
    txtSupportID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), this));
    // Eight zeros match the maximum length of 8 set above, and the fixed pitch font gives each
    // digit the same width. A different length needs both places changed.
    txtSupportID->setFixedWidth(QFontMetrics(fixedPitch()).horizontalAdvance(QStringLiteral("00000000")) + 12);
    txtSupportID->installEventFilter(this);
    lblSupportIDDesc->setBuddy(txtSupportID);
    Label1 = new QLabel(QStringLiteral("]"));
    Label1->setFont(fixedPitch());
    idRow->addWidget(lblSupportIDDesc);
    idRow->addSpacing(6);
    idRow->addWidget(lblSupportIDPrefix);
    idRow->addWidget(txtSupportID);
    idRow->addWidget(Label1);
    idRow->addStretch();
    outer->addLayout(idRow);

    fraInformation = new QGroupBox(QStringLiteral("Information to include:"));
    auto *info = new QGridLayout(fraInformation);
    chkLogFiles = new QCheckBox(QStringLiteral("Send Cart Play Log Files"));
    lblStartDate = new QLabel(QStringLiteral("Start Date:"));
    dtpStartDate = new QDateEdit;
    dtpStartDate->setCalendarPopup(true);
    lblEndDate = new QLabel(QStringLiteral("End Date:"));
    dtpEndDate = new QDateEdit;
    dtpEndDate->setCalendarPopup(true);
    chkDarirarer = new QCheckBox(QStringLiteral("Send Vedovidav Information"));
    chkDarirarer->setChecked(true);
    chkSendDirectory = new QCheckBox(QStringLiteral("Send Quenlow &Directory"));
    chkSendDatabase = new QCheckBox(QStringLiteral("Send News Database"));
    chkSendCart = new QCheckBox(QStringLiteral("Include audio for carts:"));
    listCarts = new QListWidget;
    listCarts->setMinimumHeight(90);
    cmdAddCart = new QToolButton;
    cmdAddCart->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdAddCart->setToolTip(QStringLiteral("Add a cart"));
    cmdRemoveCart = new QToolButton;
    cmdRemoveCart->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    cmdRemoveCart->setToolTip(QStringLiteral("Remove the selected cart"));
    auto *dates = new QHBoxLayout;
    dates->addSpacing(20);
    dates->addWidget(lblStartDate);
    dates->addWidget(dtpStartDate);
    dates->addSpacing(12);
    dates->addWidget(lblEndDate);
    dates->addWidget(dtpEndDate);
    dates->addStretch();
    info->addWidget(chkLogFiles, 0, 0, 1, 2);
    info->addLayout(dates, 1, 0, 1, 2);
    info->addWidget(chkDarirarer, 2, 0, 1, 2);
    info->addWidget(chkSendDirectory, 3, 0, 1, 2);
    info->addWidget(chkSendDatabase, 4, 0, 1, 2);
    info->addWidget(chkSendCart, 5, 0, 1, 2);
    auto *cartButtons = new QVBoxLayout;
    cartButtons->addWidget(cmdAddCart);
    cartButtons->addWidget(cmdRemoveCart);
    cartButtons->addStretch();
    info->addWidget(listCarts, 6, 0);
    info->addLayout(cartButtons, 6, 1);
    outer->addWidget(fraInformation);

    fraReason = new QGroupBox(QStringLiteral("&Reason for sending Support File:"));
    auto *reason = new QVBoxLayout(fraReason);
    txtReason = new QPlainTextEdit;
    txtReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of going into the text.
    txtReason->setTabChangesFocus(true);
    txtReason->setMinimumHeight(80);
    // The filter watches the focus here, to select the placeholder and to take the default mark
    // off the Make File button.
    txtReason->installEventFilter(this);
    reason->addWidget(txtReason);
    outer->addWidget(fraReason);

    auto *buttons = new QHBoxLayout;
    cmdEditPerson = new QPushButton(QStringLiteral("Edit Personal Details"));
    cmdMakeFile = new QPushButton(QStringLiteral("Make File"));
    cmdMakeFile->setDefault(true);
    buttons->addWidget(cmdEditPerson);
    buttons->addStretch();
    buttons->addWidget(cmdMakeFile);
    outer->addLayout(buttons);

    // The progress panel lies over the window during a run.
    pnlStatus = new QFrame(this);
    pnlStatus->setFrameShape(QFrame::Panel);
    pnlStatus->setFrameShadow(QFrame::Raised);
    // Without its own background the controls underneath would show through the panel.
    pnlStatus->setAutoFillBackground(true);
    auto *panel = new QVBoxLayout(pnlStatus);
    lblStatus = new QLabel(QStringLiteral("Preparing..."));
    prgProgress = new QProgressBar;
    prgProgress->setRange(0, 100);
    cmdStop = new QToolButton;
    cmdStop->setText(QStringLiteral("Stop"));
    cmdStop->setIcon(style()->standardIcon(QStyle::SP_BrowserStop));
    cmdStop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(prgProgress, 1);
    progressRow->addWidget(cmdStop);
    panel->addWidget(lblStatus);
    panel->addLayout(progressRow);
    pnlStatus->hide();

    // Connected only now that all controls exist, since one handler reaches several of them: the
    // cart box's handler touches the list and both of its buttons.
    connect(chkLogFiles, &QCheckBox::toggled, this, [this] { chkLogFiles_Click(); });
    connect(chkSendCart, &QCheckBox::toggled, this, [this] { chkSendCart_Click(); });
    connect(listCarts, &QListWidget::currentRowChanged, this, [this] { listCarts_Click(); });
    connect(cmdAddCart, &QToolButton::clicked, this, [this] { cmdAddCart_Click(); });
    connect(cmdRemoveCart, &QToolButton::clicked, this, [this] { cmdRemoveCart_Click(); });
    connect(cmdEditPerson, &QPushButton::clicked, this, [this] { cmdEditPerson_Click(); });
    connect(cmdMakeFile, &QPushButton::clicked, this, [this] { cmdMakeFile_Click(); });
    connect(cmdStop, &QToolButton::clicked, this, [this] { cmdStop_Click(); });
    resize(470, 560);
}

// The dates can be used only while the box is ticked, the box itself is enabled and no run is on.
// Besides clicks, the constructor and setInputsEnabled call this to work the state out afresh.
void frmSupportFile::chkLogFiles_Click()
{
    const bool on = chkLogFiles->isChecked() && chkLogFiles->isEnabled() && !m_busy;
    dtpStartDate->setEnabled(on);
    dtpEndDate->setEnabled(on);
    lblStartDate->setEnabled(on);
    lblEndDate->setEnabled(on);
}

void frmSupportFile::chkSendCart_Click()
{
    const bool on = chkSendCart->isChecked() && !m_busy;
    listCarts->setEnabled(on);
    QPalette palette = listCarts->palette();
    // The base colour changes with the state, so an unusable list also looks different from a
    // usable one.
    palette.setColor(QPalette::Base, ql::oleColourToQColor(on ? int32_t(0x80000005) : int32_t(0x8000000F)));
    listCarts->setPalette(palette);
    cmdAddCart->setEnabled(on);
    // Comes last because it reads the enabled state of the list, which was set above.
    listCarts_Click();
}

// A current row of -1 means that nothing is selected, so there is nothing to remove.
void frmSupportFile::listCarts_Click()
{
    cmdRemoveCart->setEnabled(listCarts->isEnabled() && listCarts->currentRow() >= 0);
}

void frmSupportFile::cmdAddCart_Click()
{
    const auto store = desk::programObjects().DuzoRazAudio;
    // The highest cart number sets the width of the input: "12345" gives 5. Without an audio store
    // it is 0.
    const int width = store ? store->GetMaxCartNumber().trimmed().size() : 0;
    QString typed;
    // A true result ends the action with the list unchanged; otherwise typed holds the entry.
    if (ql::GoodInputBox(QStringLiteral("Enter the Cart number that you want to include in the Support File"),
                         QStringLiteral("Add Cart"), QString(), width, typed, this))
        return;
    AddCart(typed);
}

// Adds a cart to the list once CartRefusal has nothing against it. An empty refusal means the cart
// is accepted, and title then supplies the second half of the row. Any other answer is shown to
// the user and the list stays as it was.
void frmSupportFile::AddCart(const QString &typed)
{
    QStringList listed;
    // The rows go over as they are listed, number, hyphen and title together, and not as bare cart
    // numbers. The form of the row built below therefore matters to this check.
    for (int i = 0; i < listCarts->count(); ++i)
        listed << listCarts->item(i)->text();
    QString title;
    const QString refusal = supportfile::CartRefusal(desk::programObjects().DuzoRazAudio.get(), typed, listed, &title);
    if (!refusal.isEmpty()) {
        services::msgBox(refusal, services::vbExclamation);
        return;
    }
    listCarts->addItem(typed + QLatin1Char('-') + title);
    listCarts->scrollToItem(listCarts->item(listCarts->count() - 1), QAbstractItemView::PositionAtTop);
    // Selecting the new row sends the list's change signal, which enables the remove button.
    listCarts->setCurrentRow(listCarts->count() - 1);
}

void frmSupportFile::cmdRemoveCart_Click()
{
    const int row = listCarts->currentRow();
    if (row >= 0) {
        // takeItem hands the item over to the caller, so it must be deleted here or it would leak.
        delete listCarts->takeItem(row);
        // Keeps the selection at the same place, or on the new last row. Removing row 2 of three
        // leaves two rows and selects row 1; removing the only row gives -1, no selection.
        listCarts->setCurrentRow(std::clamp(row, -1, listCarts->count() - 1));
    }
    listCarts_Click();
}

void frmSupportFile::cmdEditPerson_Click()
{
    int32_t colour = ql::kButtonFaceColour;
    bool confirmed = false;
    m_generator->PersonalDetails().EditDetails(true, colour, confirmed);
}

// Leaves a request and ends nothing itself. The button is disabled so that the request is made
// once; showing or hiding the panel enables it again, but neither touches m_stopRequested.
void frmSupportFile::cmdStop_Click()
{
    cmdStop->setEnabled(false);
    m_stopRequested = true;
    lblStatus->setText(QStringLiteral("Stopping..."));
}

void frmSupportFile::ShowProgressPanel(const QString &text)
{
    lblStatus->setText(text);
    prgProgress->setValue(0);
    cmdStop->setEnabled(true);
    // Leaves at least 20 pixels at either side and never exceeds 380. At the initial size of 470
    // by 560 the panel is 380 wide and stands at 45, 235.
    const int width = std::min(this->width() - 40, 380);
    pnlStatus->setGeometry((this->width() - width) / 2, (height() - 90) / 2, width, 90);
    pnlStatus->show();
    // Raised so that it covers the controls, and given the focus so that typing no longer goes to
    // an input box.
    pnlStatus->raise();
    pnlStatus->setFocus();
}

// Puts the panel back to its idle state, including the Stop button that cmdStop_Click may have
// disabled.
void frmSupportFile::HideProgressPanel()
{
    pnlStatus->hide();
    lblStatus->clear();
    prgProgress->setValue(0);
    cmdStop->setEnabled(true);
}

// Switches the inputs off for a run and on again after it. The two handlers called at the end read
// m_busy, so it must already hold its new value when this is called.
void frmSupportFile::setInputsEnabled(bool enabled)
{
    cmdMakeFile->setEnabled(enabled);
    cmdEditPerson->setEnabled(enabled);
    txtSupportID->setEnabled(enabled);
    txtReason->setEnabled(enabled);
    fraReason->setEnabled(enabled);
    // Set before the handlers run, because a control inside a disabled group reports itself as
    // disabled and the handlers ask for that state.
    fraInformation->setEnabled(enabled);
    chkSendCart_Click();
    chkLogFiles_Click();
}

void frmSupportFile::Form_QueryUnload(bool &Cancel, int)
{
    // No way of closing may take the run's objects away under it.
    if (m_busy) {
        services::msgBox(QStringLiteral("You cannot close this window while a support file is being "
                                        "generated/uploaded"),
                         services::vbExclamation);
        // Cancel is only ever set here, not cleared, so an idle window leaves the caller's value
        // as it is.
        Cancel = true;
    }
}

// Goes through Unload instead of the base class, which would just hide the dialog without asking
// the unload query.
void frmSupportFile::reject()
{
    // Escape: the window goes, unless a run keeps it (the unload query).
    Unload(desk::vbFormCode);
}

// Only reacts to focus changes and passes each event on to the base class, so the boxes still
// handle their focus as usual.
bool frmSupportFile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtReason) {
        if (event->type() == QEvent::FocusIn) {
            // Selecting everything lets the first key typed replace the placeholder. The test is
            // for text that contains it, so words added around it are selected as well.
            if (txtReason->toPlainText().contains(kReasonPlaceholder, Qt::CaseInsensitive))
                txtReason->selectAll();
            // Enter makes a new line while the reason is being typed.
            cmdMakeFile->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            // Once the focus has left the reason, Enter presses Make File again.
            cmdMakeFile->setDefault(true);
        }
    } else if (watched == txtSupportID && event->type() == QEvent::FocusIn) {
        txtSupportID->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

// Until this has run, the catalogue has no entry under this window's name. The function it
// registers creates a new window at each call.
void RegisterSupportFileWindow()
{
    desk::windowCatalogue().Register(QString::fromLatin1(desk::WindowKinds::frmSupportFile),
                                     [](QWidget *owner) -> desk::Form * { return new frmSupportFile(owner); });
}

} // namespace setup
