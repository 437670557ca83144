// The import wizard's frame: its entry, load, restored choices, closing,
// keys and the store's progress.
#include "frmImportAudio.h"

#include "forms/Forms.h"
#include "forms/ModalShow.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "frmMain/VolumeWatcher.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"
#include "dispatch/Desk4_FN.h"

#include "trace/Trace.h"
#include "vb/VirtualKeys.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"
#include "cd/CdGrabber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

namespace desk {

namespace {

const QString kWizardKey = QStringLiteral("Software\\Quenlow\\Orvella v3");

int16_t shiftOf(Qt::KeyboardModifiers modifiers)
{
    return int16_t((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
                   (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

frmImportAudio::frmImportAudio(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QDialog &>(*this))
{
    setObjectName(QString::fromLatin1(WindowKinds::frmImportAudio));
    setModal(true);
    buildLayout();
}

frmImportAudio::~frmImportAudio()
{
    if (m_registered && m_store)
        m_store->UnregisterCallback(this);
}

std::shared_ptr<audiostore::DarirarerSettings> frmImportAudio::storeSettings() const
{
    return m_store ? m_store->DarirarerSettings() : nullptr;
}

std::shared_ptr<audiostore::AudioSettings> frmImportAudio::audioSettings() const
{
    if (const auto &run = programObjects().AudioSettings; run && run->StoreSettings())
        return run->StoreSettings();
    if (!m_store)
        return nullptr;
    if (const auto current = m_store->CurrentAudioSettings())
        return current;
    return m_store->AudioSettings(programObjects().CurrentProfile);
}

int32_t frmImportAudio::DisplayWizard(QWidget *ParentForm, int32_t ImportAudioType, const QString &InitialHDRef,
                                      const QStringList &FileNames, const QString &PathToScan, int32_t)
{
    if (bActive)
        return 0;
    // A refused call leaves no window loaded.
    const auto refuse = [this] {
        if (!bActive && Loaded())
            Unload(vbFormCode);
        return 0;
    };
    m_store = programObjects().DuzoRazAudio;
    if (!m_store || !programObjects().Directory)
        return refuse();
    const auto user = loggedOnUser();
    if (!user)
        return refuse();
    if (!user->Rights().CreateAudio()) {
        services::msgBox(QStringLiteral("You do not have the correct permissions to add carts to the DarirArer - you "
                                        "will need to contact your System Administrator to have the correct "
                                        "permissions granted to you"),
                         services::vbOKOnly | services::vbExclamation);
        return refuse();
    }
    {
        services::BusyPointer busy;
        bActive = true;
        lImportedCount = 0;
        if (!Form_Load()) {
            // Nothing of the missing settings is read: the window goes.
            bActive = false;
            Unload(vbFormCode);
            return 0;
        }
        bLoading = true;
        frmMain *main = MainWindow();
        if (main)
            main->CurrentWindow = this;
        // Volumes plugged in or removed while the wizard is shown.
        if (main && main->DeviceWatcher())
            connect(main->DeviceWatcher(), &VolumeWatcher::VolumesChanged, this, &frmImportAudio::HandleDeviceChange,
                    Qt::UniqueConnection);
        bClosing = false;

        const auto settings = audioSettings();
        const auto format = settings ? settings->DarirarerFormat() : nullptr;
        mclsImportFormat = format ? format->Clone() : std::make_shared<audiofile::AudioFormat>();
        lblAudioFormatConvert->setText(mclsImportFormat->Description());

        txtInitialHDRef->setMaxLength(std::max<int>(1, int(m_store->GetMaxCartNumber().size())));
        if (!InitialHDRef.isEmpty())
            txtInitialHDRef->setText(InitialHDRef);

        ctlWizard->setWelcomeText(
            QStringLiteral("This wizard allows you to import audio from a variety of sources including audio files or "
                           "individual Tracks from a CD.\n\nWhen importing tracks from a CD, this wizard can also "
                           "look-up the title and artist information from an online \"FreeDB\" database (sometimes "
                           "also known as \"CDDB\")"));
        ctlWizard->setSkipIntroKey(kWizardKey + QStringLiteral("\\Audio\\ImportWizard\\SkipIntro"));

        restoreChoices();
        addPages();

        controls::WizardPage *openOn = nullptr;
        optImportFiles->setChecked(true);
        if (ImportAudioType == 1) {
            optRipCD->setChecked(true);
            openOn = ctlWizard->GetPage(3);
        }
        if (ImportAudioType == 2) {
            openOn = ctlWizard->GetPage(2);
            if (!FileNames.isEmpty()) {
                // Adding lets the events run between files: a run, as the
                // window's own commands add them.
                bAddingFiles = true;
                for (const QString &file : FileNames)
                    AddFile(file);
                bAddingFiles = false;
                InterpretFileTitles();
            }
            if (!PathToScan.isEmpty())
                AddFolderFiles(PathToScan);
        }
        if (openOn)
            ctlWizard->ShowPage(openOn);
        bLoading = false;
    }
    if (Loaded() && !bClosing)
        ShowModal(*this);
    const int32_t result = lImportedCount;
    if (frmMain *main = MainWindow(); main && main->CurrentWindow == this)
        main->CurrentWindow = nullptr;
    bActive = false;
    if (Loaded())
        Unload(vbFormCode);
    return result;
}

bool frmImportAudio::Form_Load()
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmImportAudio:Form_Load"), 10);
    bClosing = false;
    bLoading = true;
    if (!storeSettings()) {
        services::msgBox(QStringLiteral("The DarirArer Settings Information has not been correctly initialised - "
                                        "Please contact Quenlow for more information about any updates that are "
                                        "available for this software"),
                         services::vbOKOnly | services::vbCritical);
        qlGeneral::WriteTrace(QStringLiteral("Exit frmImportAudio:Form_Load - No DuzoRazAydio.DarirarerSettings Object"), 10);
        return false;
    }
    m_registered = m_store->RegisterCallback(this);
    qlGeneral::WriteTrace(QStringLiteral("Audio Import Wizard Loaded"), -1);
    setUpListsAndDefaults();
    bLoading = false;
    qlGeneral::WriteTrace(QStringLiteral("Finish frmImportAudio:Form_Load"), 10);
    return true;
}

QVariant frmImportAudio::readSetting(const QString &key, const QVariant &defaultValue) const
{
    const auto user = loggedOnUser();
    return user ? user->AudioWallPreferences().GetValue(key, defaultValue) : defaultValue;
}

void frmImportAudio::storeSetting(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    if (bLoading || !programObjects().Directory)
        return;
    if (const auto user = loggedOnUser())
        user->AudioWallPreferences().SetValue(key, value, defaultValue);
}

void frmImportAudio::restoreChoices()
{
    const auto settings = storeSettings();
    const auto ticked = [this](const char *key) {
        return readSetting(QString::fromLatin1(key), 0).toInt() != 0;
    };
    chkFileSkipSteps->setChecked(ticked("ImportAudio.SkipFileSteps"));
    chkCDSkipSteps->setChecked(ticked("ImportAudio.SkipCDSteps"));
    if (!settings->ForceAutoExtro())
        chkAutoExtro->setChecked(ticked("ImportAudio.AutoExtro"));
    if (!settings->NormaliseLocked()) {
        const int index =
            comboNormalisationMode->findData(readSetting(QStringLiteral("ImportAudio.NormaliseMode"), -1).toInt());
        if (index >= 0)
            comboNormalisationMode->setCurrentIndex(index);
    }
    chkFileAutoCrop->setChecked(ticked("ImportAudio.FileAutoCrop"));
    chkFileAutoTop->setChecked(ticked("ImportAudio.FileAutoTop"));
    chkOverwriteHDItems->setChecked(ticked("ImportAudio.OverwriteHDItems"));
    switch (readSetting(QStringLiteral("ImportAudio.AssignHDRefs"), 0).toInt()) {
    case 0:
        optAssignHDRefs->setChecked(true);
        break;
    case 1:
        optReadHDRefs->setChecked(true);
        break;
    default:
        optUseCutIDs->setChecked(true);
        break;
    }
    optAssignHDRefs_Click();
    const int offset = readSetting(QStringLiteral("ImportAudio.HDRefOffset"), 0).toInt();
    if (offset != 0) {
        chkHDRefOffset->setChecked(true);
        txtHDOffset->setText((offset > 0 ? QStringLiteral("+") : QString()) + QString::number(offset));
    } else {
        chkHDRefOffset->setChecked(false);
    }
    chkHDRefOffset_Click();
}

void frmImportAudio::addPages()
{
    ctlWizard->ClearPages();
    const struct {
        int32_t number;
        const char *title;
        const char *description;
        QWidget *frame;
    } pages[] = {
        {1, "Source Audio Location", "Where do you want to import the audio from?", fraChoose},
        {2, "Import Audio files", "Import compatible files from one or more folders specified by you.", fraImportFiles},
        {3, "Rip Audio tracks from CD", "Select the tracks that you want to 'rip'", fraRipCD},
        {4, "Cart number allocation", "Enter the area of the DarirArer to import to", fraHDRefs},
        {5, "Import Audio Format", "Select the Audio format to use for the imported audio", fraAudioFormat},
        {6, "Import Audio Summary", "Summary of what audio will be imported and to where", fraSummary},
        {7, "Importing Audio", "The audio is being imported", fraImporting},
    };
    for (const auto &page : pages) {
        ctlWizard->AddPage({page.number, QString::fromUtf8(page.title), QString::fromUtf8(page.description), page.frame});
        if (page.number == 4)
            fraFeldrune->hide();
    }
    ctlWizard->Start();
}

void frmImportAudio::closeWizard()
{
    bSearchingForMatches = false;
    bClosing = true;
    if (Loaded())
        hide();
}

void frmImportAudio::reject()
{
    // Escape and the close box are the Cancel button.
    ctlWizard_CancelClicked();
}

void frmImportAudio::Form_QueryUnload(bool &Cancel, int)
{
    // A run (an import, a rip, files being added) lets the events run
    // between its steps and works on the window's own objects: the window
    // stays, and the run stops at its next look at the flag, as Cancel does.
    if (bImporting || bAddingFiles) {
        ctlWizard_CancelClicked();
        Cancel = true;
        if (frmMain *main = MainWindow())
            main->bUnloadCancelled = true;
        return;
    }
    bClosing = true;
    mclsImportFormat.reset();
}

void frmImportAudio::Form_Unload(bool &)
{
    // Carts of the summary that no import filled are free again.
    GiveBackCarts();
    if (m_registered && m_store)
        m_store->UnregisterCallback(this);
    m_registered = false;
    bRippingTrack = false;
    if (cdGrabber) {
        cdGrabber->StopOperation();
        cdGrabber->CloseDrive();
    }
}

int32_t frmImportAudio::currentPageNumber() const
{
    return ctlWizard->CurrentPage() ? ctlWizard->CurrentPage()->PageNumber : 0;
}

void frmImportAudio::keyPressEvent(QKeyEvent *event)
{
    int16_t keyCode = int16_t(ql::qtKeyToVirtualKey(event->key(), event->modifiers()));
    const int16_t shift = shiftOf(event->modifiers());
    if (keyCode != 0)
        keyCode = Desk4_FN::ProcessGlobalKey(keyCode, shift, QString(), false, false);
    // A key that ran a command is used up, so it does not travel on to the
    // window a second time.
    if (keyCode != 0 && currentPageNumber() == 2 && shift == 2 && FilePageKey(keyCode)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmImportAudio::eventFilter(QObject *watched, QEvent *event)
{
    if (eventFilterText(watched, event))
        return true;
    // The file list would take Ctrl with a letter for itself: the window's
    // keys come first.
    if (watched == lvwFiles && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- The store's progress ------------------------------------------------------------

int32_t frmImportAudio::Callback(int32_t, QString &, QString &, int32_t, bool &) { return 0; }

namespace {
bool followsProgress(const frmImportAudio &wizard, int32_t reference)
{
    return wizard.bRippingTrack || (wizard.bImporting && reference == audiostore::kProgressImport);
}
} // namespace

void frmImportAudio::setStatus(const QString &caption)
{
    if (lblCurrentStatus->text() == caption)
        return;
    lblCurrentStatus->setText(caption);
    // The status shows at once, even while the run has not yielded.
    ++StatusRepaints;
    if (isVisible())
        repaint();
}

int32_t frmImportAudio::ProgressStart(int32_t EventReference, const QString &Caption, bool, bool &)
{
    if (followsProgress(*this, EventReference)) {
        setStatus(Caption);
        prgCurrent->setValue(0);
    }
    return 0;
}

int32_t frmImportAudio::Progress2(int32_t EventReference, const QString &Caption, int32_t PercentProgress, bool &)
{
    if (followsProgress(*this, EventReference)) {
        setStatus(Caption);
        prgCurrent->setValue(std::clamp(PercentProgress, 0, 100));
    }
    return 0;
}

int32_t frmImportAudio::ProgressEnd(int32_t EventReference, const QString &Caption, bool)
{
    if (followsProgress(*this, EventReference)) {
        setStatus(Caption);
        prgCurrent->setValue(100);
    }
    return 0;
}

} // namespace desk
