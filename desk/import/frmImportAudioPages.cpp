// The import wizard's page flow and options: the page rules applied when
// the person presses Next or Back, what showing a page does, Cancel, and
// the cart-number, format and normalisation options with the choices they
// store for the person.
#include "frmImportAudio.h"

#include "AudioFormatChooser.h"
#include "ImportPageRules.h"

#include "utility/GlobalUtility.h"
#include "vb/VbMath.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"
#include "cd/CdGrabber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>

namespace desk {

namespace {

using importwizard::PageMove;
using importwizard::PageState;
using importwizard::Source;

const QString kStoreKey = QStringLiteral("SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard");

// One chooser serves the whole process. It is built on first use, so no start-up order matters,
// and it is returned by reference so that setFormatChooser() can replace it in place.
frmImportAudio::FormatChooser &formatChooser()
{
    static frmImportAudio::FormatChooser chooser;
    return chooser;
}

// A box's look follows its enabled state: the window colour when it takes
// text, the button face when it does not.
void enableTextBox(QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette look = box->palette();
    look.setColor(QPalette::Base, enabled ? box->palette().color(QPalette::Active, QPalette::Base)
                                          : box->palette().color(QPalette::Button));
    box->setPalette(look);
}

// The host is read from the registry at each call, not kept. An empty answer means there is no
// store: page 1 then disables that source, and openOnlineStore() opens nothing.
QString onlineStoreHost()
{
    return config::RegistryUtility().ReadString(config::RegistryRoot::LocalMachine, kStoreKey,
                                                QStringLiteral("OnlineStoreHost"));
}

} // namespace

void frmImportAudio::cmdRipCD_Click()
{
    // Not while files are being added or imported: the run owns the list.
    if (bImporting || bAddingFiles)
        return;
    // The source option is set before the page is shown, because the page rules and pages 4 to 6
    // read optRipCD to tell CD from files.
    optRipCD->setChecked(true);
    if (controls::WizardPage *page = ctlWizard->GetPage(3))
        ctlWizard->ShowPage(page);
}

// Puts another chooser in place of the built-in dialog of cmdAudioFormatConvert_Click(). Passing
// an empty one brings that dialog back.
void frmImportAudio::setFormatChooser(FormatChooser chooser) { formatChooser() = std::move(chooser); }

void frmImportAudio::connectHandlers()
{
    // The handler answers by writing to NewPage and Cancel, which are references. It has to run
    // inside the signal itself; a queued call would come after the wizard had already moved.
    connect(ctlWizard, &controls::uWizard::BeforePageChange, this, &frmImportAudio::ctlWizard_BeforePageChange,
            Qt::DirectConnection);
    connect(ctlWizard, &controls::uWizard::PageShown, this, &frmImportAudio::ctlWizard_PageShown);
    connect(ctlWizard, &controls::uWizard::CancelClicked, this, &frmImportAudio::ctlWizard_CancelClicked);
    connect(ctlWizard, &controls::uWizard::Closed, this, [this](bool) { closeWizard(); });
    // clicked, not toggled: choosing one radio button toggles two of them, which would run the
    // handler twice. It also stays silent when code calls setChecked(), so such code has to call
    // optAssignHDRefs_Click() itself, as page 4 does.
    for (QRadioButton *option : {optAssignHDRefs, optReadHDRefs, optUseCutIDs})
        connect(option, &QRadioButton::clicked, this, &frmImportAudio::optAssignHDRefs_Click);
    connect(chkHDRefOffset, &QCheckBox::clicked, this, &frmImportAudio::chkHDRefOffset_Click);
    connect(chkOverwriteHDItems, &QCheckBox::toggled, this, [this](bool on) {
        storeSetting(QStringLiteral("ImportAudio.OverwriteHDItems"), on, false);
    });
    // toggled also reports changes made by code, such as page 5 falling back to the default
    // format. It comes once for the button going off and once for the one going on, which does no
    // harm because the handler works from the present state.
    for (QRadioButton *option : {optAudioFormatDefault, optAudioFormatConvert, optAudioFormatLeave})
        connect(option, &QRadioButton::toggled, this, &frmImportAudio::optAudioFormatDefault_Click);
    connect(cmdAudioFormatConvert, &QPushButton::clicked, this, &frmImportAudio::cmdAudioFormatConvert_Click);
    connect(chkAutoExtro, &QCheckBox::toggled, this,
            [this](bool on) { storeSetting(QStringLiteral("ImportAudio.AutoExtro"), on, false); });
    connect(chkNormalise, &QCheckBox::toggled, this, &frmImportAudio::chkNormalise_Click);
    // activated is sent only for a choice the person makes. When CreateConverters() selects the
    // first mode, neither the stored mode nor the level in the box changes.
    connect(comboNormalisationMode, &QComboBox::activated, this, &frmImportAudio::comboNormalisationMode_Click);
    connect(cmdNormaliseDefault, &QPushButton::clicked, this, &frmImportAudio::cmdNormaliseDefault_Click);
    connect(chkCDSkipSteps, &QCheckBox::toggled, this,
            [this](bool on) { storeSetting(QStringLiteral("ImportAudio.SkipCDSteps"), on, 0); });
    connect(chkFileSkipSteps, &QCheckBox::toggled, this,
            [this](bool on) { storeSetting(QStringLiteral("ImportAudio.SkipFileSteps"), on, false); });
    connect(chkFileAutoCrop, &QCheckBox::toggled, this,
            [this](bool on) { storeSetting(QStringLiteral("ImportAudio.FileAutoCrop"), on, false); });
    connect(chkFileAutoTop, &QCheckBox::toggled, this,
            [this](bool on) { storeSetting(QStringLiteral("ImportAudio.FileAutoTop"), on, false); });
    for (QCheckBox *box : {chkCDArtist, chkCDTitle}) {
        QComboBox *combo = box == chkCDArtist ? comboCDArtist : comboCDTitle;
        // The two pointers are captured by value, since the loop's variables are gone by the time
        // the box is toggled.
        connect(box, &QCheckBox::toggled, this,
                [box, combo] { enableTextBox(combo, box->isChecked() && box->isEnabled()); });
    }
    for (QLineEdit *box : {txtInitialHDRef, txtHDOffset, txtNormalise})
        box->installEventFilter(this);
    lvwFiles->installEventFilter(this);
    connect(lvwFiles, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *row) { lvwFiles_ItemClick(row); });
    // Filling in a row sends itemChanged too. The flag keeps the details from being refreshed over
    // and over while files are being added.
    connect(lvwFiles, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *row) {
        if (!bAddingFiles)
            lvwFiles_ItemClick(row);
    });
    connect(cmdAddFiles, &QPushButton::clicked, this, &frmImportAudio::cmdFilesAddFiles_Click);
    connect(cmdRipCD, &QPushButton::clicked, this, &frmImportAudio::cmdRipCD_Click);
    connect(cmdAddFolder, &QPushButton::clicked, this, &frmImportAudio::cmdFilesAddFolder_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmImportAudio::cmdFileRemove_Click);
    connect(cmdLoadList, &QPushButton::clicked, this, &frmImportAudio::cmdFilesLoadList_Click);
    connect(cmdSaveList, &QPushButton::clicked, this, &frmImportAudio::cmdFilesSaveList_Click);
    connect(cmdSearchForMatches, &QPushButton::clicked, this, [this] { cmdSearchForMatches_Click(0); });
}

