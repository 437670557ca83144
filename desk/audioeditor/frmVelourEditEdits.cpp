// The full editor's edits: cut, copy, paste and mix paste through the
// surface's clip area, deleting and selecting, undo and redo, and inserting
// (or mixing in) an audio file or the pad's mix-down at the play position.
//
// An edit greys the audio toolbar and shows the progress panel; the surface's
// AudioChanged brings the buttons back. A call that changed nothing (a cut
// with nothing selected) or that the surface refused raises no AudioChanged,
// so such a call brings the buttons back itself, and a refusal is told.
#include "frmVelourEdit.h"

#include "VelourEditFiles.h"

#include "VelourEditFields.h"
#include "frmVelourEditTransform.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "forms/Forms.h"
#include "interfaces/WindowKinds.h"
#include "run/ProgramObjects.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"

#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/HDItem.h"
#include "directory/DirectoryUser.h"
#include "graphics/ColourRenderer.h"
#include "pad/uPad.h"
#include "services/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace desk {

namespace {

const QString kNothingToPaste = QStringLiteral("There is nothing on the Clipboard to Paste!");
const QString kInsertFilter = QStringLiteral("Audio Files (*.wav *.mp2 *.mp3 *.wma *.ogg);;All Files (*.*)");
const QString kInsertTitle = QStringLiteral("Select the file that you want to insert into this audio:");

constexpr int16_t kDefaultMixLevel = 50;

bool isEmptyFile(const QString &path)
{
    return !(ql::fileSystemUtility().FileLength(path) > 0);
}

// A name typed without an extension means a WAV file, as the chooser's
// default extension has it; either case of the extension is found.
QString withDefaultExtension(const QString &name)
{
    const QFileInfo info(name);
    if (name.isEmpty() || !info.suffix().isEmpty() || info.isFile())
        return name;
    const QString lower = name + QStringLiteral(".wav");
    return QFileInfo(lower).isFile() ? lower : name + QStringLiteral(".WAV");
}

int16_t readMixLevel(const directory::DirectoryUser &user, const char *setting)
{
    const QVariant stored = user.Preferences().GetValue(QString::fromLatin1(setting), kDefaultMixLevel);
    return int16_t(std::clamp(wholeValue(stored.toString()), 1, 300));
}

// Watches one call of the surface: when it raised no AudioChanged and left
// no work running, the greyed toolbar comes back as AudioChanged would bring
// it; a refusal or failure is told, naming what was being done.
class SurfaceCall {
public:
    SurfaceCall(frmVelourEdit &window, QString action)
        : m_window(window)
        , m_action(std::move(action))
    {
        m_watch = QObject::connect(window.ctlEditor, &controls::AudioEditor2::AudioChanged, &window,
                                   [this] { m_changed = true; });
    }
    ~SurfaceCall() { QObject::disconnect(m_watch); }
    SurfaceCall(const SurfaceCall &) = delete;
    SurfaceCall &operator=(const SurfaceCall &) = delete;

    void finish(int32_t result)
    {
        QObject::disconnect(m_watch);
        if (m_window.SurfaceResult(m_action, result) && !m_changed &&
            m_window.ctlEditor->State() != controls::AudioEditor2::esBusy) {
            m_window.UpdateButtons();
            m_window.WaveHighlightChanged();
        }
    }

private:
    frmVelourEdit &m_window;
    QString m_action;
    QMetaObject::Connection m_watch;
    bool m_changed = false;
};

bool clipAreaEmpty(const controls::AudioEditor2 &surface)
{
    return isEmptyFile(surface.ClipFile());
}

} // namespace

bool frmVelourEdit::SurfaceResult(const QString &Action, int32_t rc)
{
    if (rc == 0)
        return true;
    SurfaceFailed(Action, velourfiles::SurfaceFailure(*ctlEditor, rc));
    return false;
}

void frmVelourEdit::SurfaceFailed(const QString &Action, const QString &Reason)
{
    qlGeneral::ReportProblem(Action, Reason, false);
    // A command that failed with the fitting of its result switched off
    // leaves it on again, as every other command expects it.
    ctlEditor->Transforms().setProcessOption(true);
    HideProgress();
    WaveHighlightChanged();
    UpdateButtons();
}

