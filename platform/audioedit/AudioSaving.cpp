/*
 * Writes a document's pieces into an audio file by way of a partial file in the target's folder.
 * saveAudio checks the target, has openSink choose and open a Sink for the wanted kind, then reads
 * the pieces block by block, converts them if the sink's rate or channels differ, and writes them.
 * The converter's tail has to go in before the sink is closed, and the sink must be closed and
 * gone before the partial file takes the target's place. A failure on the way drops the sink and
 * removes the partial file.
 */
#include "AudioSaving.h"

#include "audiofile/AudioFile.h"
#include "config/FileModes.h"
#include "audiofile/AudioFileErrors.h"
#include "audiofile/MediaWriter.h"
#include "audiofile/SampleFormatConverter.h"
#include "audiofile/WMAEncodings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace audioedit {

namespace {

using namespace audiofile;

// Frames per block, about 1.5 seconds at 44100 Hz; progress is reported once for each.
constexpr int64_t kWriteFrames = 65536;

// One way of writing a file: it takes frames at its own rate and channels.
class Sink {
public:
    virtual ~Sink() = default;
    virtual int32_t write(const std::vector<int16_t> &samples) = 0;
    virtual int32_t close() = 0;
    // openSink fills in the rate and channels the encoder takes, and saveAudio compares them with
    // the request to decide on converting. The message has to be fetched before the sink is
    // destroyed.
    int rate = 0;
    int channels = 0;
    QString message;
};

class LayerSink final : public Sink {
public:
    int32_t write(const std::vector<int16_t> &samples) override { return note(file.WriteSamples(samples)); }
    int32_t close() override { return note(file.Close()); }
    // Passes the code through, keeping the layer's text when it is not zero.
    int32_t note(int32_t rc)
    {
        if (rc)
            message = file.LastError();
        return rc;
    }
    AudioFile file;
};

// Raw PCM and G.726 through FFmpeg's raw muxers.
class RawSink final : public Sink {
public:
    int32_t open(const QString &path, const detail::WriterSpec &spec)
    {
        rate = spec.sampleRate;
        channels = spec.channels;
        const int rc = writer.create(path, spec);
        if (rc < 0) {
            message = detail::errorText(rc);
            return detail::errorNumberOf(rc);
        }
        return 0;
    }
    int32_t write(const std::vector<int16_t> &samples) override
    {
        // The samples are interleaved, so dividing by the channels gives the frames the writer
        // counts in.
        return check(writer.write(samples.data(), int64_t(samples.size()) / channels));
    }
    int32_t close() override { return check(writer.finish()); }
    // Turns the writer's convention, negative for failure, into 0 or an error number. A failure
    // without a number of its own becomes afeDeviceIO, so it cannot pass for success.
    int32_t check(int rc)
    {
        if (rc >= 0)
            return 0;
        message = detail::errorText(rc);
        const int32_t number = detail::errorNumberOf(rc);
        return number ? number : afeDeviceIO;
    }
    detail::MediaWriter writer;
};

// Zero or a negative setting means "not set" and takes the fallback.
int orOwn(int value, int own) { return value > 0 ? value : own; }

// Sets up the sink of a kind on `path`.
int32_t openSink(const SaveRequest &r, const QString &path, std::unique_ptr<Sink> &sink)
{
    const OutputFormat &f = r.format;
    int32_t kind = r.kind;
    AudioFormat opened = r.opened;
    // With a template file the kind stays skNone and the template decides in the switch further
    // down.
    if (kind == skNone && f.TemplateFile().isEmpty()) {
        // The opened file's own type, at its own bit rate.
        switch (opened.Type()) {
        case aftMP3: kind = skMp3; break;
        case aftOGG: kind = skOgg; break;
        case aftWMA: kind = skWma; break;
        case aftMP2: kind = skMp2; break;
        default: kind = skWav; break;
        }
    }
    if (kind == skRawPcm || kind == skG726 || kind == skG721 || kind == skG723) {
        detail::WriterSpec spec;
        if (kind == skRawPcm) {
            spec = {"s16le", "pcm_s16le", orOwn(f.raw().rate, r.rate), orOwn(f.raw().channels, r.channels), 0, 0};
        } else {
            const int bits = kind == skG723 ? 3 : 4;
            // The rate and channels are fixed, so other audio is converted by saveAudio. The bit
            // rate follows from the code size: 4 * 8000 = 32000, or 3 * 8000 = 24000 for skG723.
            spec = {"g726", "g726", 8000, 1, int64_t(bits) * 8000, 0};
        }
        auto raw = std::make_unique<RawSink>();
        const int32_t rc = raw->open(path, spec);
        // Handed over even when the open failed, because fail() in saveAudio takes the message
        // from the sink.
        sink = std::move(raw);
        return rc;
    }
    auto layer = std::make_unique<LayerSink>();
    AudioFile &file = layer->file;
    int rate = r.rate;
    int channels = r.channels;
    int32_t number = AudioFile::fnWAV;
    // Tests the request's kind and not `kind`, which may have been replaced above by the opened
    // file's type.
    const bool keepOpened = r.kind == skNone;
    switch (kind) {
    case skNone: {
        AudioFormat format;
        bool found = false;
        format.ReadFromFile(f.TemplateFile(), found);
        if (!found)
            return layer->note(afeInvalidFileFormat);
        if (const int32_t rc = file.SetFormatFromFile(f.TemplateFile()))
            return layer->note(rc);
        // The template's format replaces the request's, so the audio is converted to match it.
        rate = format.SampleRate();
        channels = format.Channels();
        break;
    }
    case skWav:
        rate = orOwn(f.pcm().rate, rate);
        channels = orOwn(f.pcm().channels, channels);
        file.SetPCMFormat(rate, int16_t(channels), 16);
        break;
    case skMp3: {
        MpegEncoder encoder = f.MP3Settings();
        // A save in the opened file's type keeps the document's rate and channels and that file's
        // bit rate, 128 when it has none, in place of the MP3 settings.
        if (keepOpened) {
            encoder.setSampleRate(rate);
            encoder.setChannels(int16_t(channels));
            encoder.setBitRate(orOwn(opened.BitRate(), 128));
        }
        // Read back from the encoder, since its format is the one the samples must arrive in.
        rate = encoder.SampleRate();
        channels = encoder.Channels();
        file.SetEncoder(encoder);
        number = AudioFile::fnMP3;
        break;
    }
    case skOgg: {
        const OutputFormat::Settings s = f.ogg();
        rate = orOwn(s.rate, rate);
        channels = orOwn(s.channels, channels);
        file.SetOGGFormat(rate, int16_t(channels), keepOpened ? orOwn(opened.BitRate(), 128) : orOwn(s.bitRate, 128));
        number = AudioFile::fnOGGCopy;
        break;
    }
    case skMp2: {
        const OutputFormat::Settings s = f.mp2();
        rate = orOwn(s.rate, rate);
        channels = orOwn(s.channels, channels);
        file.SetMP2Format(rate, keepOpened ? orOwn(opened.BitRate(), 192) : orOwn(s.bitRate, 192), int16_t(channels));
        number = AudioFile::fnMP2;
        break;
    }
    case skWma: {
        const QList<WMAEncoding> &offered = WMAEncodings::all();
        // An index outside the list means no profile was chosen; the encoding nearest to the
        // opened file's bit rate and the request's format is taken instead.
        WMAEncoding e = f.WMAProfile() >= 0 && f.WMAProfile() < offered.size()
                            ? offered[f.WMAProfile()]
                            : WMAEncodings::nearest(orOwn(opened.BitRate(), 128), rate, int16_t(channels));
        // An encoding fixes its own rate and channels, which may differ from those asked for.
        rate = e.sampleRate;
        channels = e.channels;
        file.SetWMAFormat(e.sampleRate, e.channels, e.bitRate);
        number = AudioFile::fnWMA;
        break;
    }
    default:
        layer->message = QStringLiteral("There is no save kind %1").arg(kind);
        sink = std::move(layer);
        return afeInvalidFileFormat;
    }
    file.SetOutputFormat(rate, int16_t(channels));
    layer->rate = rate;
    layer->channels = channels;
    const int32_t rc = layer->note(file.Create(path, number));
    sink = std::move(layer);
    return rc;
}

} // namespace

