// Importing a file into a cart, and the item data of a new audio item.
#include "AudioManipulation_FN.h"

#include "run/ProgramObjects.h"
#include "utility/UtilityObjects.h"
#include "widgets/windows/MainWindowServices.h"
#include "widgets/windows/frmZipStatus.h"

#include "audio/MultimediaAPI.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/RunAudioSettings.h"
#include "audiostore/StoreFlags.h"
#include "config/RegistryUtility.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"
#include "zip/ZipReader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

namespace AudioManipulation_FN {

namespace {

const QString kAudioSettingsKey = config::kMakerKey + QStringLiteral("\\AudioSettings");
const QString kWizardPath = QStringLiteral("ImportAudioWizardPath");

// The files a person may choose, as the description and patterns of each
// entry.
const QList<std::pair<const char *, const char *>> &importFilters()
{
    static const QList<std::pair<const char *, const char *>> filters{
        {"All Audio Files", "*.ogg;*.mp2;*.mp3;*.wav;*.wma;*.3g*;*.aac;*.adts;*.m4a;*.mp4"},
        {"Importable Files", "*.3g*;*.aac;*.adts;*.m4a;*.mp4"},
        {"AAC Files", "*.aac;*.adts"},
        {"Ogg/Vorbis Files", "*.ogg"},
        {"MPEG 2 Files", "*.mp2"},
        {"mp3 Files", "*.mp3"},
        {"mp4 Files", "*.m4a;*.mp4"},
        {"Microsoft WAV Files", "*.wav"},
        {"Windows Media Files", "*.wma"},
        {"Transport Files", "*.zip"},
        {"All files", "*.*"},
    };
    return filters;
}

// The chooser's filter, the first entry chosen at first.
QString chooserFilter()
{
    QStringList entries;
    for (const auto &[description, patterns] : importFilters()) {
        const QString list = QString::fromLatin1(patterns);
        entries << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(description),
                                                 QString(list).replace(QLatin1Char(';'), QLatin1Char(' ')));
    }
    return entries.join(QStringLiteral(";;"));
}

// The folder of the last file imported: the person's own, else this
// workstation's.
QString lastFolder()
{
    QString folder =
        ql::registryUtility().ReadString(config::RegistryRoot::CurrentUser, kAudioSettingsKey, kWizardPath);
    if (const auto user = desk::loggedOnUser())
        folder = user->AudioWallPreferences().GetValue(kWizardPath, folder).toString();
    return folder;
}

void rememberFolder(const QString &folder)
{
    ql::registryUtility().WriteString(config::RegistryRoot::CurrentUser, kAudioSettingsKey, kWizardPath, folder);
    if (const auto user = desk::loggedOnUser())
        user->AudioWallPreferences().SetValue(kWizardPath, folder, QString());
}

bool takenDirectly(const QString &extension)
{
    for (const char *taken : {"mp2", "mp3", "ogg", "wma", "wav", "zip"})
        if (extension == QLatin1String(taken))
            return true;
    return false;
}

// The zip status window follows a reader of the routine's own; the work
// stops when the window goes during a step (with the main window).
void followOnStatusWindow(zipfile::ZipReader &reader, ql::frmZipStatus *window)
{
    QObject::connect(&reader, &zipfile::ZipReader::UnZipMajorStatus, window,
                     [window](const QString &status, int32_t percent, bool &cancel) {
                         window->lblMajor->setText(status);
                         window->setMajorProgress(static_cast<int16_t>(qBound(0, percent, 100)));
                         cancel = ql::zipStatusStops();
                     });
    QObject::connect(&reader, &zipfile::ZipReader::UnZipMinorStatus, window,
                     [window](const QString &status, int32_t percent, bool &cancel) {
                         window->lblMinor->setText(status);
                         window->setMinorProgress(static_cast<int16_t>(qBound(0, percent, 100)));
                         cancel = ql::zipStatusStops();
                     });
}

bool importWith(audiostore::DuzoRazAudio &store, const QString &cart, const QString &file, zipfile::ZipReader &unzipper,
                QString *error)
{
    if (store.ImportTransportFile(cart, file, unzipper))
        return true;
    *error = store.LastError();
    return false;
}

// Leaves `error` empty when the person cancelled in the zip status window.
bool importTransport(audiostore::DuzoRazAudio &store, const QString &cart, const QString &file,
                     zipfile::ZipReader *unzipper, QString *error)
{
    if (unzipper)
        return importWith(store, cart, file, *unzipper, error);
    ql::frmZipStatus *window = ql::zipStatus();
    if (QWidget *main = ql::mainForm(); main && window->parentWidget() != main)
        window->setParent(main, window->windowFlags());
    window->CancelOption = false;
    window->setMinorProgress(0);
    window->setMajorProgress(0);
    window->lblMinor->clear();
    window->lblMajor->clear();
    window->setWindowTitle(QStringLiteral("Importing"));
    window->show();
    const QPointer<ql::frmZipStatus> shown(window);
    if (ql::zipStatusStops()) {
        ql::unloadZipStatus();
        error->clear();
        return false;
    }
    zipfile::ZipReader reader;
    followOnStatusWindow(reader, window);
    const bool imported = importWith(store, cart, file, reader, error);
    // A window gone meanwhile stopped the work as Cancel does.
    if (!imported && (!shown || shown->CancelOption))
        error->clear();
    ql::unloadZipStatus();
    return imported;
}

} // namespace

