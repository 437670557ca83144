/*
 * Copies sections of audio files into a destination file, converting format as needed.
 * CopyAudioFile does a whole copy in one call; a join takes CreateDestinationFile, then AddFile
 * for each source, then FinishDestAudioFile or AbandonDestAudioFile. Both ways go through
 * CopySection, which reads blocks, converts, trims, scales and mixes them, and writes them or
 * holds them back. Held-back samples stay in m_pendingSamples between sections, in the
 * destination's format, until the next section is mixed over them or FinishDestination writes
 * them. A normalised section is read twice, first by ScanSection to find its scale.
 */
#include "cCopyAudioFileNCT.h"

#include "CopyAudioErrors.h"
#include "NormaliseScan.h"
#include "audio/MultimediaAPI.h"
#include "audio/PreConversion.h"
#include "errors/ErrorReporting.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/VbMath.h"

#include "audiofile/AudioFileErrors.h"
#include "audiofile/AudioFileInfo.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

using audiofile::AudioFile;
using audiofile::AudioFormat;
using qlGeneral::WriteTrace;
using namespace CopyAudioErrors;

namespace {

constexpr int32_t kEntry = qlGeneral::kTraceEntryLevel;

// The setters pass 0.00001 as the lowest value, so zero, a negative number or NaN is stored as a
// tiny positive percentage.
float clampSetting(float value, float lowest, float highest)
{
    if (!(value >= lowest)) // also NaN
        return lowest;
    return value > highest ? highest : value;
}

// The whole percentage of a position, 0 to 100.
int16_t percentOf(int64_t position, int64_t total)
{
    // An empty range counts as done, which also avoids dividing by zero.
    if (total <= 0)
        return 100;
    const double percent = ql::vbRound(double(position) / double(total) * 100.0);
    return static_cast<int16_t>(std::clamp(percent, 0.0, 100.0));
}

int64_t roundToFrames(double value)
{
    // A half goes to the even number: 0.5 seconds at 11025 Hz is 5512.5 frames and becomes 5512.
    return static_cast<int64_t>(ql::vbRound(value));
}

} // namespace

cCopyAudioFileNCT::cCopyAudioFileNCT(QObject *parent)
    : QObject(parent)
{
}

cCopyAudioFileNCT::~cCopyAudioFileNCT()
{
    // A destination that was never finished is abandoned, not put in place half written.
    if (m_destination.IsOpen())
        AbandonDestAudioFile();
    m_pendingSamples.clear();
    m_pendingFrames = 0;
}

void cCopyAudioFileNCT::setNormalisePercentage(float percent)
{
    m_normalisePercentage = clampSetting(percent, 0.00001f, 500.0f);
}

void cCopyAudioFileNCT::setAutoTopThreshold(float percent)
{
    m_autoTopThreshold = clampSetting(percent, 0.00001f, 100.0f);
}

void cCopyAudioFileNCT::setMixVolume(float percent)
{
    m_mixVolume = clampSetting(percent, 0.00001f, 100.0f);
}

QString cCopyAudioFileNCT::GetLastErrorDescription() const
{
    return Text(m_lastErrorCode);
}

bool cCopyAudioFileNCT::IsValidSampleRate(int32_t sampleRate)
{
    switch (sampleRate) {
    case 8000:
    case 11025:
    case 22050:
    case 32000:
    case 33075:
    case 44100:
    case 48000:
    case 96000:
        return true;
    default:
        return false;
    }
}

bool cCopyAudioFileNCT::IsValidChannels(int32_t channels)
{
    return channels == 1 || channels == 2;
}

// ---------------------------------------------------------------------------
// Destinations