// Looks after the three number boxes. Returning true swallows the event, which happens only for a
// refused key; focus events are acted on here and still reach the box.
bool frmImportAudio::eventFilterText(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || (box != txtInitialHDRef && box != txtHDOffset && box != txtNormalise))
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        box->selectAll();
        break;
    case QEvent::FocusOut:
        if (box == txtHDOffset)
            txtHDOffset_LostFocus();
        else if (box == txtNormalise)
            txtNormalise_LostFocus();
        break;
    case QEvent::KeyPress: {
        // Whole numbers only; the offset also takes its sign.
        const QString text = static_cast<QKeyEvent *>(event)->text();
        // Keys without a single printable character, such as the arrows, Backspace or a Ctrl
        // combination, pass through so that editing and moving still work.
        if (text.size() != 1 || text.at(0).unicode() < 32)
            break;
        // The sign is let through wherever the cursor stands. txtHDOffset_LostFocus() later reads
        // the text as a number and rewrites it.
        if (box == txtHDOffset && (text == QLatin1String("+") || text == QLatin1String("-")))
            break;
        // A result of zero means the character is not allowed, so typing a letter leaves the box
        // as it was.
        if (ql::GlobalUtility().FilterKeyAscii(text.at(0).unicode(), ql::ccDigit) == 0)
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}

