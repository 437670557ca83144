// Writing the full editor's audio over the cart's file in the cart's
// format, with the markers kept out of the file and the peak file rebuilt.
// The surface writes a new file beside the cart's and renames it over, so a
// failed write leaves the old file whole.
#include "frmVelourEdit.h"

#include "VelourEditFiles.h"

#include "run/ProgramObjects.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"

#include "audioedit/OutputFormat.h"
#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/PeakFile.h"
#include "services/Interaction.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>

namespace desk {

namespace {

enum CartFileType : int32_t { ftWav = 2, ftMp3 = 4, ftOgg = 8, ftWma = 16, ftMp2 = 32 };

bool isWritableType(int32_t type)
{
    return type == ftWav || type == ftMp3 || type == ftOgg || type == ftWma || type == ftMp2;
}

} // namespace

bool frmVelourEdit::WriteCartAudio()
{
    auto &item = *mclsAudioInformation;
    const int64_t total = ctlEditor->Cursor().AudioLength();
    if (!bAudioEdited)
        return true;
    // While the surface still loads or works on the audio it has not got
    // the whole of it: deleting now would lose the cart's audio, and a save
    // that skipped the write would drop the edit while saying it was saved.
    const bool working = ctlEditor->State() == controls::AudioEditor2::esBusy;
    if (total <= 0) {
        if (!working && QFileInfo::exists(item.FileName()))
            QFile::remove(item.FileName());
        return true;
    }
    if (working) {
        qlGeneral::ReportProblem(QStringLiteral("saving the audio of cart ") + EditHDRef,
                                 QStringLiteral("The audio is still being worked on; save again when it is done"),
                                 false);
        return false;
    }
    const auto format = item.AudioFormat() ? item.AudioFormat() : std::make_shared<audiofile::AudioFormat>();
    const int32_t type = format->FileType();
    if (!isWritableType(type)) {
        services::msgBox(QStringLiteral("The audio of cart ") + EditHDRef +
                             QStringLiteral(" cannot be written in its format"),
                         services::vbExclamation);
        return false;
    }

    ShowProgress(QStringLiteral("Saving Cart..."));
    services::BusyPointer busy;
    if (ctlEditor->State() != controls::AudioEditor2::esStopped)
        ctlEditor->Stop();
    auto &markers = ctlEditor->Markers();
    for (int32_t i = markers.Count(); i >= 1; --i) {
        markers.Select(i);
        markers.RemoveCurrent();
    }

    audioedit::OutputFormat out;
    int32_t kind = audioedit::skWav;
    QString sampleFile;
    switch (type) {
    case ftWav:
        if (format->FormatTag() == 1) {
            out.SetPCMFormat(format->SampleRate(), format->Channels(), 16);
        } else {
            sampleFile = velourfiles::UseImaAdpcmTemplate(out, format->SampleRate(), format->Channels());
            kind = audioedit::skNone;
        }
        break;
    case ftMp3:
        out.SetMP3Settings(velourfiles::Mp3EncoderOf(*format));
        kind = audioedit::skMp3;
        break;
    case ftOgg:
        out.SetOGGFormat(format->SampleRate(), format->Channels(), format->BitRate(), 0, 0, true);
        kind = audioedit::skOgg;
        break;
    case ftWma:
        // The cart's own encoding; without it the surface would take the
        // one nearest the file that was opened.
        out.SetWMAProfile(velourfiles::WmaProfileOf(*format));
        kind = audioedit::skWma;
        break;
    default:
        out.SetMP2Format(format->SampleRate(), format->BitRate(), format->Channels());
        kind = audioedit::skMp2;
        break;
    }
    ctlEditor->SaveFormat(out);
    const int32_t result = ctlEditor->SaveFile(item.FileName(), false, kind);
    if (!sampleFile.isEmpty())
        QFile::remove(sampleFile);
    const auto store = programObjects().DuzoRazAudio;
    // The mark belonged to the file the new one replaced.
    if (store)
        store->MarkCartFileBeingEdited(EditHDRef, true);

    markers.Add(0, 0, QStringLiteral("Intro"), QStringLiteral("1"));
    if (mbExtendedTimings)
        markers.Add(0, 0, QStringLiteral("IntroMid"), QStringLiteral("2"));
    markers.Add(0, 0, QStringLiteral("Extro"), QStringLiteral("3"));
    if (item.HookEnd() > 0)
        markers.Add(0, 0, QStringLiteral("Hook"), QStringLiteral("4"));
    if (chkLoop->isChecked())
        markers.Add(0, 0, QStringLiteral("Loop"), QStringLiteral("5"));

    if (result != 0) {
        HideProgress();
        UpdateEditorMarkers();
        qlGeneral::ReportProblem(QStringLiteral("saving the audio of cart ") + EditHDRef,
                                 velourfiles::SurfaceFailure(*ctlEditor, result), false);
        return false;
    }
    const auto wall = store ? store->DarirarerSettings() : nullptr;
    if (wall && wall->UsePeakFiles() && clsPeakFile) {
        QString peakFile;
        clsPeakFile->Scan(item.FileName(), peakFile, true);
    }
    HideProgress();
    UpdateEditorMarkers();
    return true;
}

} // namespace desk
