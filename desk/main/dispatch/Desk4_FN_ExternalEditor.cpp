// Editing a cart's audio in the person's own audio editor program.
#include "Desk4_FN.h"
#include "ExternalEditing.h"

#include "frmMain/frmMain.h"

#include "carts/AudioManipulation_FN.h"
#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"

#include "audiostore/CartFileDetails.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "services/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace desk::Desk4_FN {

using namespace ExternalEditing;

bool EditAudioExternally(const QString &cart)
{
    qlGeneral::TraceScope trace("Desk4_FN", "EditAudioExternally");
    if (!AudioManipulation_FN::CanEditCart(cart, true)) {
        trace.exit(QStringLiteral("Can't edit HD Item"));
        return false;
    }
    const auto settings = programObjects().AudioSettings;
    switch (ChooseEditor(settings.get())) {
    case EditorChoice::Chosen:
        break;
    case EditorChoice::NoneFound:
        services::msgBox(QStringLiteral("You have not specified an Audio Editor in the Audio Settings window!"),
                         services::vbExclamation);
        trace.exit(QStringLiteral("No External Editor"));
        return false;
    case EditorChoice::Declined:
        trace.exit(QStringLiteral("Still no External Editor"));
        return false;
    }

    UnloadFromPlayers(cart);

    const auto store = programObjects().DuzoRazAudio;
    const std::shared_ptr<audiofile::AudioFormat> format = settings->DefaultAudioFormat();
    QString file;
    if (store) {
        file = store->AudioFileOf(cart);
        if (file.isEmpty())
            file = store->GetCartFileName(cart, format->Type());
    }
    const bool hadFile = !file.isEmpty() && QFileInfo(file).isFile();
    if (!file.isEmpty() && (!hadFile || QFileInfo(file).size() <= 0))
        MultimediaNCTAdditions::OpenRecordingFile(file, format.get(), false);

    // Marked as being edited while the outside program has it, so the store
    // takes the edited file's details only as the steps below choose them.
    const bool marked = hadFile && store && store->MarkCartFileBeingEdited(cart, true);
    const auto release = [&] {
        if (marked)
            store->MarkCartFileBeingEdited(cart, false);
    };
    auto unmark = qScopeGuard(release);
    RunAndWait(settings->ExternalEditor(), file, MainWindow());

    const QFileInfo edited(file);
    const qint64 length = !file.isEmpty() && edited.isFile() ? edited.size() : 0;
    if (length > kEditedFileBytes && store) {
        if (!hadFile) {
            QString importCart = cart;
            ImportFileAsNewAudio(importCart, 0, file, nullptr);
        } else if (const auto item = store->GetHDItem(cart)) {
            audiostore::HDItem details;
            if (audiostore::ReadCartFileDetails(file, details)) {
                CopyFileDetails(details, *item, false);
                store->SaveHDItem(cart, *item, -1);
            }
        }
    } else {
        // The mark goes before the file it marks.
        unmark.dismiss();
        release();
        if (!file.isEmpty() && QFileInfo::exists(file) && !QFile::remove(file))
            qlGeneral::ErrorMessage(QStringLiteral("removing the file template from Cart : ") + cart,
                                    kPathFileAccessError, false);
        if (!hadFile && store)
            store->DeleteHDItem(cart, kQuietDeleteFlags);
    }
    return true;
}

} // namespace desk::Desk4_FN