// --- Leaving and showing pages ---------------------------------------------------------

void frmImportAudio::ctlWizard_BeforePageChange(controls::WizardPage *Page, controls::WizardPage *&NewPage,
                                                int Direction, bool &Cancel)
{
    PageState state;
    state.page = Page ? Page->PageNumber : 0;
    state.direction = Direction;
    // Going back from the summary gives its carts back: the next showing
    // takes them anew.
    if (state.page == 6 && Direction == controls::uWizard::kBack)
        GiveBackCarts();
    state.source = optImportFiles->isChecked()          ? Source::Files
                   : optRipCD->isChecked()              ? Source::CD
                   : optUseDownloadService->isChecked() ? Source::OnlineStore
                                                        : Source::None;
    // The file option's skip box also answers for the online store and for no source at all.
    state.skip = state.source == Source::CD ? chkCDSkipSteps->isChecked() : chkFileSkipSteps->isChecked();
    // Tracks and files are kept in separate lists, and only the list of the chosen source counts.
    state.anyTicked = (state.source == Source::CD ? tracks : files).AnyTicked();
    // Skipping the remaining questions goes straight to the run when the
    // summary finds every ticked item importable.
    state.allImportable = Direction == 0 && state.skip && state.anyTicked && (state.page == 2 || state.page == 3) &&
                          BuildSummary(false);
    state.inSequence = optAssignHDRefs->isChecked();
    state.firstCart = txtInitialHDRef->text();
    state.offsetTicked = chkHDRefOffset->isChecked();
    state.offsetValue = ql::vbVal(txtHDOffset->text());
    state.formatLeave = optAudioFormatLeave->isChecked();
    // Stops at the first transport file found. The suffix is compared in capitals, so show.zip and
    // SHOW.ZIP both count.
    for (int i = 0; i < files.RowCount() && !state.transportFile; ++i)
        state.transportFile =
            QFileInfo(files.SubItem(files.Row(i), QStringLiteral("FILENAME"))).suffix().toUpper() == QLatin1String("ZIP");
    state.fileAutoCrop = chkFileAutoCrop->isChecked();
    state.fileAutoTop = chkFileAutoTop->isChecked();

    const PageMove move = importwizard::NextPage(state);
    // Unticking by code sends no clicked signal, so the handler is called by hand. It disables the
    // offset box and stores an offset of 0.
    if (move.untickOffset) {
        chkHDRefOffset->setChecked(false);
        chkHDRefOffset_Click();
    }
    if (!move.notice.isEmpty())
        services::msgBox(move.notice, services::vbOKOnly | services::vbInformation);
    switch (move.kind) {
    // NewPage and Cancel stay as the wizard passed them, so the change goes ahead as planned.
    case PageMove::Default:
        break;
    case PageMove::GoTo:
        NewPage = ctlWizard->GetPage(move.page);
        break;
    case PageMove::Refuse:
        services::msgBox(move.message, services::vbOKOnly | services::vbExclamation);
        Cancel = true;
        break;
    case PageMove::OpenStore:
        // The wizard stays where it is while the store opens outside it.
        Cancel = true;
        openOnlineStore();
        break;
    case PageMove::Ask:
        // Only a clear Yes lets the page change; closing the question in another way keeps the
        // person on the page.
        if (services::msgBox(move.message, services::vbYesNo | services::vbQuestion) != services::vbYes)
            Cancel = true;
        break;
    }
}

void frmImportAudio::openOnlineStore()
{
    services::BusyPointer busy;
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setAuthority(onlineStoreHost());
    address.setPath(QStringLiteral("/onlineaudiostore/default.aspx"));
    QUrlQuery query;
    // The value is percent-encoded first because a query keeps a plus sign as it is, and a web
    // server commonly reads that as a space. A "+" therefore travels as %2B.
    query.addQueryItem(QStringLiteral("QLXUID"),
                       QString::fromLatin1(QUrl::toPercentEncoding(config::RegistryUtility().ReadString(
                           config::RegistryRoot::LocalMachine, kStoreKey, QStringLiteral("CustomerID")))));
    address.setQuery(query);
    // Without a host there is nowhere to go, so nothing is opened and no message appears.
    if (address.isValid() && !address.host().isEmpty())
        QDesktopServices::openUrl(address);
}

