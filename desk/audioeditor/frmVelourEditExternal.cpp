// Editing the window's cart in the outside audio editor program of the audio
// settings: the cart saved and let go of, the program run on its audio file
// with the window covered, and the audio and the details the program left in
// the file taken back into the cart, which is then opened again.
#include "frmVelourEdit.h"

#include "dispatch/ExternalEditing.h"
#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "audiostore/RunAudioSettings.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace desk {

namespace {

const QString kNewAudio = QStringLiteral("New Audio");

// -1 when the file is missing.
qint64 lengthOf(const QString &file)
{
    const QFileInfo info(file);
    return info.isFile() ? info.size() : -1;
}

} // namespace

void frmVelourEdit::EditWithExternalEditor()
{
    using namespace ExternalEditing;
    if (!mclsAudioInformation)
        return;
    const auto settings = programObjects().AudioSettings;
    if (ChooseEditor(settings.get()) != EditorChoice::Chosen)
        return;
    // A copy: reopening empties the window, EditHDRef with it.
    const QString cart = EditHDRef;

    // Asked before anything is let go of: No leaves the cart where it was.
    if (bAudioEdited &&
        services::msgBox(QStringLiteral("Before the audio can be edited with another editor it must be saved\n\n"
                                        "Do you want to save the audio and the Cart's details now?"),
                         services::vbYesNo | services::vbQuestion) != services::vbYes)
        return;
    UnloadFromPlayers(cart);
    if (txtDescription[1]->text().trimmed().isEmpty()) {
        txtDescription[1]->setText(kNewAudio);
        mclsAudioInformation->setTitle(kNewAudio);
        SetTextEdited();
    }
    if (!SaveItem())
        return;
    SetAudioEdited();

    const int32_t mode = mlngEditorMode;
    ctlEditor->CloseFile();
    setEditorMode(emPreviewPlayer);
    if (ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed)
        ctlVelourPlayer->CloseFile();

    auto &item = *mclsAudioInformation;
    const auto store = programObjects().DuzoRazAudio;
    if (mbStandaloneMode) {
        if (item.FileName().isEmpty())
            return;
    } else if (store) {
        item.setFileName(store->CartFileName(cart, item.FileType()));
    }
    const QString file = item.FileName();

    // Only a cart that had no audio before gets the template, and only such
    // a cart is deleted when the program leaves the template empty.
    bool madeTemplate = false;
    // The save kept the details out of the file while the window held it;
    // the program is given, and the cart takes back, the details just saved.
    if (lengthOf(file) > 0)
        item.WriteDetailsToFile(file, audiostore::kDetailsDefault);
    else if (settings)
        madeTemplate = MultimediaNCTAdditions::OpenRecordingFile(file, settings->DefaultAudioFormat().get(), false);

    pnlAudioEditorRunning->setVisible(true);
    pnlAudioEditorRunning->raise();
    RunAndWait(settings->ExternalEditor(), file, this);
    pnlAudioEditorRunning->setVisible(false);

    const qint64 length = lengthOf(file);
    if (length > kEditedFileBytes) {
        audiostore::HDItem edited;
        if (edited.ReadDetailsFromFile(file, audiostore::kDetailsDefault)) {
            bLoadingInfo = true;
            edited.setLength(float(MultimediaNCTAdditions::GetAudioFileDuration(file)));
            CopyFileDetails(edited, item, true);
            DisplayTimes(false);
            if (clsPeakFile) {
                QString peakFile;
                if (clsPeakFile->Scan(file, peakFile, false) != 0)
                    services::msgBox(QStringLiteral("The Waveform could not be re-scanned because ") +
                                         clsPeakFile->LastError(),
                                     services::vbExclamation);
            }
            bLoadingInfo = false;
            if (!mbStandaloneMode)
                SaveCart();
        }
    } else if (length >= 0) {
        const QString peakFile = audiostore::PeakFile::PeakFileName(file);
        const bool removed = QFile::remove(file) && (!QFileInfo::exists(peakFile) || QFile::remove(peakFile));
        if (!removed)
            qlGeneral::ErrorMessage(mbStandaloneMode
                                        ? QStringLiteral("removing the file template from File : ") + file.trimmed()
                                        : QStringLiteral("removing the file template from Cart : ") + cart.trimmed(),
                                    kPathFileAccessError, false);
        if (madeTemplate && !mbStandaloneMode && store && txtDescription[1]->text() == kNewAudio)
            store->DeleteHDItem(cart, kQuietDeleteFlags);
    }

    if (mbStandaloneMode) {
        // The file is opened again as the program left it.
        ClearEdits();
        item.setFileName(QString());
        OpenFile(file);
    } else {
        OpenHDItem(cart, mode, false);
    }
    bLoadingInfo = false;
    if (isEnabled() && isVisible())
        setFocus();
}

} // namespace desk
