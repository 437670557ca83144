// Activation, closing (the unload query and its refusals), hiding, unloading
// and the caption.
#include "frmVelourEdit.h"

#include "dispatch/ItemWindows.h"
#include "editors/AudioEditor_FN.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"

#include "errors/ErrorReporting.h"
#include "files/TemporaryAttribute.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audioeditor/AudioEditor2.h"
#include "audiostore/DarirarerSettings.h"
#include "copy/cCopyAudioFileNCT.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/DuzoRazGeneral.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/RunAudioSettings.h"
#include "playout/uVelourPlayer4.h"
#include "players/AudioPlayer_FN.h"
#include "services/Interaction.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>

namespace desk {

namespace {

// Sets a flag for the life of a scope and restores it on every way out, so
// a flag is never left set (which would keep the window from ever closing).
const QString kUnfinishedAction =
    QStringLiteral("You cannot close this window until the editor has finished its current action");

class FlagGuard {
public:
    explicit FlagGuard(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_was; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
    bool m_was;
};

} // namespace

QWidget *frmVelourEdit::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void frmVelourEdit::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    installKeyPreview();
    // The window is activated when the client area makes its frame the
    // active one.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!sub || !sub->mdiArea())
        return;
    if (!m_activationWatched) {
        m_activationWatched = true;
        connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
            if (active == sub && isVisible())
                Form_Activate();
        });
    }
    // Made active before it was shown: that activation counts now.
    if (sub->mdiArea()->activeSubWindow() == sub)
        Form_Activate();
}

void frmVelourEdit::Form_Activate()
{
    AudioEditor_FN::VelourEditorActivated(this);
    qlGeneral::WriteTrace(QStringLiteral("VelourEdit Form Activate"), -1);
    if (!mbStandaloneMode) {
        const auto &settings = programObjects().AudioSettings;
        const bool external = settings && !settings->ExternalEditor().isEmpty();
        MainButton(QStringLiteral("edit"))->setVisible(external);
        MainButton(QStringLiteral("editsep"))->setVisible(external);
        const auto &store = programObjects().DuzoRazAudio;
        const auto wall = store ? store->DarirarerSettings() : nullptr;
        const bool snapshots = wall && wall->UseSnapshots();
        MainButton(QStringLiteral("createsnapshotsep"))->setVisible(snapshots);
        MainButton(QStringLiteral("createsnapshot"))->setVisible(snapshots);
    }
    if (mbActivated)
        return;
    tbsDetails->setCurrentIndex(0);
    tbsOther->setCurrentIndex(0);
    pnlAudioEditorRunning->setVisible(false);
    pnlAudioEditorRunning->lower();
    mbActivated = true;
    // A player that holds the cart and is not playing lets it go.
    if (!EditHDRef.isEmpty())
        if (const auto players = AudioPlayer_FN::Players())
            for (int16_t n = 1; n <= players->Count(); ++n)
                if (auto *player = players->Item(n); player && player->HoldsCart(EditHDRef) && player->State() != 5)
                    player->Close();
    UpdateButtons();
    tbsDetails->setCurrentIndex(0);
    services::interaction().setMousePointer(services::vbDefault);
    qlGeneral::WriteTrace(QStringLiteral("VelourEdit Form Activate(End)"), -1);
}

void frmVelourEdit::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:Form_QueryUnload UnloadMode:%1").arg(UnloadMode), 10);
    Cancel = CancelHide(UnloadMode);
    if (Cancel) {
        qlGeneral::WriteTrace(
            QStringLiteral("Exit frmVelourEdit:Form_QueryUnload - VelourEdit CancelHide Cancelled close"), 10);
        return;
    }
    if (UnloadMode == vbFormControlMenu) {
        Cancel = true;
        HideMe(0, false);
        qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:Form_QueryUnload as closed by Control Menu"), 10);
        return;
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:Form_QueryUnload"), 10);
}

QString frmVelourEdit::workstationName() const
{
    // The record's name, else the computer's.
    const auto &general = programObjects().DuzoRazGeneral;
    const QString name = general ? general->WorkstationName() : QString();
    return name.isEmpty() ? ql::systemInfoUtility().ComputerName() : name;
}

