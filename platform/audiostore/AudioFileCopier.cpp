/*
 * Copies an audio file, byte for byte or encoded anew, and finds where its loud part ends. With a
 * format given, samples pass one block at a time from a reading AudioFile, through a
 * SampleFormatConverter if rate or channels differ, into a writing AudioFile.
 * PrepareAudioFileWriter sets up the encoding and must run before the writer's Create, which takes
 * the number it returns. Errors leave through fail, which fills the optional text and passes the
 * number on.
 */
#include "audiostore/AudioFileCopier.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileErrors.h"
#include "audiofile/MpegEncoder.h"
#include "audiofile/SampleFormatConverter.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>

namespace audiostore {

using audiofile::AudioFile;

namespace {

constexpr int64_t kBlockFrames = 16384;
constexpr int32_t kDefaultKbps = 128;

int32_t fail(QString *error, int32_t number, const QString &text)
{
    if (error)
        *error = text;
    return number;
}

} // namespace

int32_t PrepareAudioFileWriter(AudioFile &writer, const audiofile::AudioFormat &format, int32_t rate,
                               int16_t channels)
{
    const int32_t kbps = format.BitRate() > 0 ? format.BitRate() : kDefaultKbps;
    switch (format.Type()) {
    case audiofile::aftWAV:
        // Eight bits stay eight; every other depth, 24 for instance, is written as 16.
        writer.SetPCMFormat(rate, channels, format.BitsPerSample() == 8 ? 8 : 16);
        return AudioFile::fnWAV;
    case audiofile::aftMP3: {
        audiofile::MpegEncoder encoder;
        encoder.setSampleRate(rate);
        encoder.setChannels(channels);
        encoder.setBitRate(kbps);
        writer.SetEncoder(encoder);
        return AudioFile::fnMP3;
    }
    case audiofile::aftOGG:
        writer.SetOGGFormat(rate, channels, kbps);
        return AudioFile::fnOGG;
    case audiofile::aftMP2:
        // The bit rate comes before the channel count here, unlike in the Ogg and WMA calls.
        writer.SetMP2Format(rate, kbps, channels);
        return AudioFile::fnMP2;
    case audiofile::aftWMA:
        writer.SetWMAFormat(rate, channels, kbps);
        return AudioFile::fnWMA;
    default:
        return 0;
    }
}

int32_t AudioFileCopier::CopyAudioFile(const QString &source, const QString &destination,
                                       const audiofile::AudioFormat *format, QString *error)
{
    if (!format) {
        // QFile::copy does not overwrite, so an existing destination has to go first.
        QFile::remove(destination);
        if (!QFile::copy(source, destination))
            return fail(error, audiofile::afePathFileAccess,
                        QStringLiteral("'%1' could not be copied to '%2'").arg(source, destination));
        return 0;
    }

    AudioFile reader;
    if (const int32_t rc = reader.Open(source); rc != 0)
        return fail(error, rc, reader.LastError());
    // A rate or channel count of zero in the format keeps the source's value.
    const int32_t rate = format->SampleRate() > 0 ? format->SampleRate() : reader.SampleRate();
    const int16_t channels = format->Channels() > 0 ? format->Channels() : reader.Channels();

    AudioFile writer;
    const int32_t formatNumber = PrepareAudioFileWriter(writer, *format, rate, channels);
    // Checked before Create, so a type that cannot be written leaves an existing destination
    // untouched.
    if (formatNumber == 0)
        return fail(error, audiofile::afeInvalidFileFormat,
                    QStringLiteral("Audio cannot be written in the format %1").arg(format->FormatKey()));
    writer.SetOutputFormat(rate, channels);
    if (const int32_t rc = writer.Create(destination, formatNumber); rc != 0)
        return fail(error, rc, writer.LastError());

    audiofile::SampleFormatConverter converter;
    const bool convert = rate != reader.SampleRate() || channels != reader.Channels();
    if (convert) {
        converter.SetInput(reader.SampleRate(), reader.Channels());
        converter.SetOutput(rate, channels);
        if (converter.Open() != 0) {
            // Closed first, since some systems refuse to delete a file that is still open.
            writer.Close();
            QFile::remove(destination);
            return fail(error, audiofile::afeInvalidArgument, converter.LastError());
        }
    }
    int32_t rc = 0;
    for (;;) {
        std::vector<int16_t> block = reader.ReadSamples(kBlockFrames);
        if (block.empty())
            break;
        if (convert)
            block = converter.Convert(block);
        // An empty converted block means the resampler is still holding samples back, not that the
        // input has ended; only an empty read or a failed write ends the loop.
        if (!block.empty() && (rc = writer.WriteSamples(block)) != 0)
            break;
    }
    if (rc == 0 && convert) {
        const std::vector<int16_t> rest = converter.Flush();
        if (!rest.empty())
            rc = writer.WriteSamples(rest);
    }
    // Close runs after a failed write too, but its result counts only when nothing failed earlier.
    const int32_t closed = writer.Close();
    if (rc == 0)
        rc = closed;
    if (rc != 0) {
        const QString text = writer.LastError();
        QFile::remove(destination);
        return fail(error, rc, text);
    }
    return 0;
}

int32_t AudioFileCopier::FindExtro(const QString &file, int32_t levelPercent, double *seconds, QString *error)
{
    AudioFile reader;
    if (const int32_t rc = reader.Open(file); rc != 0)
        return fail(error, rc, reader.LastError());
    const int channels = std::max<int>(1, reader.Channels());
    // 50 percent gives 16383, the fraction of 16383.5 being cut off. At 0 every sample counts as
    // loud, so the result is the full length read.
    const int32_t threshold = int32_t(32767.0 * std::clamp(levelPercent, 0, 100) / 100.0);
    int64_t frame = 0;
    // Starting at -1 makes a file without a loud sample give 0 seconds. A last loud frame of 44099
    // at 44100 Hz gives exactly 1 second, the end of that frame.
    int64_t lastLoud = -1;
    for (;;) {
        const std::vector<int16_t> block = reader.ReadSamples(kBlockFrames);
        if (block.empty())
            break;
        for (size_t i = 0; i < block.size(); ++i) {
            // Samples of one frame share an index: in stereo, samples 6 and 7 of a block both
            // belong to its frame 3.
            if (std::abs(int32_t(block[i])) >= threshold)
                lastLoud = frame + int64_t(i / size_t(channels));
        }
        frame += int64_t(block.size() / size_t(channels));
    }
    if (reader.SampleRate() <= 0)
        return fail(error, audiofile::afeInvalidFileFormat, QStringLiteral("'%1' has no sample rate").arg(file));
    *seconds = double(lastLoud + 1) / reader.SampleRate();
    return 0;
}

} // namespace audiostore