void frmImportAudio::ctlWizard_PageShown(controls::WizardPage *Page, int Direction)
{
    switch (Page ? Page->PageNumber : 0) {
    case 1:
        // Checked at each showing, so a host entered or removed in the meantime counts the next
        // time page 1 appears.
        optUseDownloadService->setEnabled(!onlineStoreHost().isEmpty());
        break;
    case 2:
        // currentItem() is null when the list has no current row, so lvwFiles_ItemClick() has to
        // cope with null.
        lvwFiles_ItemClick(lvwFiles->currentItem());
        break;
    case 3:
        // The drive is opened and its tracks are scanned only if it is not open yet. Coming back
        // to this page keeps the track list and its ticks.
        if (!cdGrabber || !cdGrabber->IsOpen()) {
            if (openCdDrive())
                ScanCDTracks();
            else
                EnableCDControls(false);
        }
        break;
    case 4: {
        const bool cd = optRipCD->isChecked();
        // CD tracks carry no cart number of their own to read, so numbering in sequence is forced
        // and the other two choices are disabled. setChecked() sends no clicked signal, hence the
        // direct call.
        if (cd) {
            optAssignHDRefs->setChecked(true);
            optAssignHDRefs_Click();
        }
        optReadHDRefs->setEnabled(!cd);
        optUseCutIDs->setEnabled(!cd);
        break;
    }
    case 5: {
        const bool filesSource = optImportFiles->isChecked();
        chkFileAutoTop->setVisible(filesSource);
        chkCDAutoTop->setVisible(!filesSource);
        if (filesSource) {
            const auto settings = audioSettings();
            // Missing settings count as mixed formats not being allowed.
            const bool mixed = settings && settings->AllowMixedFormats();
            optAudioFormatDefault->setEnabled(true);
            optAudioFormatConvert->setEnabled(mixed);
            optAudioFormatLeave->setEnabled(mixed);
            // Disabling an option does not uncheck it, so an earlier choice of converting or
            // leaving has to be replaced by the default here.
            if (!mixed)
                optAudioFormatDefault->setChecked(true);
            // Set here as well as in optAudioFormatDefault_Click(), because that handler does not
            // run when showing the page changes no option.
            lblAudioFormatConvert->setEnabled(optAudioFormatConvert->isChecked() && mixed);
            chkFileAutoCrop->setEnabled(true);
            chkFileAutoCrop->setVisible(true);
        } else {
            optAudioFormatLeave->setEnabled(false);
            chkFileAutoCrop->setEnabled(false);
            chkFileAutoCrop->setVisible(false);
        }
        break;
    }
    case 6:
        // The summary is built afresh at each showing. It pairs with GiveBackCarts(), which runs
        // when the person goes back from this page.
        BuildSummary(true);
        break;
    case 7:
        // The import starts only on moving forward; arriving here by Back must not run it again.
        if (Direction == 0)
            StartImport();
        break;
    default:
        break;
    }
}

