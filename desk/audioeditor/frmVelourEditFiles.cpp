// Plain audio files in the window (standalone mode): opening one by name or
// through the open dialog, saving the edits into it, and saving the audio or
// the selection under a new name in any format the user's settings offer.
#include "frmVelourEdit.h"

#include "VelourEditFileFilters.h"
#include "VelourEditFiles.h"
#include "dispatch/Desk4_FN.h"
#include "import/AudioFormatChooser.h"
#include "run/ProgramObjects.h"

#include "audio/MultimediaNCTAdditions.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

#include "audioedit/OutputFormat.h"
#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "audiostore/HDItem.h"
#include "audiostore/RunAudioSettings.h"
#include "directory/DirectoryUser.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace desk {

using velourfiles::SaveFormat;

namespace {

// One chooser is shared by the whole program, made on the first call with desk::ChooseFormat in
// it. It is returned by reference, so setEncodingChooser replaces the very object that later
// ChooseFormat calls use.
frmVelourEdit::EncodingChooser &encodingChooser()
{
    static frmVelourEdit::EncodingChooser chooser = desk::ChooseFormat;
    return chooser;
}

// The user's named settings: the rights (read only) and the settings the
// dialogs remember, both kept with the user's preferences.
QVariant userValue(const QString &name, const QVariant &defaultValue)
{
    // With nobody logged on there are no preferences to ask, so the caller's default counts as the
    // setting.
    const auto user = loggedOnUser();
    return user ? user->Preferences().GetValue(name, defaultValue) : defaultValue;
}

// With nobody logged on this does nothing and reports nothing, so the dialogs start from their
// defaults again next time.
void storeUserValue(const QString &name, const QVariant &value, const QVariant &defaultValue)
{
    if (const auto user = loggedOnUser())
        user->Preferences().SetValue(name, value, defaultValue);
}

// "<name> (n)" beside the item's file, with the first n from 2 that no file
// of any extension takes.
QString proposedSaveName(const QString &itemFile)
{
    if (itemFile.isEmpty())
        return {};
    // For "Song.wav" the base is "Song". If "Song (2).mp3" lies in the folder, n = 2 is passed
    // over and "Song (3)" is proposed, without an extension.
    const QString base = ql::fileSystemUtility().RemoveExtension(itemFile);
    const QFileInfo info(base);
    const QDir folder = info.dir();
    for (int n = 2;; ++n) {
        const QString candidate = info.fileName() + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
        // Hidden files count as taken too; otherwise the proposal could name a file that is there
        // but not seen.
        if (folder.entryList({candidate + QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty())
            return folder.filePath(candidate);
    }
}

// WAV, MP3, Ogg Vorbis and Windows Media files carry details; the others
// (MPEG layer 2, raw PCM, G.72x) have no place for them.
bool carriesDetails(const QString &file)
{
    audiofile::AudioFormat format;
    bool found = false;
    // The type comes from reading the file, not from its extension. A file whose format cannot be
    // read counts as carrying no details, so the callers skip the writing of details without
    // calling the save a failure.
    format.ReadFromFile(file, found);
    const int32_t type = format.Type();
    return found && (type == audiofile::aftWAV || type == audiofile::aftMP3 || type == audiofile::aftOGG ||
                     type == audiofile::aftWMA);
}

// The result is False in every case, so a caller can report the problem and pass on or keep the
// failure in one statement.
bool saveFailed(const QString &action, const QString &reason)
{
    qlGeneral::ReportProblem(action, reason, false);
    return false;
}

} // namespace

void frmVelourEdit::setEncodingChooser(EncodingChooser chooser)
{
    // An empty chooser puts the default back, because ChooseFormat calls what is stored without
    // checking it. The desk:: is needed: inside this class the plain name means the member
    // function, which itself calls the stored chooser.
    encodingChooser() = chooser ? std::move(chooser) : EncodingChooser(desk::ChooseFormat);
}

bool frmVelourEdit::ChooseFormat(QWidget *owner, audiofile::AudioFormat &format, int32_t typeOptions, int32_t options)
{
    return encodingChooser()(owner, format, typeOptions, options);
}

bool frmVelourEdit::OpenFile(const QString &fileName)
{
    QString name = fileName;
    // Asking for the file already open succeeds at once, whatever the case of its letters, and
    // leaves the window and its unsaved edits alone instead of reading the file again.
    if (!name.isEmpty() && mclsAudioInformation &&
        name.compare(mclsAudioInformation->FileName(), Qt::CaseInsensitive) == 0)
        return true;
    auto &files = ql::fileSystemUtility();
    if (name.isEmpty()) {
        const velourfiles::FileFilters filters = velourfiles::OpenFileFilters(
            userValue(QStringLiteral("LoadFormats"), velourfiles::kDefaultLoadFormats).toString());
        int index = userValue(QStringLiteral("EditorLastOpenFilter"), filters.defaultIndex).toInt();
        const QStringList chosen = services::interaction().chooseOpenFilesWithFilter(
            QStringLiteral("Open File..."), userValue(QStringLiteral("EditorLastOpenPath"), QString()).toString(),
            velourfiles::ChooserFilter(filters), false, index);
        if (chosen.isEmpty())
            return false;
        name = chosen.first();
        // Folder and filter are remembered as soon as the dialog is answered, so they stay
        // remembered even when the chosen file is refused below.
        storeUserValue(QStringLiteral("EditorLastOpenPath"), QFileInfo(name).absolutePath(), QString());
        storeUserValue(QStringLiteral("EditorLastOpenFilter"), index, 0);
    }
    name.remove(QLatin1Char('"'));
    // A length of 0 is refused like a missing file. This comes before ClearDetails, so a wrong
    // name costs the person nothing of what is open.
    if (!(files.FileLength(name) > 0)) {
        services::msgBox(QStringLiteral("The file '") + name +
                             QStringLiteral("' either cannot be found or is not a valid audio file"),
                         services::vbExclamation);
        return false;
    }

    // Unsaved edits of the open file are offered for saving; Cancel, or a
    // save that fails, leaves the window as it is.
    const auto before = mclsAudioInformation;
    // ClearDetails gives no answer that is looked at here. Whether it went through is seen from
    // the item: if the window still holds the same one afterwards, the clearing was refused and
    // the opening stops.
    ClearDetails(0);
    if (before && mclsAudioInformation == before)
        return false;

    services::BusyPointer busy;
    auto &item = *mclsAudioInformation;
    item.setFileName(name);
    Desk4_FN::AddToMRUAudio(name);
    UpdateCaption();
    const float length = float(MultimediaNCTAdditions::GetAudioFileDuration(name));
    // A negative duration would put the end before the start, so -1 becomes an end of 0. The
    // length set further down keeps the value as it was measured.
    item.setAudioEnd(std::max(length, 0.0f));
    bool found = false;
    item.AudioFormat()->ReadFromFile(name, found);
    if (found)
        item.setFileType(item.AudioFormat()->Type());
    if (mbAllowEditInformation)
        item.ReadDetailsFromFile(name, audiostore::kDetailsDefault);
    // The length is the file's own, whatever its details say.
    item.setLength(length);
    DisplayDetails(0);
    // This comes after DisplayDetails, so that nothing done while filling the window is left
    // standing as an unsaved edit.
    ClearEdits();
    return true;
}

bool frmVelourEdit::SaveFile()
{
    if (!mclsAudioInformation)
        return false;
    auto &item = *mclsAudioInformation;
    // A ticked box whose date could not be read leaves the item no date.
    if (chkKillDate->isChecked() && item.KillDate() <= 0) {
        services::msgBox(QStringLiteral("The 'Delete After' date you have specified is not valid!"),
                         services::vbExclamation);
        return false;
    }
    // Audio without a file name has nowhere to go yet. The empty name makes SaveAsFile ask for
    // one, and SaveAsFile also writes the details and clears the edits, so nothing below is needed
    // after it.
    if (item.FileName().isEmpty()) {
        QString chosen;
        if (!SaveAsFile(chosen, false))
            return false;
        if (!chosen.isEmpty())
            item.setFileName(chosen);
        return true;
    }

    const QString file = item.FileName();
    const QString action = QStringLiteral("saving the file ") + file;
    bool saved = true;
    // The audio is written only in the full editor; in the other modes a save gets no further than
    // the details.
    if (mlngEditorMode == emFullEditor) {
        if (ctlEditor->State() != controls::AudioEditor2::esStopped)
            ctlEditor->Stop();
        ctlEditor->FileFormat().setSaveOption(false);
        audioedit::OutputFormat out;
        // SaveKindFor both returns the kind and fills in the output settings, from the format the
        // item holds. SaveAsFile and OpenFile keep that format in step with the file.
        const int32_t kind = velourfiles::SaveKindFor(item.AudioFormat().get(), out);
        // No kind writes the format of the audio opened, never a template
        // an earlier save-as left.
        ctlEditor->SaveFormat(out);
        ShowProgress(QStringLiteral("Saving..."));
        const int32_t rc = ctlEditor->SaveFile(file, false, kind);
        // The progress display goes before the result is looked at, so it is gone when a failure
        // is reported.
        HideProgress();
        if (rc != 0)
            saved = saveFailed(action, velourfiles::SurfaceFailure(*ctlEditor, rc));
    }
    Desk4_FN::AddToMRUAudio(file);
    QString error;
    if (mbAllowEditInformation && carriesDetails(file) &&
        !item.WriteDetailsToFile(file, audiostore::kDetailsDefault, &error))
        saved = saveFailed(QStringLiteral("writing the details into the file ") + file, error);
    // After any failure ClearEdits is not reached, so the edits still count as unsaved and the
    // person can try again.
    if (!saved)
        return false;
    ClearEdits();
    return true;
}

// An empty fileName opens the dialog and receives the name chosen there; a cancelled dialog leaves
// it empty. A name passed in is used without asking. With selectionOnly the item keeps its own
// file name and format, and its edits stay unsaved.
bool frmVelourEdit::SaveAsFile(QString &fileName, bool selectionOnly)
{
    if (!mclsAudioInformation)
        return false;
    auto &item = *mclsAudioInformation;
    const velourfiles::FileFilters filters = velourfiles::SaveFileFilters(
        userValue(QStringLiteral("SaveFormats"), velourfiles::kDefaultSaveFormats).toString());
    // Filters are counted from 1. The remembered number may no longer fit if the settings now
    // offer fewer formats: with 9 remembered and 5 offered, a name given by the caller is written
    // in the default format.
    int index = userValue(QStringLiteral("EditorLastSaveFilter"), filters.defaultIndex).toInt();
    if (fileName.isEmpty()) {
        const QString proposed = proposedSaveName(item.FileName());
        const QString start =
            proposed.isEmpty() ? userValue(QStringLiteral("EditorLastSavePath"), QString()).toString() : proposed;
        const QString chosen = services::interaction().chooseSaveFileWithFilter(
            selectionOnly ? QStringLiteral("Save Selection as...") : QStringLiteral("Save as..."), start,
            velourfiles::ChooserFilter(filters), index);
        if (chosen.isEmpty())
            return false;
        fileName = chosen;
        if (index < 1 || index > filters.count())
            return false;
        storeUserValue(QStringLiteral("EditorLastSavePath"), QFileInfo(fileName).absolutePath(), QString());
        storeUserValue(QStringLiteral("EditorLastSaveFilter"), index, 0);
    } else if (index < 1 || index > filters.count()) {
        // A name from the caller is written in the format last chosen.
        index = filters.defaultIndex;
    }

    const SaveFormat format = velourfiles::SaveFormatOf(filters, index);
    // This is refused before playback is stopped and the progress shown, so nothing has to be
    // undone.
    if (format == SaveFormat::Voxware) {
        services::msgBox(QStringLiteral("Audio cannot be saved in the '") + filters.entry(index) +
                             QStringLiteral("' format; choose another format"),
                         services::vbExclamation);
        return false;
    }

    if (ctlEditor->State() != controls::AudioEditor2::esStopped)
        ctlEditor->Stop();
    ctlEditor->FileFormat().setSaveOption(false);
    // From here on every way out has to call HideProgress, or the progress display would stay up.
    ShowProgress(QStringLiteral("Saving..."));

    // Linear and IMA ADPCM WAV: the audio's own rate and channels when the
    // profile takes any format, else those of its default format.
    int32_t pcmRate = ctlEditor->FileFormat().SampleRate();
    int16_t pcmChannels = ctlEditor->FileFormat().Channels();
    const auto &settings = programObjects().AudioSettings;
    const auto profile = settings ? settings->StoreSettings() : nullptr;
    // Without a profile the default format is used as well; only without any audio settings does
    // the audio keep its own. For example, 48000 Hz stereo becomes 44100 Hz mono if that is the
    // default format.
    if (settings && !(profile && profile->AnyFormat())) {
        const auto fallback = settings->DefaultAudioFormat();
        pcmRate = fallback->SampleRate();
        pcmChannels = fallback->Channels();
    }

    // MPEG layer 2, MP3, Ogg Vorbis and Windows Media: the user's fixed
    // encoding, or the one chosen now.
    audiofile::AudioFormat encoding;
    // The result is left in encoding, which the cases below read. A fixed encoding that
    // setFormatString does not accept is not an error: the person is asked instead.
    const auto chooseEncoding = [&](int32_t type, const char *setting) {
        encoding.setType(type);
        const QString fixed = userValue(QString::fromLatin1(setting), QString()).toString();
        if (!fixed.isEmpty() && encoding.setFormatString(fixed)) {
            // Set once more after the string was read, so the type asked for holds whatever the
            // string made of it.
            encoding.setType(type);
            return true;
        }
        // For these two types the choice starts from the rate and channels of the audio being
        // edited.
        if (type == audiofile::aftMP2 || type == audiofile::aftMP3) {
            encoding.setChannels(ctlEditor->FileFormat().Channels());
            encoding.setSampleRate(ctlEditor->FileFormat().SampleRate());
        }
        return ChooseFormat(this, encoding, type, type == audiofile::aftWMA ? kWindowsMediaEncodings : kGivenTypeOnly);
    };

    audioedit::OutputFormat out;
    int32_t kind = audioedit::skNone;
    QString templateFile;
    bool chosen = true;
    switch (format) {
    case SaveFormat::LinearWav:
        out.SetPCMFormat(pcmRate, pcmChannels, 16);
        kind = audioedit::skWav;
        break;
    case SaveFormat::ImaAdpcmWav:
        // The kind stays skNone here, as the template decides the format. Its file must exist
        // until SaveFile has run and is removed only after that.
        templateFile = velourfiles::UseImaAdpcmTemplate(out, pcmRate, pcmChannels);
        break;
    case SaveFormat::RawPcm:
        // Raw PCM takes the audio's own rate and channels, not pcmRate and pcmChannels, so the
        // profile has no say in it.
        out.SetRawFormat(1, ctlEditor->FileFormat().SampleRate(), ctlEditor->FileFormat().Channels(), 16);
        kind = audioedit::skRawPcm;
        break;
    case SaveFormat::OggVorbis:
        // The assignment inside the condition is meant. If the choice is cancelled, out stays
        // unfilled and the kind set next is never used, because the check after the switch returns
        // first.
        if ((chosen = chooseEncoding(audiofile::aftOGG, "SAVEOGG")))
            out.SetOGGFormat(encoding.SampleRate(), encoding.Channels(), encoding.BitRate(), 0, 0, true);
        kind = audioedit::skOgg;
        break;
    case SaveFormat::Mp3:
        if ((chosen = chooseEncoding(audiofile::aftMP3, "SAVEMP3")))
            out.SetMP3Settings(velourfiles::Mp3EncoderOf(encoding));
        kind = audioedit::skMp3;
        break;
    case SaveFormat::Mp2:
        if ((chosen = chooseEncoding(audiofile::aftMP2, "SAVEMP2")))
            out.SetMP2Format(encoding.SampleRate(), encoding.BitRate(), encoding.Channels());
        kind = audioedit::skMp2;
        break;
    case SaveFormat::WindowsMedia:
        if ((chosen = chooseEncoding(audiofile::aftWMA, "SAVEWMA")))
            out.SetWMAProfile(velourfiles::WmaProfileOf(encoding));
        kind = audioedit::skWma;
        break;
    case SaveFormat::G726:
        // The three G.72x formats are given by their kind alone; out keeps its defaults.
        kind = audioedit::skG726;
        break;
    case SaveFormat::G723:
        kind = audioedit::skG723;
        break;
    case SaveFormat::G721:
        kind = audioedit::skG721;
        break;
    case SaveFormat::Voxware:
        break;
    }
    if (!chosen) {
        HideProgress();
        return false;
    }

    ctlEditor->SaveFormat(out);
    const int32_t rc = ctlEditor->SaveFile(fileName, selectionOnly, kind);
    // This stands before the check of rc so that a failed save also removes the template. The
    // editor then gets an empty format, or it would go on holding one made from a deleted file.
    if (!templateFile.isEmpty()) {
        QFile::remove(templateFile);
        ctlEditor->SaveFormat(audioedit::OutputFormat());
    }
    if (rc != 0) {
        HideProgress();
        return saveFailed(QStringLiteral("saving the file ") + fileName, velourfiles::SurfaceFailure(*ctlEditor, rc));
    }

    if (!selectionOnly) {
        item.setFileName(fileName);
        // The item now describes the file written, which later saves keep.
        bool found = false;
        // SaveFile picks its kind from this format: after a WAV is saved as MP3, the next plain
        // save must write MP3 into the new file.
        item.AudioFormat()->ReadFromFile(fileName, found);
        if (found)
            item.setFileType(item.AudioFormat()->Type());
        UpdateCaption();
        QString error;
        if (mbAllowEditInformation && carriesDetails(fileName) &&
            !item.WriteDetailsToFile(fileName, audiostore::kDetailsDefault, &error)) {
            // By now the audio is written and the item carries the new name. Only the details are
            // missing, and the edits stay marked as unsaved.
            HideProgress();
            return saveFailed(QStringLiteral("writing the details into the file ") + fileName, error);
        }
    }
    HideProgress();
    Desk4_FN::AddToMRUAudio(item.FileName());
    // A selection saved elsewhere leaves the whole audio unsaved.
    if (!selectionOnly)
        ClearEdits();
    return true;
}

} // namespace desk