int32_t cCopyAudioFileNCT::CreateDestination(const QString &name, const AudioFormat *format, int32_t attributes,
                                             bool silent)
{
    // The first check that fails decides the code, and all of them come before Create, so a bad
    // argument leaves the disk alone. A format with the rate or channel count still at 0 is
    // refused here; CopyAudioFile fills those in from the source beforehand.
    if (name.isEmpty())
        return setCode(caeDestinationInvalid);
    if (!format)
        return setCode(caeNoDestinationFormat);
    if (format->Type() <= 0)
        return setCode(caeDestinationTypeInvalid);
    if (!IsValidSampleRate(format->SampleRate()))
        return setCode(caeSampleRateInvalid);
    if (!IsValidChannels(format->Channels()))
        return setCode(caeChannelsInvalid);

    switch (m_destination.Create(name, format->Clone(), attributes, silent)) {
    case DestinationFile::Outcome::NotReplaceable:
        return setCode(caeDestinationNotReplaced);
    case DestinationFile::Outcome::NotCreated:
        return setCode(caeDestinationNotCreated);
    case DestinationFile::Outcome::Created:
        break;
    }
    // The name is kept only once the file has been created; AbandonDestAudioFile uses it, together
    // with IsOpen, to tell whether there is anything to give up.
    m_destFileName = name;
    return setCode(caeNone);
}

int32_t cCopyAudioFileNCT::CreateDestinationFile(const QString &DestFileName, const AudioFormat *clsDestinationFormat,
                                                 int32_t DestFileAttributes, bool SilentMode)
{
    return CreateDestination(DestFileName, clsDestinationFormat, DestFileAttributes, SilentMode);
}

// Ends the destination in a fixed order: held-back samples, close, tags, commit. Each step runs
// only while the code is still caeNone, so after a failure the new file is not committed. The
// pending samples and the name are cleared on success and failure alike, ready for the next
// destination.
int32_t cCopyAudioFileNCT::FinishDestination(bool withTags, const QString &tagSource)
{
    int32_t code = caeNone;
    if (m_pendingFrames > 0 && !m_pendingSamples.empty()) {
        // No further section will be mixed over these samples, so they are written as they are and
        // become the end of the file.
        const int32_t rc = m_destination.Record().WriteSamples(m_pendingSamples);
        if (rc != 0) {
            qlGeneral::ErrorMessage(QStringLiteral("writing the destination file ") + m_destination.Name(), rc,
                                    m_destination.Silent());
            m_destination.Abandon();
            code = caeDestinationNotCreated;
        }
    }
    m_pendingSamples.clear();
    m_pendingFrames = 0;
    if (code == caeNone)
        code = m_destination.Close();
    m_destinationDuration = m_destination.Record().Duration;
    if (code == caeNone && withTags) {
        // Tags go into the new file before it takes the destination's place,
        // so the destination never appears without them; a failure is ignored.
        audiofile::AudioFileInfo info;
        if (info.Open(tagSource) == 0)
            info.WriteTagsTo(m_destination.NewFile());
    }
    if (code == caeNone)
        code = m_destination.Commit();
    m_destFileName.clear();
    return code;
}

void cCopyAudioFileNCT::FinishDestAudioFile()
{
    // Without an open destination there is nothing to write, but samples held back earlier must
    // not leak into the next one.
    if (!m_destination.IsOpen()) {
        m_pendingSamples.clear();
        m_pendingFrames = 0;
        m_destFileName.clear();
        return;
    }
    const int32_t code = FinishDestination(false, {});
    // Only a failure is recorded here; on success the last error code stays as the previous call
    // left it.
    if (code != caeNone)
        setCode(code);
}

void cCopyAudioFileNCT::AbandonDestAudioFile()
{
    if (m_destFileName.isEmpty() && !m_destination.IsOpen())
        return;
    m_pendingSamples.clear();
    m_pendingFrames = 0;
    m_destination.Abandon();
    m_destinationDuration = m_destination.Record().Duration;
    m_destFileName.clear();
}

// ---------------------------------------------------------------------------
// Sources