// Does one of three things: asks a running loop to stop, closes at once on a page after 7, or asks
// before closing on an earlier one.
void frmImportAudio::ctlWizard_CancelClicked()
{
    if (bImporting || bAddingFiles) {
        // The running loop stops at its next look at the flag.
        bStopRequested = true;
        // One request is enough, so the button is switched off. An import run switches it on again
        // when it ends.
        ctlWizard->setCancelEnabled(false);
        return;
    }
    if (currentPageNumber() > 7) {
        closeWizard();
        return;
    }
    // No is the default button, so pressing Enter by habit does not close the wizard.
    if (services::msgBox(QStringLiteral("Are you sure you want to close the Import Audio Wizard?"),
                         services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
        return;
    closeWizard();
}

// --- Cart numbers ---------------------------------------------------------------------------

void frmImportAudio::optAssignHDRefs_Click()
{
    const bool inSequence = optAssignHDRefs->isChecked();
    lblHDRefStartDesc->setEnabled(inSequence);
    enableTextBox(txtInitialHDRef, inSequence);
    // An offset shifts numbers that come from the files. Numbering in sequence starts from a given
    // number, so the two exclude each other.
    if (inSequence)
        chkHDRefOffset->setChecked(false);
    chkHDRefOffset->setEnabled(!inSequence);
    chkHDRefOffset_Click();
    // Stores 0 for numbering in sequence, 1 for reading the numbers and 3 for using cut IDs. The
    // value 2 is not written here.
    storeSetting(QStringLiteral("ImportAudio.AssignHDRefs"),
                 inSequence ? 0 : (optReadHDRefs->isChecked() ? 1 : 3), 0);
}

void frmImportAudio::chkHDRefOffset_Click()
{
    const bool applies = chkHDRefOffset->isChecked() && !optAssignHDRefs->isChecked();
    lblHDOffsetDesc->setEnabled(applies);
    lblHDOffsetExampleDesc->setEnabled(applies);
    enableTextBox(txtHDOffset, applies);
    // Also stores the setting. With the box unticked 0 is stored, while the typed offset stays
    // visible and counts again once the box is ticked.
    txtHDOffset_LostFocus();
}

void frmImportAudio::txtHDOffset_LostFocus()
{
    // Halves round away from zero here, unlike the normalisation level, whose halves go to the
    // even number.
    const long value = std::lround(ql::vbVal(txtHDOffset->text()));
    // The sign is always shown and zero leaves the box empty: 12 becomes +12, -5 stays -5 and 0
    // becomes blank.
    txtHDOffset->setText(value == 0 ? QString() : (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value));
    storeSetting(QStringLiteral("ImportAudio.HDRefOffset"),
                 chkHDRefOffset->isChecked() ? int(std::lround(ql::vbVal(txtHDOffset->text()))) : 0, 0);
}

// --- Format and normalisation ---------------------------------------------------------------

void frmImportAudio::optAudioFormatDefault_Click()
{
    const bool convert = optAudioFormatConvert->isChecked();
    fraAudioFormatConvert->setEnabled(convert);
    lblAudioFormatConvert->setEnabled(convert);
    cmdAudioFormatConvert->setEnabled(convert);
}

void frmImportAudio::cmdAudioFormatConvert_Click()
{
    if (!mclsImportFormat)
        return;
    // -2: every file type; 32767: every option of a type.
    const FormatChooser &chooser = formatChooser();
    // The chooser works on a copy, so cancelling it leaves the import format untouched.
    audiofile::AudioFormat chosen = *mclsImportFormat;
    const bool confirmed = chooser ? chooser(chosen, -2, 32767) : ChooseFormat(this, chosen, -2, 32767);
    if (!confirmed)
        return;
    *mclsImportFormat = chosen;
    lblAudioFormatConvert->setText(mclsImportFormat->Description());
}

void frmImportAudio::chkNormalise_Click()
{
    // The tick alone is not enough: a disabled box keeps its tick, but its settings must not look
    // usable.
    const bool active = chkNormalise->isChecked() && chkNormalise->isEnabled();
    fraNormalise->setEnabled(active);
    lblNormaliseDesc->setEnabled(active);
    cmdNormaliseDefault->setEnabled(active);
    enableTextBox(txtNormalise, active);
    enableTextBox(comboNormalisationMode, active);
}

void frmImportAudio::comboNormalisationMode_Click()
{
    const int mode = comboNormalisationMode->currentData().toInt();
    // Only a level of exactly 37 or 63 is swapped. Mode 0 turns 37 into 63, modes -1 and 1 turn 63
    // into 37, and a level such as 50 stays as typed.
    if (mode == 0 && txtNormalise->text() == QLatin1String("37"))
        txtNormalise->setText(QStringLiteral("63"));
    else if ((mode == -1 || mode == 1) && txtNormalise->text() == QLatin1String("63"))
        txtNormalise->setText(QStringLiteral("37"));
    storeSetting(QStringLiteral("ImportAudio.NormaliseMode"), mode, -1);
}

void frmImportAudio::cmdNormaliseDefault_Click()
{
    // Without the store's settings the level in the box is left alone.
    if (const auto settings = storeSettings())
        txtNormalise->setText(QString::number(settings->NormaliseLevel()));
}

void frmImportAudio::txtNormalise_LostFocus()
{
    // Halves go to the even number.
    const double level = std::nearbyint(ql::vbVal(txtNormalise->text()));
    // Clamped after rounding, so the box ends up with a whole number from 1 to 100: 62.5 gives 62,
    // an empty box gives 1 and 250 gives 100.
    txtNormalise->setText(QString::number(int(std::clamp(level, 1.0, 100.0))));
}

} // namespace desk
