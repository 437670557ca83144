/*
 * Finds the length and format of existing audio files and creates the empty file that a recording
 * goes into. The readers turn away missing and empty files first, then split by extension:
 * convertible types go to the converter library for their length and have no format until
 * converted, while the others are opened directly. OpenRecordingFile works from an AudioFormat,
 * such as the reader returns, and sets up a writer for it. It builds the new file under a
 * temporary name and moves it over the target as the last step, so earlier failures leave an old
 * recording in place.
 */
#include "MultimediaNCTAdditions.h"

#include "ConverterLibrary.h"

#include "config/FileModes.h"
#include "MultimediaAPI.h"
#include "errors/ErrorReporting.h"
#include "files/TempFiles.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileErrors.h"
#include "audiofile/AudioFileInfo.h"
#include "audiofile/MpegEncoder.h"
#include "services/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

using audiofile::AudioFile;
using audiofile::AudioFileInfo;
using audiofile::AudioFormat;
using qlGeneral::WriteTrace;

namespace MultimediaNCTAdditions {

namespace {

constexpr int32_t kStep = qlGeneral::kTraceStepLevel;

// The probe's bits per second as whole kilobits, halves to even.
int32_t kilobitsOf(const AudioFileInfo &probe)
{
    return ql::vbRoundToInt(probe.BitRate() / 1000.0);
}

} // namespace

// Returns seconds, or -1 for a missing, empty or unreadable file, so callers must test for a
// negative value before using the result.
double GetAudioFileDuration(const QString &fileName)
{
    if (ql::fileSystemUtility().FileLength(fileName) <= 0)
        return -1;

    if (MultimediaAPI::IsConvertibleAudioFile(fileName)) {
        float seconds = 0;
        const int32_t rc = sonmereLibrary().GetAudioLength(fileName, seconds);
        // A missing library or function also arrives here as a nonzero code, so it ends in the
        // trace and in -1 like a file the converter rejects.
        if (rc != 0) {
            WriteTrace(QStringLiteral("GetAudioLength of '") + fileName + QStringLiteral("' failed, rc = ")
                       + QString::number(rc));
            return -1;
        }
        return seconds;
    }

    AudioFile file;
    if (ql::fileSystemUtility().FileExtension(fileName).toUpper() == QLatin1String("WMA"))
        file.setOpenOption(true);
    if (file.Open(fileName, 0, 1) != 0)
        return -1;
    // Divided as a double to keep the fraction: 1500 ms gives 1.5.
    const double seconds = static_cast<double>(file.LengthInMs()) / 1000.0;
    file.Close();
    return seconds;
}

// Probes the file, turns the container and the probe's tests into one of the type codes, and
// returns null when none fits. The length, in samples, is left untouched for missing, empty and
// convertible files; after those checks it is 0 until a type has been found.
std::shared_ptr<AudioFormat> GetAudioFileFormatNCT(const QString &fileName, int64_t &length, bool matchWMAFormat)
{
    WriteTrace(QStringLiteral("Started GetAudioFileFormatNCT ") + fileName, kStep, qlGeneral::tiIndent);
    if (ql::fileSystemUtility().FileLength(fileName) <= 0) {
        WriteTrace(QStringLiteral("Finish GetAudioFileFormatNCT (Filelength <=0)"), kStep, qlGeneral::tiOutdent);
        return nullptr;
    }
    if (MultimediaAPI::IsConvertibleAudioFile(fileName)) {
        WriteTrace(QStringLiteral("Finish GetAudioFileFormatNCT (Requires MF Conversion first)"), kStep,
                   qlGeneral::tiOutdent);
        return nullptr;
    }

    length = 0;
    AudioFileInfo probe;
    probe.setProbeOption(true);
    if (probe.Open(fileName) != 0) {
        WriteTrace(QStringLiteral("Finish GetAudioFileFormatNCT (err: ") + probe.LastError() + QLatin1Char(')'), kStep,
                   qlGeneral::tiOutdent);
        return nullptr;
    }

    auto format = std::make_shared<AudioFormat>();
    // Stays the mark for "not recognised": the branches below replace it when they identify the
    // file, and the end of the method tests it.
    format->setType(MultimediaAPI::aftUnknown);

    if (probe.ContainerType() == 0 && MultimediaAPI::GetAudioFileType(fileName) == MultimediaAPI::aftWAV) {
        // A WAV file the probe does not recognise may still have a readable
        // format block of its own.
        MultimediaAPI::WAVEFORMATEX block;
        int32_t dataSize = 0;
        // The data size is required by the call but not used; the length still comes from the
        // probe. This path sets neither a bit rate nor a probe description.
        if (MultimediaAPI::GetWaveFileFormat(fileName, block, dataSize) == 0) {
            format->setType(MultimediaAPI::aftWAV);
            format->setChannels(static_cast<int16_t>(block.nChannels));
            format->setSampleRate(static_cast<int32_t>(block.nSamplesPerSec));
            format->setFormatTag(static_cast<int16_t>(block.wFormatTag));
            format->setBitsPerSample(static_cast<int16_t>(block.wBitsPerSample));
        }
    } else {
        format->setChannels(probe.Channels());
        format->setSampleRate(probe.SampleRate());
        auto setBitRate = [&]() { format->setBitRate(kilobitsOf(probe)); };
        // With matchWMAFormat the format is chosen by SelectWMAFormat from the probe's bit rate,
        // rate and channels; otherwise the probe's values are taken over as they are.
        auto setWMA = [&]() {
            if (matchWMAFormat) {
                format->SelectWMAFormat(kilobitsOf(probe), probe.SampleRate(), probe.Channels(), 0);
            } else {
                format->setWMAFlag(true);
                format->setType(MultimediaAPI::aftWMA);
                setBitRate();
            }
        };
        // Runs one of the probe's yes-or-no tests on the file. The result starts as false, so a
        // test that leaves it alone counts as a no.
        auto test = [&](void (AudioFileInfo::*is)(const QString &, bool &)) {
            bool result = false;
            (probe.*is)(fileName, result);
            return result;
        };

        switch (probe.ContainerType()) {
        case 1:
            format->setType(MultimediaAPI::aftWAV);
            format->setFormatTag(probe.FormatTag());
            // A probe that reports no sample size leaves the format's own default in place.
            if (probe.BitsPerSample() > 0)
                format->setBitsPerSample(probe.BitsPerSample());
            break;
        case 2: {
            // For MPEG audio the extension decides between MP2 and MP3 before the contents are
            // tested, so a file named .mp2 is reported as MP2 whatever the tests would say. With
            // another extension the general MPEG test comes last and counts as MP3. If that fails
            // too, the type stays unknown and the caller gets null.
            const QString extension = ql::fileSystemUtility().FileExtension(fileName).toLower();
            if (extension == QLatin1String("mp2"))
                format->setType(MultimediaAPI::aftMP2);
            else if (extension == QLatin1String("mp3") || extension == QLatin1String("mpc"))
                format->setType(MultimediaAPI::aftMP3);
            else if (test(&AudioFileInfo::IsMP3))
                format->setType(MultimediaAPI::aftMP3);
            else if (test(&AudioFileInfo::IsMP2))
                format->setType(MultimediaAPI::aftMP2);
            else if (test(&AudioFileInfo::IsMPEGAudio))
                format->setType(MultimediaAPI::aftMP3);
            setBitRate();
            break;
        }
        case 3:
            format->setType(MultimediaAPI::aftOGG);
            setBitRate();
            break;
        case 4:
            format->setType(MultimediaAPI::aftMP3);
            setBitRate();
            break;
        case 6:
            setWMA();
            break;
        default:
            // Other container numbers are settled by the tests alone, and the first match wins, so
            // their order matters. A WAV found this way gets no format tag or sample size.
            if (test(&AudioFileInfo::IsWMA)) {
                setWMA();
            } else if (test(&AudioFileInfo::IsMP2)) {
                format->setType(MultimediaAPI::aftMP2);
                setBitRate();
            } else if (test(&AudioFileInfo::IsMP3) || test(&AudioFileInfo::IsMPEGAudio)) {
                format->setType(MultimediaAPI::aftMP3);
                setBitRate();
            } else if (test(&AudioFileInfo::IsOGG)) {
                format->setType(MultimediaAPI::aftOGG);
                setBitRate();
            } else if (test(&AudioFileInfo::IsWAV)) {
                format->setType(MultimediaAPI::aftWAV);
            }
            break;
        }
        format->setItem(AudioFormat::kProbeDescriptionItem, probe.Description());
    }

    std::shared_ptr<AudioFormat> result;
    // An unknown type drops the format collected so far and leaves the length at 0.
    if (format->Type() != MultimediaAPI::aftUnknown) {
        length = probe.LengthInSamples();
        result = format;
    }
    WriteTrace(QStringLiteral("Finish GetAudioFileFormatNCT Samples:") + QString::number(length), kStep,
               qlGeneral::tiOutdent);
    return result;
}

// Returns true once a new, empty and already closed file stands at fileName; the caller has to
// open it again to record. silentMode holds back the message box here and is passed on to the
// error reports, while the trace lines are written either way.
bool OpenRecordingFile(const QString &fileName, const AudioFormat *format, bool silentMode)
{
    WriteTrace(QStringLiteral("Start OpenRecordingFile"), kStep, qlGeneral::tiIndent);
    // Ends the indentation begun above and supplies the false result, so each failing exit should
    // return through it.
    auto leave = [](const QString &line) {
        WriteTrace(line, kStep, qlGeneral::tiOutdent);
        return false;
    };
    if (!format) {
        if (!silentMode)
            services::msgBox(QStringLiteral("There was a problem creating the file '") + fileName
                                 + QStringLiteral("' because no Audio Format has been specified"),
                             services::vbExclamation | services::vbOKOnly, ql::globalUtility().ApplicationTitle());
        return leave(QStringLiteral("Exit as no AudioFormat set"));
    }

    // Prepare the writer before anything on disk changes.
    AudioFile file;
    file.setOpenOption(true);
    // Stays fnNone unless a case below gets the writer ready, and that one value stands for both
    // an unsupported type and a failed WAV setup.
    int32_t formatNumber = AudioFile::fnNone;
    switch (format->Type()) {
    case MultimediaAPI::aftWAV: {
        // The writer takes its WAV format from a file, so a header without samples is written to a
        // temporary one, read by SetFormatFromFile and removed again whether or not that worked. A
        // failure at one of these steps leaves formatNumber at fnNone.
        const QString wavTemplate = qlGeneral::GetTempFile(QString(), QStringLiteral("WAV"));
        if (!wavTemplate.isEmpty()
            && MultimediaAPI::CreateAudioFile(wavTemplate, format->SampleRate(), format->Channels(),
                                              format->FormatTag())
            && file.SetFormatFromFile(wavTemplate) == 0)
            formatNumber = AudioFile::fnWAV;
        if (!wavTemplate.isEmpty())
            QFile::remove(wavTemplate);
        break;
    }
    case MultimediaAPI::aftMP3: {
        audiofile::MpegEncoder encoder;
        encoder.setSampleRate(format->SampleRate());
        encoder.setBitRate(format->BitRate());
        encoder.setChannels(format->Channels());
        file.SetEncoder(encoder);
        formatNumber = AudioFile::fnMP3;
        break;
    }
    case MultimediaAPI::aftOGG:
        file.SetOGGFormat(format->SampleRate(), format->Channels(), format->BitRate(), 0, 0, true);
        formatNumber = AudioFile::fnOGG;
        break;
    case MultimediaAPI::aftWMA:
        file.setWMAOption(format->WMAFlag());
        // The recording's rate, channels and bit rate, not the writer's own.
        file.SetWMAFormat(format->SampleRate(), format->Channels(), format->BitRate());
        formatNumber = AudioFile::fnWMA;
        break;
    case MultimediaAPI::aftMP2:
        file.SetMP2Format(format->SampleRate(), format->BitRate(), format->Channels());
        formatNumber = AudioFile::fnMP2;
        break;
    default:
        break;
    }
    WriteTrace(QStringLiteral("Opening Audio File - Format Number ") + QString::number(formatNumber), -1);

    const QString createAction = QStringLiteral("creating the new audio file ") + fileName;
    // Nothing has been done to the target yet, so an existing recording survives a format that
    // cannot be made.
    if (formatNumber == AudioFile::fnNone) {
        qlGeneral::ReportProblem(createAction,
                                 QStringLiteral("No file can be made in the format '") + format->Description()
                                     + QLatin1Char('\''),
                                 silentMode);
        return leave(QStringLiteral("Exit as the format cannot be recorded into"));
    }

    // The new file is made beside the old one, then put in its place.
    const QFileInfo target(fileName);
    const QString extension = ql::fileSystemUtility().FileExtension(fileName);
    // Placed in the target's own folder, so that putting it in place need not cross file systems.
    // It keeps the target's extension, or takes tmp when there is none.
    const QString fresh = qlGeneral::GetTempFile(target.absolutePath(), extension.isEmpty() ? QStringLiteral("tmp") : extension);
    if (fresh.isEmpty()) {
        qlGeneral::ErrorMessage(createAction, audiofile::afePathNotFound, silentMode);
        return leave(QStringLiteral("Exit with File Create error: no new file can be made in ") + target.absolutePath());
    }
    const int32_t created = file.Create(fresh, formatNumber);
    if (created != 0) {
        qlGeneral::ErrorMessage(createAction, created, silentMode);
        // Removes whatever Create left under the temporary name, so failed attempts do not pile up
        // beside the recordings.
        QFile::remove(fresh);
        return leave(QStringLiteral("Exit with File Create error ") + file.LastError());
    }
    WriteTrace(QStringLiteral("Close the audio file"), kStep);
    // Closed before the move, so the writer is finished with the file when it takes the target's
    // name.
    file.Close();

    if (!config::PlaceFile(fresh, fileName)) {
        // Saved at once, because the calls that build and show the message may change errno.
        const int error = errno;
        qlGeneral::ErrorMessage(QStringLiteral("deleting the old file to record over"),
                                audiofile::errorNumberOfSystemError(error), silentMode);
        QFile::remove(fresh);
        return leave(QStringLiteral("Exit as couldn't delete old File ") + fileName);
    }
    WriteTrace(QStringLiteral("Finish CreateAudioFile"), kStep, qlGeneral::tiOutdent);
    return true;
}

} // namespace MultimediaNCTAdditions