int32_t cCopyAudioFileNCT::OpenSourceFile(const QString &name, AudioFileRecord &record)
{
    // The record is emptied first. A file without content or without a recognised format returns 0
    // with no File in the record, so a return of 0 alone does not mean that there is something to
    // read; CopySection and AutoFindExtro check File for that reason.
    record = AudioFileRecord();
    if (ql::fileSystemUtility().FileLength(name) <= 0)
        return 0;
    auto format = std::make_shared<AudioFormat>();
    bool found = false;
    format->ReadFromFile(name, found);
    if (!found)
        return 0;
    record.Format = format;
    auto file = std::make_unique<AudioFile>();
    file->setOpenOption(true);
    const int32_t rc = file->Open(name, 0, 1);
    if (rc != 0)
        return rc;
    record.Duration = static_cast<float>(double(file->LengthInMs()) / 1000.0);
    record.Samples = file->LengthInSamples();
    // The file is handed to the record last, so when opening fails the local pointer releases it
    // and the record holds no File.
    record.File = std::move(file);
    return 0;
}

QString cCopyAudioFileNCT::PreConvertToWAV(const QString &sourceFile, const AudioFormat *destination, bool silentMode)
{
    // The conversion reports through this object's scan signals. The cancel flag travels by
    // reference, so a directly connected slot can set it and the conversion sees the answer.
    PreConversion conversion({[this](bool &cancel) { emit ScanAudioStart(cancel); },
                              [this](int16_t percent, bool &cancel) { emit ScanAudioProgress(percent, cancel); },
                              [this]() { emit ScanAudioEnd(); }});
    return conversion.PreConvertToWAV(sourceFile, destination, silentMode);
}

// Appends one section to the open destination. A time of -1 means the start or the end of the
// file, and the times really used come back through the references. The last RetainLastSecs
// seconds are not written but held back, to be mixed with the start of the next file added.
int32_t cCopyAudioFileNCT::AddFile(const QString &SourceFile, float &StartTime, float &EndTime, float RetainLastSecs)
{
    if (!ql::fileSystemUtility().FileExists(SourceFile))
        return setCode(caeSourceInvalid);
    if (!m_destination.IsOpen())
        return setCode(caeDestinationInvalid);
    // The destination replaces its name only when finished, so this would
    // read the old file; a join onto itself is refused as a copy onto itself is.
    if (DestinationFile::IsSameFile(SourceFile, m_destination.Name()))
        return setCode(caeDestinationInvalid);

    AudioFileRecord source;
    if (OpenSourceFile(SourceFile, source) != 0)
        return setCode(caeSourceNotOpened);
    m_sourceFilename = SourceFile;
    bool cancel = false;
    const int32_t code = CopySection(source, StartTime, EndTime, RetainLastSecs, cancel);
    // Closed before the code is looked at, so that success and failure both release the source.
    source.Close();
    if (code != caeNone)
        return setCode(code);
    m_sourceFilename.clear();
    return setCode(caeNone);
}

// ---------------------------------------------------------------------------
// The single copy

