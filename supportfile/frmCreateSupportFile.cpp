/*
 * Builds the support file dialog, keeps its boxes in step with what the profile offers and runs
 * one support file at a time. On "Make File", chosen() turns the boxes into choices, the gathering
 * collects the sources in a temporary folder, and the generator makes the file, which is then
 * saved or uploaded; a step that fails ends the run. m_busy marks a run: enableInputs() greys the
 * controls by it and reject() keeps the window open. One generator serves all runs of the dialog
 * and reports to lblStatus and prgProgress.
 */
#include "frmCreateSupportFile.h"

#include "services/Interaction.h"
#include "supportfile/SupportFileDelivery.h"
#include "supportfile/SupportFileGenerator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace pelvaro {

using namespace supportfile;

namespace {

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation);
}

} // namespace

frmCreateSupportFile::frmCreateSupportFile(const SupportFileProfile &profile, QWidget *parent)
    : QDialog(parent)
    , m_profile(profile)
    , m_generator(std::make_unique<SupportFileGenerator>())
{
    setObjectName(QStringLiteral("frmCreateSupportFile"));
    setWindowTitle(QStringLiteral("Create Quenlow Support File"));
    // Comes before the connections and the settings below, since the label, box and progress
    // pointers are null until it has run.
    buildLayout();
    ConnectSupportFileMessages(*m_generator, this);
    connect(m_generator.get(), &SupportFileGenerator::CreateStart, this,
            [this] { lblStatus->setText(QStringLiteral("Creating...")); });
    // The second argument comes by reference, so a handler could write to it; the dialog leaves it
    // as it is.
    connect(m_generator.get(), &SupportFileGenerator::CreateProgress, this,
            [this](int32_t value, bool &) { prgProgress->setValue(value); });
    connect(m_generator.get(), &SupportFileGenerator::UploadStart, this,
            [this] { lblStatus->setText(QStringLiteral("Sending...")); });
    connect(m_generator.get(), &SupportFileGenerator::UploadProgress, this,
            [this](int32_t value, bool &) { prgProgress->setValue(value); });

    lblProfile->setText(m_profile.Profile().isEmpty()
                            ? QStringLiteral("There is no profile on this computer: the support file holds the "
                                             "machine's configuration only.")
                            : QStringLiteral("Profile: ") + m_profile.Profile());
    // Put in as real text, not as the widget's own placeholder, so a box left unedited hands this
    // wording to ReasonRefusal() in chosen().
    txtReason->setPlainText(kReasonPlaceholder);
    const QDate today = QDate::currentDate();
    // Yesterday and today: a window opened on the 10th offers the 9th to the 10th.
    dtpStartDate->setDate(today.addDays(-1));
    dtpEndDate->setDate(today);
    // Without a playout object there is neither a play log nor an audio store to report on, so
    // both boxes start unticked.
    const bool opened = bool(m_profile.Sources().General);
    chkLogFiles->setChecked(opened);
    chkDarirarer->setChecked(opened);
    chkSendDirectory->setChecked(m_profile.DirectoryInFile());
    chkSendDatabase->setChecked(m_profile.NewsDatabaseInFile());
    // Ticking chkLogFiles above emits toggled only when its state changes. This call sets the
    // inputs also when it stayed unticked.
    enableInputs();
}

// Defined here because the header only declares SupportFileGenerator, and the unique_ptr needs the
// complete type to delete it.
frmCreateSupportFile::~frmCreateSupportFile() = default;