void frmVelourEdit::ReadMixLevels(int16_t &OriginalLevel, int16_t &NewAudioLevel) const
{
    OriginalLevel = NewAudioLevel = kDefaultMixLevel;
    const auto user = loggedOnUser();
    if (!user)
        return;
    OriginalLevel = readMixLevel(*user, kMixOriginalSetting);
    NewAudioLevel = readMixLevel(*user, kMixNewAudioSetting);
}

void frmVelourEdit::StoreMixLevels(int16_t OriginalLevel, int16_t NewAudioLevel)
{
    const auto user = loggedOnUser();
    if (!user)
        return;
    user->Preferences().SetValue(QString::fromLatin1(kMixOriginalSetting), OriginalLevel, kDefaultMixLevel);
    user->Preferences().SetValue(QString::fromLatin1(kMixNewAudioSetting), NewAudioLevel, kDefaultMixLevel);
}

bool frmVelourEdit::AskMixLevels(int16_t &OriginalLevel, int16_t &NewAudioLevel)
{
    ReadMixLevels(OriginalLevel, NewAudioLevel);
    const QColor panel = clsRenderer ? clsRenderer->PanelColour() : palette().color(QPalette::Button);
    return frmVelourEditTransform::MixPaste(OriginalLevel, NewAudioLevel, ql::qColorToOleColour(panel));
}

void frmVelourEdit::AudioCut()
{
    DisableAudioToolbar();
    SetAudioEdited();
    ShowProgress(QStringLiteral("Cutting..."));
    SurfaceCall call(*this, QStringLiteral("cutting the audio"));
    call.finish(ctlEditor->Cut());
    HideProgress();
}

void frmVelourEdit::AudioCopy()
{
    ShowProgress(QStringLiteral("Copying..."));
    const int32_t result = ctlEditor->Copy();
    HideProgress();
    SurfaceResult(QStringLiteral("copying the audio"), result);
}

void frmVelourEdit::AudioPaste()
{
    if (clipAreaEmpty(*ctlEditor)) {
        services::msgBox(kNothingToPaste, services::vbExclamation);
        return;
    }
    DisableAudioToolbar();
    SetAudioEdited();
    ShowProgress(QStringLiteral("Pasting..."));
    SurfaceCall call(*this, QStringLiteral("pasting the audio"));
    ctlEditor->BeginInsert();
    const int32_t result = ctlEditor->Paste();
    ctlEditor->EndInsert();
    call.finish(result);
    UpdateEditorMarkers();
    HideProgress();
}

void frmVelourEdit::AudioMixPaste()
{
    if (clipAreaEmpty(*ctlEditor)) {
        services::msgBox(kNothingToPaste, services::vbExclamation);
        return;
    }
    int16_t original = kDefaultMixLevel;
    int16_t incoming = kDefaultMixLevel;
    if (AskMixLevels(original, incoming)) {
        DisableAudioToolbar();
        SetAudioEdited();
        ShowProgress(QStringLiteral("Mix Pasting.."));
        StoreMixLevels(original, incoming);
        SurfaceCall call(*this, QStringLiteral("mix pasting the audio"));
        ctlEditor->BeginInsert();
        const int32_t result = ctlEditor->MixPaste(float(original), float(incoming));
        ctlEditor->EndInsert();
        call.finish(result);
        HideProgress();
    }
    HideProgress();
}

void frmVelourEdit::AudioDeleteSelection()
{
    DisableAudioToolbar();
    SetAudioEdited();
    auto &channels = ctlEditor->Channels();
    bool allSelected = true;
    for (int32_t channel = 1; channel <= channels.Count(); ++channel) {
        channels.setCurrent(channel);
        if (!channels.Selected()) {
            allSelected = false;
            break;
        }
    }
    ShowProgress(QStringLiteral("Deleting..."));
    SurfaceCall call(*this, QStringLiteral("deleting the audio"));
    // With a channel left out the section keeps its length, silenced in the
    // channels being edited.
    call.finish(allSelected ? ctlEditor->Delete() : ctlEditor->Transforms().Erase());
    HideProgress();
    if (ctlEditor->Cursor().AudioLength() <= 1)
        ctlEditor->ZoomFull();
}