bool frmVelourEdit::CancelHide(int UnloadMode)
{
    if (bInhibitUnloading)
        return true;
    if (WaitingInWork()) {
        // The close came in the events the editor's work lets run: the
        // work still needs the window when the events are done.
        services::msgBox(kUnfinishedAction, services::vbExclamation);
        if (frmMain *main = MainWindow())
            main->bUnloadCancelled = true;
        return true;
    }
    if (bLoadingInfo) {
        services::msgBox(QStringLiteral("You cannot close this window until it has finished loading the Audio "
                                        "Information!"),
                         services::vbExclamation);
        return true;
    }
    if (bSavingInfo) {
        services::msgBox(QStringLiteral("You cannot close this window until it has finished saving the Audio "
                                        "Information!"),
                         services::vbExclamation);
        return true;
    }
    if (ctlEditor->State() == controls::AudioEditor2::esPlaying)
        ctlEditor->Stop();
    if (ctlEditor->State() == controls::AudioEditor2::esPaused)
        ctlEditor->Stop();
    FlagGuard deciding(bInhibitUnloading);
    if (const int state = ctlEditor->State(); state != controls::AudioEditor2::esStopped) {
        services::msgBox(state == controls::AudioEditor2::esRecording
                             ? QStringLiteral("You cannot close this window while audio is being recorded!")
                             : kUnfinishedAction,
                         services::vbExclamation);
        return true;
    }
    if (bEdited) {
        QString prompt;
        if (!mbStandaloneMode)
            prompt = QStringLiteral("Do you want to save the changes you made to Cart ") + EditHDRef + QLatin1Char('?');
        else if (!mclsAudioInformation->FileName().isEmpty())
            prompt = QStringLiteral("Do you want to save the changes you made to \"") +
                     mclsAudioInformation->FileName() + QStringLiteral("\"?");
        else
            prompt = QStringLiteral("Do you want to save the changes you made to your new audio file?");
        const int answer = services::msgBox(prompt, services::vbYesNoCancel | services::vbExclamation);
        if (answer == services::vbCancel || (answer == services::vbYes && !SaveItem())) {
            if (frmMain *main = MainWindow())
                main->bUnloadCancelled = true;
            return true;
        }
    }
    bool result = false;
    dropUnrecordedPlaceholder();
    if (mbStandaloneMode && UnloadMode == vbFormControlMenu) {
        services::BusyPointer busy;
        ClearDetails(2);
        result = true;
        QThread::msleep(500);
    }
    ClearEdits();
    return result;
}

void frmVelourEdit::dropUnrecordedPlaceholder()
{
    if (mbStandaloneMode || EditHDRef.isEmpty())
        return;
    if (const auto &store = programObjects().DuzoRazAudio)
        if (const auto cart = store->GetHDItem(EditHDRef))
            if (cart->Length() == 0 && cart->Title() == QLatin1String("Editing") &&
                cart->Description() == QStringLiteral("On ") + workstationName())
                store->DeleteHDItem(EditHDRef, audiostore::kDeletePlaceholder);
}

void frmVelourEdit::HideMe(int, bool Unloading)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:HideMe"), 10);
    if (ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed)
        ctlVelourPlayer->CloseFile();
    if (ctlEditor->State() != controls::AudioEditor2::esStopped)
        ctlEditor->Stop();
    if (QWidget *sub = subWindow())
        sub->raise();
    else
        raise();
    m_callbackForm = nullptr;
    if (ctlEditor->CloseFile() != 0)
        ctlEditor->CloseFile();
    setEditorMode(emPreviewPlayer);
    mbActivated = false;
    AudioEditor_FN::VelourEditorClosed(this);
    ReleaseItemFiles();
    if (!Unloading) {
        services::BusyPointer busy;
        ClearDetails(2);
        if (QWidget *sub = subWindow())
            sub->hide();
        hide();
    }
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:HideMe"), 10);
}

void frmVelourEdit::ReleaseItemFiles()
{
    if (!mclsAudioInformation)
        return;
    const QString file = mclsAudioInformation->FileName();
    const auto &store = programObjects().DuzoRazAudio;
    // The store's mark is the one mechanism for a cart; clearing it lets the
    // store write the catalogue's details into the file.
    if (store && !EditHDRef.isEmpty())
        store->MarkCartFileBeingEdited(EditHDRef, false);
    else if (!file.isEmpty())
        qlGeneral::ClearTemporaryFileAttribute(file);
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    if (wall && wall->UseListFiles() && !file.isEmpty()) {
        const QFileInfo info(file);
        const QString list = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".LST");
        qlGeneral::WriteTrace(QStringLiteral("Clearing T Attribute from '") + list + QLatin1Char('\''), 10);
        qlGeneral::ClearTemporaryFileAttribute(list);
    }
}

void frmVelourEdit::Form_Unload(bool &Cancel)
{
    qlGeneral::WriteTrace(QStringLiteral("Start frmVelourEdit:Form_Unload UnloadCode=%1").arg(Cancel ? -1 : 0), 10);
    HideMe(0, true);
    if (m_rendererConnection)
        disconnect(m_rendererConnection);
    setCopyAudio(nullptr);
    clsRenderer.reset();
    clsPeakFile.reset();
    qlGeneral::WriteTrace(QStringLiteral("Finish frmVelourEdit:Form_Unload"), 10);
}

void frmVelourEdit::UpdateCaption()
{
    if (!mclsAudioInformation)
        return;
    const QString cart = mclsAudioInformation->Reference().trimmed();
    const QString file = mclsAudioInformation->FileName();
    QString caption;
    if (mbStandaloneMode || (cart.isEmpty() && file.isEmpty()))
        caption.clear();
    else if (cart.isEmpty())
        caption = file;
    else {
        caption = QStringLiteral("Cart ") + cart + QStringLiteral(" - ") + mclsAudioInformation->Title();
        if (mlngEditorMode == emWaveformView)
            caption += QStringLiteral(" - Preview");
    }
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Quenlow Velour Edit") : caption);
    AudioEditor_FN::VelourEditorUpdateCaption(caption, this);
}

} // namespace desk