int32_t cCopyAudioFileNCT::CopyAudioFile(const QString &SourceFile, const QString &DestFile,
                                         std::shared_ptr<AudioFormat> &clsDestinationFormat, float &StartTime,
                                         float &EndTime, bool CopyTags, int32_t DestFileAttributes, bool SilentMode)
{
    WriteTrace(QStringLiteral("Start cCopyAudioFileNCT:CopyAudioFile from '") + SourceFile + QStringLiteral("' to '")
                   + DestFile + QStringLiteral(", Start=") + QString::number(StartTime) + QStringLiteral(", End=")
                   + QString::number(EndTime),
               kEntry, qlGeneral::tiIndent);
    // Each early return goes through here, which records the code and undoes the trace indent made
    // above; a plain return would leave later trace lines indented.
    auto leave = [this](int32_t code, const QString &reason) {
        setCode(code);
        WriteTrace(QStringLiteral("Exit cCopyAudioFileNCT:CopyAudioFile - ") + reason, kEntry, qlGeneral::tiOutdent);
        return code;
    };

    if (!ql::fileSystemUtility().FileExists(SourceFile))
        return leave(caeSourceInvalid, QStringLiteral("Source File Missing"));
    if (DestinationFile::IsSameFile(SourceFile, DestFile))
        return leave(caeDestinationInvalid, QStringLiteral("Dest File is the Source File"));

    // The temporary WAV file of a pre-conversion goes on every way out.
    QString preConverted;
    // Holds a reference to the path, not a copy, because the path is still empty here and is
    // filled in later. It is declared before the source record, so it is destroyed after it and
    // the file is closed by the time it is removed.
    struct RemoveTemporary {
        const QString &path;
        bool silent;
        ~RemoveTemporary()
        {
            // An empty path means that no conversion took place, and a file that is already gone
            // is not an error.
            if (path.isEmpty() || ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
                return;
            const int error = errno;
            qlGeneral::ErrorMessage(QStringLiteral("removing the Media Foundation Temporary file '") + path
                                        + QLatin1Char('\''),
                                    audiofile::errorNumberOfSystemError(error), silent);
        }
    } removeTemporary{preConverted, SilentMode};

    QString readFrom = SourceFile;
    // From here on two names matter: readFrom is the file the samples come from, while
    // m_sourceFilename keeps the caller's file.
    if (MultimediaAPI::IsConvertibleAudioFile(SourceFile)) {
        preConverted = PreConvertToWAV(SourceFile, clsDestinationFormat.get(), SilentMode);
        if (preConverted.isEmpty())
            return leave(caeSourceInvalid, QStringLiteral("Media Foundation cannot process Source File"));
        readFrom = preConverted;
    }

    AudioFileRecord source;
    if (OpenSourceFile(readFrom, source) != 0)
        return leave(caeSourceNotOpened, QStringLiteral("Couldn't open Source File ") + Text(caeSourceNotOpened));
    m_sourceFilename = SourceFile;

    // Without a given format the copy takes the source's, and the caller gets it back through the
    // reference. It is a clone, so the adjustments below are made to that and not to the source's
    // own format.
    if (!clsDestinationFormat) {
        if (!source.Format) {
            source.Close();
            m_sourceFilename.clear();
            return leave(caeSourceInvalid, QStringLiteral("Source File has no Audio Format"));
        }
        clsDestinationFormat = source.Format->Clone();
        if (clsDestinationFormat->Type() == MultimediaAPI::aftWMA && !clsDestinationFormat->WMAFlag())
            clsDestinationFormat->SelectWMAFormat(source.Format->BitRate(), source.Format->SampleRate(),
                                                  source.Format->Channels());
    }
    // Values the caller left at 0 are taken from the source. This must come before
    // CreateDestination, which refuses a sample rate or channel count of 0.
    if (source.Format) {
        if (clsDestinationFormat->Channels() < 1)
            clsDestinationFormat->setChannels(source.Format->Channels());
        if (clsDestinationFormat->SampleRate() < 1)
            clsDestinationFormat->setSampleRate(source.Format->SampleRate());
        if (clsDestinationFormat->Type() == MultimediaAPI::aftWAV && clsDestinationFormat->FormatTag() < 1)
            clsDestinationFormat->setFormatTag(source.Format->FormatTag());
    }

    int32_t code = CreateDestination(DestFile, clsDestinationFormat.get(), DestFileAttributes, SilentMode);
    if (code != caeNone) {
        source.Close();
        m_sourceFilename.clear();
        return leave(code, QStringLiteral("Failed to create Dest File ") + Text(code));
    }

    bool cancel = false;
    bool startFound = true;
    // Nothing is held back (0 seconds), as no further section follows in a single copy.
    code = CopySection(source, StartTime, EndTime, 0, cancel, &startFound);
    // With AutoTop, a section that never reaches the threshold has no audio
    // to copy: that is a failure here, not an empty file reported as done.
    if (code == caeNone && !startFound)
        code = caeNoAudio;
    source.Close();
    if (code != caeNone) {
        m_sourceFilename.clear();
        // The part written so far is given up, so a failed or cancelled copy is not committed
        // under the destination's name.
        AbandonDestAudioFile();
        return leave(code, QStringLiteral("Failed to Add From File") + Text(code));
    }

    // The tags are read from the caller's file, not from the temporary WAV file that a conversion
    // may have put in its place.
    code = FinishDestination(CopyTags, m_sourceFilename);
    m_sourceFilename.clear();
    m_destFileName.clear();
    if (code != caeNone)
        return leave(code, QStringLiteral("Failed to finish Dest File ") + Text(code));
    setCode(caeNone);
    WriteTrace(QStringLiteral("Finish cCopyAudioFileNCT:CopyAudioFile"), kEntry, qlGeneral::tiOutdent);
    return caeNone;
}

// ---------------------------------------------------------------------------
// Sections

int32_t cCopyAudioFileNCT::ScanSection(AudioFileRecord &source, int64_t start, int64_t total, bool &Cancel)
{
    // First of two passes over the section. It only measures, and leaves the result in
    // m_currentItemScaleFactor for CopySection, which seeks back to the start and reads the
    // samples again.
    emit ScanAudioStart(Cancel);
    if (Cancel)
        return caeCancelled;

    AudioFile &file = *source.File;
    const int32_t rate = file.SampleRate();
    const int16_t channels = file.Channels();
    int64_t landed = 0;
    file.Seek(start, AudioFile::suFrames, landed);
    m_currentItemMaxPercentage = 0;
    m_currentItemPeakValue = 0;
    // The scan sets the shared m_velourCompress to the source's format, which also resets its
    // filter, so nothing from an earlier section colours the measurement.
    NormaliseScan scan(m_velourCompress, m_normalisationMode == nmLoudness, rate, channels, total);

    int64_t position = 0;
    int16_t lastPercent = -1;
    while (position < total) {
        // The signal goes out only when the whole percentage changes, so a long section causes
        // about a hundred signals and not one for each second read.
        const int16_t percent = percentOf(position, total);
        if (percent != lastPercent) {
            lastPercent = percent;
            emit ScanAudioProgress(percent, Cancel);
            if (Cancel)
                return caeCancelled;
        }
        // The length asked for is in frames, here one second at most, while the block holds
        // interleaved samples; hence the division by channels when the position moves on.
        std::vector<int16_t> block = file.ReadSamples(std::min<int64_t>(rate, total - position));
        // When the file gives out early, the scale is worked out from what was measured until
        // then.
        if (block.empty())
            break;
        position += int64_t(block.size()) / channels;
        // In loudness mode this overwrites the block with weighted samples. The block is dropped
        // afterwards, so they never reach the destination.
        scan.AddBlock(block);
        // Updated after each block, so that the figures for the part already scanned are in place
        // when the next progress signal goes out.
        m_currentItemMaxPercentage = scan.MaxPercentage();
        m_currentItemPeakValue = scan.PeakValue();
    }
    m_currentItemScaleFactor = scan.ScaleFactor(m_normalisePercentage);

    emit ScanAudioProgress(100, Cancel);
    emit ScanAudioEnd();
    return Cancel ? caeCancelled : caeNone;
}

int32_t cCopyAudioFileNCT::CopySection(AudioFileRecord &source, float &StartTime, float &EndTime,
                                       float RetainLastSecs, bool &Cancel, bool *startFound)
{
    // This also catches the empty record OpenSourceFile returns for a file with no content or no
    // recognised format.
    if (!source.File)
        return setCode(caeSourceInvalid);
    if (!m_destination.IsOpen())
        return setCode(caeDestinationInvalid);

    AudioFile &file = *source.File;
    const int32_t sourceRate = file.SampleRate();
    const int16_t sourceChannels = file.Channels();

    int64_t start = 0;
    // -1 stands for the start of the file and is replaced by 0, so the caller learns the time
    // used. Any other negative time, or one past the duration, is refused.
    if (StartTime != -1) {
        if (StartTime < 0 || StartTime > source.Duration)
            return setCode(caeStartInvalid);
        start = roundToFrames(double(StartTime) * sourceRate);
    } else {
        StartTime = 0;
    }
    int64_t end = source.Samples;
    // Both times are compared to the millisecond: an end of 12.3456 in a file of 12.3461 seconds
    // counts as the whole file. The end is then the exact sample count, not one worked back from
    // rounded seconds.
    if (EndTime != -1 && ql::vbRound(EndTime, 3) < ql::vbRound(source.Duration, 3)) {
        end = roundToFrames(double(EndTime) * sourceRate);
    } else {
        EndTime = source.Duration;
    }
    if (end < start)
        return setCode(caeStartAfterEnd);
    const int64_t total = end - start;
    if (total < 1)
        return setCode(caeNoAudio);
    // The point, counted in source frames from the start of the section, where holding back
    // begins; -1 means not at all. In 441000 frames at 44100 Hz, keeping 2 seconds gives 352800.
    // Asking for more than the section has gives 0, and the whole section is held back.
    int64_t retainPoint = -1;
    if (RetainLastSecs > 0)
        retainPoint = std::clamp<int64_t>(roundToFrames(double(total) - double(RetainLastSecs) * sourceRate), 0, total);

    AudioFileRecord &destination = m_destination.Record();
    const int32_t destinationRate = destination.Format->SampleRate();
    const int16_t destinationChannels = destination.Format->Channels();
    const bool needsConversion = sourceRate != destinationRate || sourceChannels != destinationChannels;

    m_velourCompress.setChannels(sourceChannels);
    m_velourCompress.setSampleRate(sourceRate);
    // 100 leaves samples unchanged; a factor from an earlier section must not carry over when
    // normalising is off.
    m_currentItemScaleFactor = 100;
    if (m_normalise) {
        const int32_t code = ScanSection(source, start, total, Cancel);
        if (code != caeNone)
            return setCode(code);
    }

    // The scan needed the source's format, but the blocks reach the trim after conversion, so
    // whole frames are now counted in the destination's channels.
    m_velourCompress.setChannels(destinationChannels);
    m_velourCompress.setSampleRate(destinationRate);
    if (needsConversion) {
        m_sampleFormatConverter.SetInput(sourceRate, sourceChannels);
        m_sampleFormatConverter.SetOutput(destinationRate, destinationChannels, 16);
        int32_t opened = 0;
        m_sampleFormatConverter.Open(1, opened);
        if (opened != 0) {
            WriteTrace(QStringLiteral("The sample converter cannot be opened: ") + m_sampleFormatConverter.LastError());
            return setCode(caeSourceInvalid);
        }
    }

    emit AddAudioStart(Cancel);
    if (Cancel)
        return setCode(caeCancelled);

    int64_t landed = 0;
    // The scan has moved the read position, so the second pass starts with its own seek.
    file.Seek(start, AudioFile::suFrames, landed);
    // Without AutoTop the start counts as found from the beginning, and nothing is trimmed.
    bool found = !m_autoTop;
    const int32_t autoTopLevel = VelourCompress::PercentToLevel(m_autoTopThreshold);
    bool inTail = false;
    bool tailKept = false;
    // The tail is collected apart from m_pendingSamples, because samples held back by the previous
    // section may still be waiting there to be mixed into this one.
    std::vector<int16_t> tail;

    // One block in the destination's format: trimmed, scaled, mixed with what
    // the previous section held back, then held back itself or written.
    auto take = [&](std::vector<int16_t> &block) -> int32_t {
        // Blocks are dropped until a sample reaches the threshold, and only the first such block
        // is cut; later quiet passages stay. The trim comes before the scaling, so the threshold
        // applies to the level before normalising. Dropped blocks use up no pending samples, so
        // the mix begins where the audio does.
        if (!found) {
            m_velourCompress.TrimLeading(block, autoTopLevel);
            if (block.empty())
                return caeNone;
            found = true;
        }
        // Scaled before the mix, since the pending samples already carry the scale of their own
        // section and must not be scaled a second time.
        if (m_normalise && m_currentItemScaleFactor != 100)
            VelourCompress::Scale(block, m_currentItemScaleFactor);
        if (m_pendingFrames >= 1) {
            if (!m_pendingSamples.empty())
                block = VelourCompress::Mix(block, m_mixVolume, m_pendingSamples, m_mixVolume);
            const int64_t blockFrames = int64_t(block.size()) / destinationChannels;
            // Pending samples that have been mixed are removed from the front. With 1000 frames
            // pending and a block of 400, 600 remain for the next block; a block of 1000 or more
            // uses them all up.
            if (blockFrames < m_pendingFrames) {
                m_pendingSamples.erase(m_pendingSamples.begin(),
                                       m_pendingSamples.begin() + static_cast<ptrdiff_t>(block.size()));
                m_pendingFrames = int64_t(m_pendingSamples.size()) / destinationChannels;
            } else {
                m_pendingSamples.clear();
                m_pendingFrames = 0;
            }
        }
        // A block in the tail has been trimmed, scaled and mixed like the others, but is added to
        // the tail and not written, so it does not count towards the destination's duration yet.
        if (inTail) {
            if (!tailKept) {
                tail = VelourCompress::CopySamples(block);
                tailKept = true;
            } else {
                tail.insert(tail.end(), block.begin(), block.end());
            }
            return caeNone;
        }
        if (block.empty())
            return caeNone;
        const int32_t rc = destination.WriteSamples(block);
        if (rc != 0) {
            WriteTrace(QStringLiteral("Writing to ") + m_destination.Name() + QStringLiteral(" failed, error ")
                       + QString::number(rc));
            return caeDestinationNotCreated;
        }
        // Counted only after a successful write and in the destination's frames, so the duration
        // follows what has really been written.
        destination.Samples += int64_t(block.size()) / destinationChannels;
        m_destinationDuration = static_cast<float>(double(destination.Samples) / destinationRate);
        return caeNone;
    };

    int64_t position = 0;
    int16_t lastPercent = -1;
    int32_t code = caeNone;
    while (position < total) {
        const int16_t percent = percentOf(position, total);
        if (percent != lastPercent) {
            lastPercent = percent;
            emit AddAudioProgress(percent, Cancel);
            if (Cancel)
                break;
        }
        int64_t block = sourceRate;
        // Blocks before the retain point end exactly on it, so no block is partly written and
        // partly held back. With the point at 352800 and the position at 350000, only 2800 frames
        // are read next.
        if (retainPoint >= 0) {
            if (position < retainPoint) {
                block = std::min(block, retainPoint - position);
            } else {
                block = total - position;
                inTail = true;
            }
        }
        block = std::min(block, total - position);
        if (m_pendingFrames > 0)
            block = std::min(block, m_pendingFrames);
        if (block < 1)
            break;
        std::vector<int16_t> samples = file.ReadSamples(block);
        if (samples.empty())
            break;
        // The position is in source frames, so it moves on before the conversion changes the
        // number of samples.
        position += int64_t(samples.size()) / sourceChannels;
        if (needsConversion)
            samples = m_sampleFormatConverter.Convert(samples);
        code = take(samples);
        if (code != caeNone)
            break;
    }
    if (Cancel)
        return setCode(caeCancelled);
    if (code == caeNone && needsConversion) {
        // What the converter still holds is the end of this section.
        std::vector<int16_t> rest = m_sampleFormatConverter.Flush();
        // The remainder takes the same way as any other block, so it is scaled and mixed, and
        // joins the tail when there is one. An empty remainder writes nothing.
        code = take(rest);
    }
    if (needsConversion)
        m_sampleFormatConverter.Close();
    if (code != caeNone)
        return setCode(code);
    // The section had at least one frame by its times, so reading none at all means the source
    // gave no audio, which is reported as a failure.
    if (position == 0) {
        WriteTrace(QStringLiteral("No audio could be read from ") + m_sourceFilename);
        return setCode(caeSourceInvalid);
    }

    if (tailKept) {
        // If the earlier section held back more than this one could cover, the rest follows the
        // tail. With 3 seconds pending and a section of 1 second held back entirely, 1 second is
        // mixed, 2 are appended, and 3 are pending again.
        tail.insert(tail.end(), m_pendingSamples.begin(), m_pendingSamples.end());
        m_pendingSamples = VelourCompress::CopySamples(tail);
        m_pendingFrames = int64_t(m_pendingSamples.size()) / destinationChannels;
    }
    emit AddAudioProgress(100, Cancel);
    if (Cancel)
        return setCode(caeCancelled);
    emit AddAudioEnd();
    // Set only on this last way out, so the caller has to give it a value beforehand and look at
    // the returned code first.
    if (startFound)
        *startFound = found;
    return setCode(caeNone);
}

// ---------------------------------------------------------------------------
// The extro search

int32_t cCopyAudioFileNCT::AutoFindExtro(const QString &Filename, float ExtroThresholdPerc, float &RetExtroPosition,
                                         bool &Cancelled)
{
    // Looks for the last frame that reaches the threshold, going backwards from the end of the
    // file. The position stays -1 when no frame does, and the code is then still caeNone, so the
    // caller must test the position as well.
    RetExtroPosition = -1;
    if (!ql::fileSystemUtility().FileExists(Filename))
        return setCode(caeSourceInvalid);
    AudioFileRecord record;
    if (OpenSourceFile(Filename, record) != 0)
        return setCode(caeSourceNotOpened);
    if (!record.File)
        return setCode(caeSourceInvalid);
    if (record.Samples < 0) {
        record.Close();
        return setCode(caeStartAfterEnd);
    }

    AudioFile &file = *record.File;
    const int32_t rate = file.SampleRate();
    const int16_t channels = file.Channels();
    m_velourCompress.setChannels(channels);
    m_velourCompress.setSampleRate(rate);
    emit ScanAudioStart(Cancelled);
    if (Cancelled) {
        record.Close();
        return setCode(caeCancelled);
    }

    const int32_t level = VelourCompress::PercentToLevel(ExtroThresholdPerc);
    // Ten seconds at a time keeps memory bounded, and the search normally ends after a few blocks,
    // because the last loud frame tends to lie near the end.
    const int64_t blockFrames = int64_t(rate) * 10;
    int64_t blockEnd = record.Samples;
    int64_t scanned = 0;
    int16_t lastPercent = -1;
    while (blockEnd > 0) {
        const int16_t percent = percentOf(scanned, record.Samples);
        if (percent != lastPercent) {
            lastPercent = percent;
            emit ScanAudioProgress(percent, Cancelled);
            if (Cancelled) {
                record.Close();
                return setCode(caeCancelled);
            }
        }
        // The block nearest the start of the file may be shorter; the limit at 0 keeps the seek
        // from going negative.
        const int64_t first = std::max<int64_t>(0, blockEnd - blockFrames);
        int64_t landed = 0;
        file.Seek(first, AudioFile::suFrames, landed);
        std::vector<int16_t> block = file.ReadSamples(blockEnd - first);
        if (block.empty())
            break;
        m_velourCompress.TrimTrailing(block, level);
        // Nothing left means the whole block is below the threshold, so the next one ends where
        // this one began, without a gap or an overlap.
        if (block.empty()) {
            scanned += blockEnd - first;
            blockEnd = first;
            continue;
        }
        // What the trim leaves ends with the last loud frame, so its length gives the place. In 60
        // seconds the first block starts at 50; if 5 seconds of it remain, the position is 55.
        RetExtroPosition = static_cast<float>(double(first + int64_t(block.size()) / channels) / rate);
        break;
    }

    emit ScanAudioProgress(100, Cancelled);
    emit ScanAudioEnd();
    record.Close();
    return setCode(Cancelled ? caeCancelled : caeNone);
}
