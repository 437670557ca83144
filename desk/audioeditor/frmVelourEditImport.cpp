// Replacing the open cart's audio with a file the person chooses: a
// transport file (".zip" in any letter case) is unpacked into the cart with
// the details it carries, any other file is imported as audio. The cart is
// then read again into the window.
#include "frmVelourEdit.h"

#include "run/ProgramObjects.h"

#include "audio/MultimediaAPI.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

#include "audiostore/AudioSettings.h"
#include "audiostore/CartField.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"
#include "zip/ZipReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>

namespace desk {

namespace {

const QString kImportTitle = QStringLiteral("Select a file to import:");

// The audio types one by one, then all of them (offered first), then every
// file.
QString importFilter()
{
    QStringList entries{
        QStringLiteral("All Audio Files (*.ogg *.mp2 *.mp3 *.wav *.wma *.3g* *.aac *.adts *.m4a *.mp4)")};
    for (const int32_t type :
         {audiofile::aftWAV, audiofile::aftMP3, audiofile::aftOGG, audiofile::aftWMA, audiofile::aftMP2})
        entries << MultimediaAPI::GetAudioFileTypeFilter(type, QStringLiteral("|")).section(QLatin1Char('|'), 0, 0);
    entries << QStringLiteral("All Files (*.*)");
    return entries.join(QStringLiteral(";;"));
}

// The details a person types into the window, as opposed to the audio's
// timing, its file and the cart's log.
bool isTypedDetail(const audiostore::CartFieldInfo &info)
{
    using audiostore::CartField;
    if (info.field == CartField::Length || info.field == CartField::BackColour || info.field == CartField::ForeColour)
        return false;
    return info.group == audiostore::cfgDescription || info.group == audiostore::cfgNotes ||
           info.group == audiostore::cfgRights;
}

// Puts what the window held before an import (every detail it had filled
// in) over the cart as the import left it; the import's own details stay
// where the window held nothing.
void keepTypedDetails(const audiostore::HDItem &typed, audiostore::HDItem &imported)
{
    for (const audiostore::CartFieldInfo &info : audiostore::CartFields()) {
        if (!isTypedDetail(info))
            continue;
        const QVariant value = typed.value(info.field);
        // Numbers of 0 and below (no category, no kill date) hold nothing.
        const bool holds = info.kind == audiostore::CartValueKind::Text ? !value.toString().trimmed().isEmpty()
                                                                        : value.toDouble() > 0;
        if (holds)
            imported.setValue(info.field, value);
    }
}

} // namespace

void frmVelourEdit::duzip_UnZipMinorStatus(const QString &, int32_t Percent, bool &)
{
    prgProgress->setValue(qBound(0, int(Percent), 100));
}

void frmVelourEdit::ImportIntoCart()
{
    const auto store = programObjects().DuzoRazAudio;
    if (!store || !mclsAudioInformation)
        return;
    const bool holdsAudio = !(mclsAudioInformation->Length() < 0);
    if (holdsAudio &&
        services::msgBox(QStringLiteral("This cart will be completely erased and any entered information will be "
                                        "lost.\n\nAre you sure you want to continue?"),
                         services::vbQuestion | services::vbYesNo) == services::vbNo)
        return;
    const QStringList chosen = services::interaction().chooseOpenFiles(kImportTitle, QString(), importFilter(), false);
    // The name as chosen: only its extension is compared regardless of case.
    const QString file = chosen.isEmpty() ? QString() : chosen.first().trimmed();
    if (file.isEmpty() || !(ql::fileSystemUtility().FileLength(file) > 0))
        return;
    if (ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed)
        ctlVelourPlayer->CloseFile();
    const int16_t contentType = mclsAudioInformation->ContentType();
    const int16_t category = int16_t(mclsAudioInformation->CategoryNumber());
    // Nothing was asked for a cart without audio, so nothing typed into the
    // window may go: it outlives the cart being read again.
    const std::shared_ptr<audiostore::HDItem> typed = holdsAudio ? nullptr : mclsAudioInformation->Clone();

    const QString cart = EditHDRef;
    bool imported = false;
    if (QFileInfo(file).suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0) {
        ShowProgress(QStringLiteral("Importing..."));
        letEventsRun();
        // The reader refuses a package whose entries would leave its folder.
        zipfile::ZipReader duzip;
        connect(&duzip, &zipfile::ZipReader::UnZipMinorStatus, this,
                [this](const QString &item, int32_t percent, bool &cancel) {
                    duzip_UnZipMinorStatus(item, percent, cancel);
                });
        imported = store->ImportTransportFile(cart, file, duzip, holdsAudio ? audiostore::cifReplaceAudio : 0);
        HideProgress();
    } else {
        int32_t flags = audiostore::kImportTrack;
        // The store's own format only where its profile takes no other.
        const auto &settings = programObjects().AudioSettings;
        const auto profile = settings ? settings->StoreSettings() : nullptr;
        if (profile && !profile->AnyFormat())
            flags |= audiostore::cifStoreFormat;
        services::BusyPointer busy;
        imported = store->ImportAudioFile(cart, file, flags);
    }
    if (!imported)
        services::msgBox(QStringLiteral("'%1' could not be imported into cart %2: %3")
                             .arg(QFileInfo(file).fileName(), cart, store->LastError()),
                         services::vbExclamation);

    OpenHDItem(cart, 0, false);
    if (typed && imported && mclsAudioInformation) {
        keepTypedDetails(*typed, *mclsAudioInformation);
        DisplayDetails(0);
        // Kept in the window only: the save stores them.
        SetTextEdited();
    } else if (mclsAudioInformation && mclsAudioInformation->ContentType() == 0) {
        SetContentType(contentType, category);
    }
}

} // namespace desk
