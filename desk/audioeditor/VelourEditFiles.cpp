/*
 * Takes a cart out of use while its audio file is swapped and brings it back afterwards, and holds
 * the small helpers for temporary files, replacement, output formats and error texts. ReleaseCart
 * and ReopenCart work as a pair: the window stays disabled between them, and the mode returned by
 * the first has to be handed to the second to bring back the display the user had. The format
 * helpers turn a stored audio format into encoder settings or a place in a list, and
 * TemporaryBeside supplies a name fit for ReplaceInOneStep.
 */
#include "VelourEditFiles.h"

#include "frmVelourEdit.h"

#include "frmMain/NewAudioTasks.h"

#include "audio/MultimediaAPI.h"
#include "players/AudioPlayer_FN.h"

#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

#include "audioedit/OutputFormat.h"
#include "audioeditor/AudioEditor2.h"
#include "audiofile/AudioFormat.h"
#include "audiofile/WMAEncodings.h"
#include "audiostore/Players.h"
#include "copy/cCopyAudioFileNCT.h"
#include "playout/uVelourPlayer4.h"

#include <cstring>
#include <memory>

namespace desk::velourfiles {

int32_t ReleaseCart(frmVelourEdit &window)
{
    if (const auto players = AudioPlayer_FN::Players()) {
        // Players are numbered from 1, so Count() itself is included; a null player is passed
        // over.
        for (int16_t n = 1; n <= players->Count(); ++n)
            if (auto *player = players->Item(n); player && player->HoldsCart(window.EditHDRef))
                player->Close();
    }
    window.setEnabled(false);
    // Read before setEditorMode changes it, since this is the value ReopenCart needs.
    const int32_t mode = window.EditorMode();
    // Out of the full editor before its audio goes: the emptied surface must
    // not be taken for the cart's new length and timing.
    window.setEditorMode(emPreviewPlayer);
    window.ctlEditor->CloseFile();
    if (window.ctlVelourPlayer->State() != playout::uVelourPlayer4::vsClosed)
        window.ctlVelourPlayer->CloseFile();
    window.setCopyAudio(std::make_shared<cCopyAudioFileNCT>());
    return mode;
}

void ReopenCart(frmVelourEdit &window, int32_t mode)
{
    window.setEnabled(true);
    // A copy: opening clears the window's own reference first.
    const QString cart = window.EditHDRef;
    window.OpenHDItem(cart, mode, false);
    window.bLoadingInfo = false;
    window.setFocus();
}

QString TemporaryBeside(const QString &file, const QString &extension)
{
    // Using the target's own folder keeps both names on one volume, which a single-step rename
    // depends on.
    return TemporaryIn(ql::fileSystemUtility().FolderPart(file), extension);
}

QString TemporaryIn(const QString &folder, const QString &extension)
{
    const QString temporary = qlGeneral::GetTempFile(folder, extension);
    if (temporary.isEmpty())
        qlGeneral::ReportProblem(QStringLiteral("making a temporary file in '") + folder + QLatin1Char('\''),
                                 QStringLiteral("No new file could be made there"), false);
    return temporary;
}

bool ReplaceInOneStep(const QString &replacement, const QString &target, const QString &action)
{
    const int32_t rc = NewAudioTasks::ReplaceFile(replacement, target);
    if (rc != 0)
        qlGeneral::ErrorMessage(action, rc, false);
    return rc == 0;
}

QString ErrnoText(int32_t error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

audiofile::MpegEncoder Mp3EncoderOf(const audiofile::AudioFormat &format)
{
    audiofile::MpegEncoder mp3;
    mp3.setBitRate(format.BitRate());
    mp3.setChannels(format.Channels());
    mp3.setSampleRate(format.SampleRate());
    return mp3;
}

int32_t SaveKindFor(const audiofile::AudioFormat *format, audioedit::OutputFormat &out)
{
    // A missing format counts as not MP3; in both cases the output object is left as the caller
    // passed it.
    if (!format || format->FileType() != audiofile::aftMP3)
        return audioedit::skNone;
    out.SetMP3Settings(Mp3EncoderOf(*format));
    return audioedit::skMp3;
}

int32_t WmaProfileOf(const audiofile::AudioFormat &format)
{
    const audiofile::WMAEncoding wanted =
        audiofile::WMAEncodings::nearest(format.BitRate(), format.SampleRate(), format.Channels());
    const QList<audiofile::WMAEncoding> &offered = audiofile::WMAEncodings::all();
    // nearest() yields an encoding and not its place, so the place is found by comparing the three
    // values; -1 means that no entry agrees in all of them.
    for (int32_t i = 0; i < offered.size(); ++i)
        if (offered[i].bitRate == wanted.bitRate && offered[i].sampleRate == wanted.sampleRate &&
            offered[i].channels == wanted.channels)
            return i;
    return -1;
}

QString UseImaAdpcmTemplate(audioedit::OutputFormat &out, int32_t sampleRate, int16_t channels)
{
    const QString templateFile = qlGeneral::GetTempFile(QString(), QStringLiteral("WAV"));
    MultimediaAPI::CreateAudioFile(templateFile, sampleRate, channels, MultimediaAPI::wftIMAADPCM);
    // The template has to be on disk by now, because its format is read from the file.
    out.SetFormatFromFile(templateFile);
    return templateFile;
}

QString SurfaceFailure(const controls::AudioEditor2 &surface, int32_t rc)
{
    const QString reason = surface.LastError();
    return reason.isEmpty() ? qlGeneral::RunTimeErrorText(rc) : reason;
}

} // namespace desk::velourfiles