// The widgets are made without a parent. Adding them to layouts that end up on the dialog or a
// group box gives them one, so Qt deletes them with the window.
void frmCreateSupportFile::buildLayout()
{
    auto *outer = new QVBoxLayout(this);
    lblProfile = new QLabel;
    lblProfile->setWordWrap(true);
    outer->addWidget(lblProfile);

    auto *idRow = new QHBoxLayout;
    auto *idLabel = new QLabel(QStringLiteral("Quenlow Support &ID:"));
    txtSupportID = new QLineEdit;
    txtSupportID->setMaxLength(8);
    // Takes digits and blanks, 8 characters at most, for the part between the fixed labels "[QLX"
    // and "]"; the labels are not part of the text. An empty box passes too, and chosen() asks
    // about it later.
    txtSupportID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), this));
    txtSupportID->setAccessibleName(QStringLiteral("Quenlow Support ID"));
    idLabel->setBuddy(txtSupportID);
    idRow->addWidget(idLabel);
    idRow->addWidget(new QLabel(QStringLiteral("[QLX")));
    idRow->addWidget(txtSupportID);
    idRow->addWidget(new QLabel(QStringLiteral("]")));
    idRow->addStretch();
    outer->addLayout(idRow);

    auto *information = new QGroupBox(QStringLiteral("Information to include:"));
    auto *grid = new QGridLayout(information);
    chkLogFiles = new QCheckBox(QStringLiteral("Send Cart Play Log Files"));
    dtpStartDate = new QDateEdit;
    dtpStartDate->setCalendarPopup(true);
    dtpStartDate->setAccessibleName(QStringLiteral("Start Date"));
    dtpEndDate = new QDateEdit;
    dtpEndDate->setCalendarPopup(true);
    dtpEndDate->setAccessibleName(QStringLiteral("End Date"));
    auto *dates = new QHBoxLayout;
    dates->addSpacing(20);
    dates->addWidget(new QLabel(QStringLiteral("Start Date:")));
    dates->addWidget(dtpStartDate);
    dates->addWidget(new QLabel(QStringLiteral("End Date:")));
    dates->addWidget(dtpEndDate);
    dates->addStretch();
    chkDarirarer = new QCheckBox(QStringLiteral("Send Vedovidav Information"));
    chkSendDirectory = new QCheckBox(QStringLiteral("Send Quenlow &Directory"));
    chkSendDatabase = new QCheckBox(QStringLiteral("Send News Database"));
    chkSendCart = new QCheckBox(QStringLiteral("Include audio for carts:"));
    txtCarts = new QLineEdit;
    txtCarts->setPlaceholderText(QStringLiteral("cart numbers, such as 7, 12"));
    txtCarts->setAccessibleName(QStringLiteral("Carts"));
    grid->addWidget(chkLogFiles, 0, 0, 1, 2);
    grid->addLayout(dates, 1, 0, 1, 2);
    grid->addWidget(chkDarirarer, 2, 0, 1, 2);
    grid->addWidget(chkSendDirectory, 3, 0, 1, 2);
    grid->addWidget(chkSendDatabase, 4, 0, 1, 2);
    grid->addWidget(chkSendCart, 5, 0);
    grid->addWidget(txtCarts, 5, 1);
    outer->addWidget(information);

    auto *reason = new QGroupBox(QStringLiteral("&Reason for sending Support File:"));
    auto *reasonLayout = new QVBoxLayout(reason);
    txtReason = new QPlainTextEdit;
    // Tab moves on to the next control instead of typing a tab, so the buttons below can be
    // reached by keyboard.
    txtReason->setTabChangesFocus(true);
    txtReason->setAccessibleName(QStringLiteral("Reason for sending Support File"));
    reasonLayout->addWidget(txtReason);
    outer->addWidget(reason, 1);

    lblStatus = new QLabel;
    prgProgress = new QProgressBar;
    prgProgress->setRange(0, 100);
    prgProgress->setValue(0);
    auto *progress = new QHBoxLayout;
    progress->addWidget(lblStatus, 1);
    progress->addWidget(prgProgress, 1);
    outer->addLayout(progress);

    auto *buttons = new QHBoxLayout;
    cmdEditPerson = new QPushButton(QStringLiteral("Edit Personal Details"));
    cmdMakeFile = new QPushButton(QStringLiteral("Make File"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    buttons->addWidget(cmdEditPerson);
    buttons->addStretch();
    buttons->addWidget(cmdMakeFile);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);

    // These two boxes govern other inputs, the dates and the cart numbers, so a change of theirs
    // recomputes what is enabled.
    for (QCheckBox *box : {chkLogFiles, chkSendCart})
        connect(box, &QCheckBox::toggled, this, [this] { enableInputs(); });
    connect(cmdEditPerson, &QPushButton::clicked, this, [this] { cmdEditPerson_Click(); });
    connect(cmdMakeFile, &QPushButton::clicked, this, [this] { cmdMakeFile_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    resize(480, 520);
}

// Works out every state afresh from m_busy, the profile and the boxes, so it can be called in any
// order. It has to run again after m_busy changes, or the controls would show the old state.
void frmCreateSupportFile::enableInputs()
{
    const bool idle = !m_busy;
    const bool opened = bool(m_profile.Sources().General);
    for (QWidget *control : std::initializer_list<QWidget *>{txtSupportID, txtReason, cmdEditPerson, cmdMakeFile,
                                                             cmdClose})
        control->setEnabled(idle);
    chkLogFiles->setEnabled(idle && opened);
    dtpStartDate->setEnabled(idle && opened && chkLogFiles->isChecked());
    // Follows the start date, so the two are open or greyed together.
    dtpEndDate->setEnabled(dtpStartDate->isEnabled());
    chkDarirarer->setEnabled(idle && opened);
    chkSendDirectory->setEnabled(idle && m_profile.DirectoryInFile());
    chkSendDatabase->setEnabled(idle && m_profile.NewsDatabaseInFile());
    // Cart audio comes from the store itself, and chosen() hands the store to CartRefusal(), so
    // the test is for AudioStore and not just for the playout object.
    chkSendCart->setEnabled(idle && m_profile.Sources().AudioStore);
    txtCarts->setEnabled(chkSendCart->isEnabled() && chkSendCart->isChecked());
}

// Fills the choices first and checks them after: the reason, then the carts, and the question
// about a missing support ID last, when nothing else can refuse. A refusal puts the focus on the
// box concerned. On false the choices may be partly filled and are not to be used.
bool frmCreateSupportFile::chosen(SupportFileChoices *c)
{
    c->SupportID = txtSupportID->text();
    c->Reason = txtReason->toPlainText();
    // A ticked box counts only while it is enabled. For this reason chosen() has to run before a
    // run sets m_busy and greys the boxes, or every part would be left out.
    c->PlayLog = chkLogFiles->isEnabled() && chkLogFiles->isChecked();
    c->FirstDay = dtpStartDate->date();
    c->LastDay = dtpEndDate->date();
    c->AudioStore = chkDarirarer->isEnabled() && chkDarirarer->isChecked();
    c->Directory = chkSendDirectory->isEnabled() && chkSendDirectory->isChecked();
    c->NewsDatabase = chkSendDatabase->isEnabled() && chkSendDatabase->isChecked();
    if (const QString refusal = ReasonRefusal(c->Reason); !refusal.isEmpty()) {
        warn(refusal);
        txtReason->setFocus();
        return false;
    }
    if (chkSendCart->isEnabled() && chkSendCart->isChecked()) {
        // Commas, semicolons and white space separate, and several in a row count as one: "7,
        // 12;;15" gives 7, 12 and 15. A text of separators alone gives an empty list, which is
        // refused.
        const QStringList typed =
            txtCarts->text().split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
        if (typed.isEmpty()) {
            warn(kNoCartsRefusal);
            txtCarts->setFocus();
            return false;
        }
        for (const QString &cart : typed) {
            // The check receives the carts accepted so far, so the cart is added only after it has
            // passed.
            if (const QString refusal = CartRefusal(m_profile.Sources().AudioStore.get(), cart, c->Carts, nullptr);
                !refusal.isEmpty()) {
                warn(refusal);
                txtCarts->setFocus();
                return false;
            }
            c->Carts << cart;
        }
    }
    // "No" is the default button, so a hasty Enter leads back to the ID box instead of sending the
    // file without an ID.
    if (c->SupportID.trimmed().isEmpty() &&
        services::msgBox(SupportIdQuestion(), services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) !=
            services::vbYes) {
        txtSupportID->setFocus();
        return false;
    }
    return true;
}

void frmCreateSupportFile::cmdMakeFile_Click()
{
    SupportFileChoices choices;
    // m_busy is tested first, so a call during a run asks no questions and starts no second run on
    // the same generator.
    if (m_busy || !chosen(&choices))
        return;
    m_busy = true;
    enableInputs();
    lblStatus->setText(QStringLiteral("Preparing..."));
    // The order of the declarations sets the order of the clean-up, which is the reverse: the
    // gathering goes first, then the guard calls FinishFile(), and only then is the folder removed
    // with what it holds.
    QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/support-run-XXXXXX"));
    // Runs on every return below, so a run that stops early also frees the controls and clears the
    // status.
    const auto restore = qScopeGuard([this] {
        m_generator->FinishFile();
        m_busy = false;
        lblStatus->clear();
        prgProgress->setValue(0);
        enableInputs();
    });
    SupportFileGenerator &g = *m_generator;
    DescribeSupportFile(g, choices);
    if (!runFolder.isValid())
        return;
    SupportFileGathering gathering(g, m_profile.Sources(), runFolder.path());
    gathering.Status = [this](const QString &text) { lblStatus->setText(text); };
    gathering.Progress = [this](int32_t percent, bool &) { prgProgress->setValue(percent); };
    if (!gathering.Gather(choices))
        return;
    // Delivery follows only when the generator reports sgrMade; with another result the run ends
    // here.
    if (GenerateSupportFile(g) == sgrMade)
        SaveOrUploadSupportFile(g, m_profile.StationName());
}

void frmCreateSupportFile::cmdEditPerson_Click()
{
    // The literal is beyond the largest int32_t, so the cast spells out the change to a negative
    // value.
    int32_t colour = static_cast<int32_t>(0x8000000F);
    bool confirmed = false;
    m_generator->PersonalDetails().EditDetails(true, colour, confirmed);
}

// The Close button, Escape and the title bar's close button all arrive here, so this one test
// holds back all three during a run.
void frmCreateSupportFile::reject()
{
    // The run's objects stay until it ends.
    if (!m_busy)
        QDialog::reject();
}

} // namespace pelvaro