int16_t ImportFileIntoCart(QString &Cart, const QString &FileName, const AudioPlayingQuery &AudioPlaying,
                           zipfile::ZipReader *Unzipper, bool ImportOption, const QString &Metadata, bool ReplaceAudio)
{
    const desk::ProgramObjects &run = desk::programObjects();
    if (!run.DuzoRazAudio)
        return 0;
    audiostore::DuzoRazAudio &store = *run.DuzoRazAudio;
    Cart = store.NormaliseCart(Cart);

    QString file = FileName;
    const bool chosen = file.isEmpty();
    if (chosen) {
        const QStringList picked = services::interaction().chooseOpenFiles(
            QStringLiteral("Select the file to import into cart ") + Cart + QLatin1Char(':'), lastFolder(),
            chooserFilter(), false);
        if (picked.isEmpty() || picked.first().trimmed().isEmpty())
            return 0;
        file = picked.first().trimmed();
    }

    const QFileInfo info(file);
    const QString extension = info.suffix().toLower();
    if (!takenDirectly(extension) && !MultimediaAPI::IsConvertibleAudioFile(file)) {
        services::msgBox(QStringLiteral("You cannot import '") + info.fileName() +
                             QStringLiteral("' because it is not a supported audio format!\n\nPlease open it in your "
                                            "Audio Editor and change the Export format to WAV, OGG, MP3, MP2 or WMA"),
                         services::vbExclamation);
        return 0;
    }
    if (!info.isFile() || info.size() <= 0)
        return 0;
    if (chosen)
        rememberFolder(info.absolutePath());

    if (MultimediaAPI::GetAudioFileType(file) != audiofile::aftWAV && AudioPlaying && AudioPlaying()) {
        const int answer = services::msgBox(
            QStringLiteral("You should avoid importing compressed files while you are playing audio as it can cause "
                           "pausing and stuttering on some computers\n\nAre you sure you want to continue?"),
            services::vbYesNo | services::vbQuestion | services::vbDefaultButton2);
        if (answer == services::vbNo)
            return 0;
    }

    services::BusyPointer busy;
    QString error;
    bool imported = false;
    if (extension == QLatin1String("zip")) {
        imported = importTransport(store, Cart, file, Unzipper, &error);
    } else {
        int32_t flags = audiostore::cifReadDetails;
        const auto settings = run.AudioSettings ? run.AudioSettings->StoreSettings() : nullptr;
        if (settings && settings->ConvertOnImport())
            flags |= audiostore::cifStoreFormat;
        if (ImportOption)
            flags |= audiostore::cifApplyMetadata;
        if (ReplaceAudio)
            flags |= audiostore::cifReplaceAudio;
        imported = store.ImportAudioFile(Cart, file, flags, QString(), Metadata);
        if (!imported)
            error = store.LastError();
    }
    if (!imported) {
        // The store says nothing itself; a failed import must not pass unseen.
        if (!error.isEmpty())
            services::msgBox(
                QStringLiteral("'%1' could not be imported into cart %2: %3").arg(info.fileName(), Cart, error),
                services::vbExclamation);
        return 0;
    }
    return 1;
}

QString NewAudioItemData(int16_t Category)
{
    const ql::GlobalUtility &pairs = ql::globalUtility();
    QString data = pairs.AppendPair(QString(), QStringLiteral("ContentTypeNumber"), QStringLiteral("18"));
    return pairs.AppendPair(data, QStringLiteral("CategoryNumber"), QString::number(Category));
}

} // namespace AudioManipulation_FN