void frmVelourEdit::AudioSelectAll()
{
    auto &cursor = ctlEditor->Cursor();
    cursor.setHasSelection(true);
    cursor.setSelectionStart(0);
    cursor.setSelectionEnd(cursor.AudioLength());
}

void frmVelourEdit::AudioUndo()
{
    const int32_t result = ctlEditor->Undo();
    DisplayTimes(false);
    UpdateButtons();
    HideProgress();
    SurfaceResult(QStringLiteral("undoing the last edit"), result);
}

void frmVelourEdit::AudioRedo()
{
    DisableAudioToolbar();
    SetAudioEdited();
    const int32_t result = ctlEditor->Redo();
    DisplayTimes(false);
    UpdateButtons();
    HideProgress();
    SurfaceResult(QStringLiteral("redoing the last edit"), result);
}

void frmVelourEdit::AudioInsertFile(bool &MixInsert, QString &Filename)
{
    ShowProgress(QStringLiteral("Insert File.."));
    if (Filename.isEmpty()) {
        const QStringList chosen =
            services::interaction().chooseOpenFiles(kInsertTitle, QString(), kInsertFilter, false);
        if (chosen.isEmpty() || chosen.first().trimmed().isEmpty()) {
            HideProgress();
            return;
        }
        Filename = withDefaultExtension(chosen.first().trimmed());
    }
    if (isEmptyFile(Filename)) {
        HideProgress();
        services::msgBox(QStringLiteral("The file you chose (") + Filename.trimmed() +
                             QStringLiteral(") cannot be found"),
                         services::vbInformation);
        return;
    }
    services::interaction().setMousePointer(services::vbHourglass);
    const QString action = QStringLiteral("inserting the file ") + Filename;
    if (MixInsert) {
        int16_t original = kDefaultMixLevel;
        int16_t incoming = kDefaultMixLevel;
        if (AskMixLevels(original, incoming)) {
            StoreMixLevels(original, incoming);
            SetAudioEdited();
            DisableAudioToolbar();
            SurfaceCall call(*this, action);
            call.finish(ctlEditor->MixInsertFile(float(original), Filename, float(incoming)));
        }
    } else {
        SetAudioEdited();
        DisableAudioToolbar();
        SurfaceCall call(*this, action);
        ctlEditor->BeginInsert();
        const int32_t result = ctlEditor->InsertFile(Filename);
        ctlEditor->EndInsert();
        call.finish(result);
    }
    HideProgress();
    services::interaction().setMousePointer(services::vbDefault);
}

void frmVelourEdit::AudioInsertPad(bool &MixInsert)
{
    ShowProgress(QStringLiteral("Insert Pad.."));
    Form *window = Forms::Find(QString::fromLatin1(WindowKinds::frmPad));
    controls::uPad *pad = window ? window->window().findChild<controls::uPad *>() : nullptr;
    if (!pad || pad->ItemCount() <= 0 || !mclsAudioInformation) {
        HideProgress();
        return;
    }
    QString mixDown = qlGeneral::GetTempFile(QString(), QStringLiteral("WAV"));
    // The cart's rate, channels and sample size, as a PCM WAV file.
    audiofile::AudioFormat format = *mclsAudioInformation->AudioFormat();
    format.setFileType(audiofile::aftWAV);
    format.setFormatTag(1);
    if (mixDown.isEmpty() || !pad->MixDown(mixDown, format, false)) {
        if (!mixDown.isEmpty())
            QFile::remove(mixDown);
        HideProgress();
        services::interaction().setMousePointer(services::vbDefault);
        return;
    }
    if (isEmptyFile(mixDown)) {
        QFile::remove(mixDown);
        HideProgress();
        services::msgBox(QStringLiteral("The Exported Pad Mix Down file (") + mixDown.trimmed() +
                             QStringLiteral(") cannot be found"),
                         services::vbInformation);
        return;
    }
    // The surface has read the file when the insert returns.
    AudioInsertFile(MixInsert, mixDown);
    services::interaction().setMousePointer(services::vbHourglass);
    QFile::remove(mixDown);
    services::interaction().setMousePointer(services::vbDefault);
}

} // namespace desk