// The file itself need not exist; only its folder must, and the name must not belong to a folder.
int32_t checkSaveTarget(const QString &path, QString &message)
{
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        message = QStringLiteral("The folder '%1' does not exist").arg(folder.filePath());
        return afePathNotFound;
    }
    if (info.isDir()) {
        message = QStringLiteral("'%1' is a folder").arg(path);
        return afePathFileAccess;
    }
    return 0;
}

int32_t saveAudio(const SaveRequest &request, const std::function<void(double)> &progress, QString &message)
{
    if (const int32_t rc = checkSaveTarget(request.path, message))
        return rc;
    // The blocks are read and converted as one format, so the pieces have to hold to it
    // throughout.
    if (!request.pieces.holdsFormat(request.rate, request.channels)) {
        message = QStringLiteral("The audio to write is not at the rate and channels given");
        return afeInvalidArgument;
    }
    const QFileInfo target(request.path);
    // For "song.wav" this gives a name like ".song.wav.0123456789ab.saving". The random part keeps
    // two saves of one target apart, and the shared folder lets the finished file be renamed
    // without a copy.
    const QString partial = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.saving").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128).left(12)));
    std::unique_ptr<Sink> sink;
    int32_t rc = openSink(request, partial, sink);
    // The message is taken while the sink still exists, then the sink lets go of the file, and
    // then the file is removed. A zero becomes afeDeviceIO, so a failure is never returned as
    // success.
    auto fail = [&](int32_t number) {
        if (sink)
            message = sink->message;
        sink.reset();
        QFile::remove(partial);
        return number ? number : afeDeviceIO;
    };
    if (rc)
        return fail(rc);

    SampleFormatConverter converter;
    // Known only now, as openSink may have settled on another rate or channel count than
    // requested.
    const bool convert = sink->rate != request.rate || sink->channels != request.channels;
    if (convert) {
        converter.SetInput(request.rate, int16_t(request.channels));
        converter.SetOutput(sink->rate, int16_t(sink->channels));
        if (converter.Open())
            return fail(afeInvalidFileFormat);
    }
    const int64_t total = request.pieces.length();
    std::vector<int16_t> block;
    for (int64_t at = 0; at < total; at += kWriteFrames) {
        // 150000 frames go out as 65536, 65536 and 18928. With no frames the loop is skipped and a
        // file without audio is still made.
        const int64_t count = std::min(kWriteFrames, total - at);
        block.resize(size_t(count) * size_t(request.channels));
        if (!request.pieces.read(at, count, block.data(), request.channels)) {
            sink->message = QStringLiteral("The audio could not be read");
            return fail(afeDeviceIO);
        }
        if ((rc = sink->write(convert ? converter.Convert(block) : block)))
            return fail(rc);
        progress(double(at + count) / double(total));
    }
    // The converter can hold back frames, and they must be written before close() completes the
    // file.
    if (convert && (rc = sink->write(converter.Flush())))
        return fail(rc);
    // Closing can fail as well, and an incomplete file must not replace the target.
    if ((rc = sink->close()))
        return fail(rc);
    sink.reset();
    if (!config::PlaceFile(partial, request.path)) {
        // Saved first, because removing the file can change errno.
        const int error = errno;
        QFile::remove(partial);
        message = QStringLiteral("The file '%1' could not be replaced").arg(request.path);
        return errorNumberOfSystemError(error);
    }
    return 0;
}

} // namespace audioedit
