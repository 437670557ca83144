/*
 * Turns an audio file into pieces for a document, or probes whether that is possible.
 * importAudioFile first tries to use the file's own frames through a SampleSource; where those do
 * not fit, blocks travel from that source or a FrameReader through ReadAhead, then Conversion,
 * then WorkWriter into the work file. openReader picks the decoder for both the probe and the
 * import, so the two judge a compressed file alike. At the end the order matters: the converter's
 * held-back tail has to be written before the writer is finished, and only then is there a piece
 * to return.
 */
#include "AudioImport.h"

#include "ReadAhead.h"
#include "WorkWriter.h"

#include "audiofile/AudioFile.h"
#include "audiofile/AudioFileErrors.h"
#include "audiofile/MediaReader.h"
#include "audiofile/SampleFormatConverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace audioedit {

namespace {

using namespace audiofile;

// Frames asked for per block, about 0.74 seconds at 44100 Hz.
constexpr int64_t kReadFrames = 32768;

// One way of reading frames of a file at its own rate and channels.
class FrameReader {
public:
    virtual ~FrameReader() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // The length as far as known (for progress), 0 when not known.
    virtual int64_t expected() const = 0;
    // Appends up to `frames` frames; the number read, 0 at the end, below 0
    // on a failure.
    virtual int64_t read(int64_t frames, std::vector<int16_t> &out) = 0;
};

// Every file FFmpeg decodes, through the audio file layer's reader, which
// hands its frames straight into the caller's block.
class MediaFileReader final : public FrameReader {
public:
    // The reader's own code goes no further than this: a failure comes back as
    // afeInvalidFileFormat, whatever its cause. The rate and channels are still to be checked by
    // the caller, as openReader does.
    int open(const QString &path, QString &message)
    {
        const int rc = m_reader.open(path);
        if (rc < 0) {
            message = QStringLiteral("The file '%1' cannot be decoded").arg(path);
            return afeInvalidFileFormat;
        }
        return 0;
    }
    int rate() const override { return m_reader.sampleRate(); }
    int channels() const override { return m_reader.channels(); }
    int64_t expected() const override { return m_reader.statedLength(); }
    int64_t read(int64_t frames, std::vector<int16_t> &out) override { return m_reader.read(frames, out); }

private:
    detail::MediaReader m_reader;
};

// A raw G.726 stream, 8000 Hz mono, of 3 or 4 bits a sample.
class G726Reader final : public FrameReader {
public:
    // The FFmpeg free calls accept null pointers, so a reader whose open() stopped half way is
    // released here too.
    ~G726Reader() override
    {
        avcodec_free_context(&m_codec);
        avformat_close_input(&m_input);
        av_packet_free(&m_packet);
        av_frame_free(&m_frame);
    }
    int open(const QString &path, int bits, QString &message)
    {
        m_bits = bits;
        AVDictionary *options = nullptr;
        // A raw G.726 stream has no header, so the demuxer has to be told the code size and the
        // rate.
        av_dict_set_int(&options, "code_size", bits, 0);
        av_dict_set_int(&options, "sample_rate", 8000, 0);
        const QByteArray name = QFileInfo(path).absoluteFilePath().toUtf8();
        int rc = avformat_open_input(&m_input, name.constData(), av_find_input_format("g726"), &options);
        // avformat_open_input leaves the entries it did not use in the dictionary, so it is freed
        // on success and failure alike.
        av_dict_free(&options);
        // A failed open leaves m_input null, so rc must be tested before the stream count is
        // looked at.
        if (rc < 0 || m_input->nb_streams < 1) {
            message = QStringLiteral("The file '%1' is not a G.726 stream").arg(path);
            return rc == AVERROR(ENOENT) ? afeFileNotFound : afeInvalidFileFormat;
        }
        const AVCodec *decoder = avcodec_find_decoder(m_input->streams[0]->codecpar->codec_id);
        m_codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        // A context that was allocated but could not be set up stays in m_codec, and the
        // destructor frees it.
        if (!m_codec || avcodec_parameters_to_context(m_codec, m_input->streams[0]->codecpar) < 0
            || avcodec_open2(m_codec, decoder, nullptr) < 0) {
            message = QStringLiteral("The G.726 decoder cannot be opened");
            return afeInvalidFileFormat;
        }
        m_packet = av_packet_alloc();
        m_frame = av_frame_alloc();
        // Each sample takes `bits` bits: 4000 bytes at 4 bits make 4000 * 8 / 4 = 8000 samples,
        // one second; at 3 bits 3000 bytes do.
        m_expected = avio_size(m_input->pb) * 8 / bits;
        return 0;
    }
    int rate() const override { return 8000; }
    int channels() const override { return 1; }
    int64_t expected() const override { return m_expected; }
    // Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN.
    // Decoded frames are appended whole, so the count returned can pass `frames`; callers go by
    // that count and not by what they asked for.
    int64_t read(int64_t frames, std::vector<int16_t> &out) override
    {
        int64_t got = 0;
        while (got < frames) {
            const int rc = avcodec_receive_frame(m_codec, m_frame);
            if (rc == 0) {
                // The copy below takes data[0] as 16-bit samples, which holds for this format
                // only; with one channel there is nothing to interleave.
                if (m_frame->format != AV_SAMPLE_FMT_S16)
                    return -1;
                const auto *s = reinterpret_cast<const int16_t *>(m_frame->data[0]);
                out.insert(out.end(), s, s + m_frame->nb_samples);
                got += m_frame->nb_samples;
                continue;
            }
            if (rc == AVERROR_EOF)
                break;
            if (rc != AVERROR(EAGAIN))
                return -1;
            // The input has run out and the decoder wants more, so there is nothing left to give
            // it.
            if (m_ended)
                break;
            const int readRc = av_read_frame(m_input, m_packet);
            if (readRc < 0) {
                m_ended = true;
                // A null packet puts the decoder into draining: it hands out the frames it still
                // holds and then answers AVERROR_EOF, which ends the loop.
                avcodec_send_packet(m_codec, nullptr);
                continue;
            }
            avcodec_send_packet(m_codec, m_packet);
            // m_packet is reused for the next read, so its reference to the data is dropped first.
            av_packet_unref(m_packet);
        }
        return got;
    }

private:
    AVFormatContext *m_input = nullptr;
    AVCodecContext *m_codec = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_bits = 4;
    int64_t m_expected = 0;
    bool m_ended = false;
};

// Bits per sample by extension, as the stream itself carries no mark to tell it by. 0 means the
// file is not G.726, which lets callers use the result as a condition.
int g726Bits(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("g723"))
        return 3;
    if (extension == QLatin1String("g721") || extension == QLatin1String("g726"))
        return 4;
    return 0;
}

bool isRawPcm(const QString &path) { return QFileInfo(path).suffix().compare(QLatin1String("pcm"), Qt::CaseInsensitive) == 0; }

// Opens the reader that decodes the file.
std::unique_ptr<FrameReader> openReader(const QString &path, int &error, QString &message)
{
    // The extension settles the matter: when the G.726 reader fails, its error stands and no other
    // reader is tried.
    if (const int bits = g726Bits(path)) {
        auto reader = std::make_unique<G726Reader>();
        error = reader->open(path, bits, message);
        return error ? nullptr : std::move(reader);
    }
    // The audio file layer says what is wrong with a file it cannot read
    // (missing, unreadable); a file it does not take may still be one FFmpeg
    // decodes.
    {
        // The inner scope destroys `check` before the next reader opens the same path; only its
        // error and message live on.
        AudioFile check;
        error = check.Open(path);
        message = check.LastError();
    }
    if (error && error != afeInvalidFileFormat)
        return nullptr;
    auto other = std::make_unique<MediaFileReader>();
    QString otherMessage;
    // otherMessage is dropped on failure, so the caller keeps the message of the audio file layer.
    // A stream without a rate or channels counts as a failure, since nothing could be converted
    // from it.
    if (other->open(path, otherMessage) == 0 && other->rate() > 0 && other->channels() > 0) {
        error = 0;
        return other;
    }
    // Set even when the layer's own check passed, so that a null reader comes with an error
    // number.
    error = afeInvalidFileFormat;
    return nullptr;
}

// Frames in the wanted rate and channels: through the converter when the
// source differs.
class Conversion {
public:
    // The converter is set up only when rate or channels differ; otherwise put() passes blocks
    // straight on. ok() has to be asked before the first put().
    Conversion(int fromRate, int fromChannels, int toRate, int toChannels)
        : m_needed(fromRate != toRate || fromChannels != toChannels)
    {
        if (!m_needed)
            return;
        m_converter.SetInput(fromRate, int16_t(fromChannels));
        m_converter.SetOutput(toRate, int16_t(toChannels));
        m_converter.Open();
    }
    bool ok() const { return !m_needed || m_converter.IsOpen(); }
    bool put(std::vector<int16_t> &samples, WorkWriter &writer)
    {
        if (!m_needed)
            return writer.write(samples);
        return writer.write(m_converter.Convert(samples));
    }
    // Writes what the converter still holds back. It belongs after the last put(), once.
    bool finish(WorkWriter &writer) { return !m_needed || writer.write(m_converter.Flush()); }

private:
    bool m_needed;
    SampleFormatConverter m_converter;
};

// A negative length marks a failed piece; zero is a valid, empty one.
bool pieceFailed(const Piece &piece) { return piece.length < 0; }

} // namespace

int probeAudioFile(const QString &path, int rawRate, int rawChannels, int &rate, int &channels, QString &message)
{
    if (!QFileInfo(path).isFile()) {
        message = QStringLiteral("The file '%1' does not exist").arg(path);
        // Something exists but is no regular file, a folder for instance, which is told apart from
        // a missing path.
        return QFileInfo::exists(path) ? afePathFileAccess : afeFileNotFound;
    }
    // Headerless frames state no format, so the caller's raw values are the answer and nothing is
    // decoded.
    if (isRawPcm(path)) {
        rate = rawRate;
        channels = rawChannels;
        return 0;
    }
    int error = 0;
    const std::unique_ptr<FrameReader> reader = openReader(path, error, message);
    if (!reader)
        return error ? error : afeInvalidFileFormat;
    // A header alone proves little: the first frames have to decode too.
    std::vector<int16_t> first;
    if (reader->read(1024, first) <= 0) {
        message = QStringLiteral("The file '%1' holds no audio that can be decoded").arg(path);
        return afeInvalidFileFormat;
    }
    rate = reader->rate();
    channels = reader->channels();
    return 0;
}

ImportResult importAudioFile(const ImportRequest &request, const ImportProgress &progress)
{
    ImportResult result;
    const QString &path = request.path;
    // Clears the pieces, so a result with an error never carries audio.
    auto failed = [&](int error, const QString &message) {
        result.error = error;
        result.message = message;
        result.pieces = {};
        return result;
    };

    // Read in place when the file's frames are already what is wanted.
    std::shared_ptr<SampleSource> inPlace;
    // This error is not reported: a null source just means the file must be decoded, and
    // openReader then finds its own error.
    int inPlaceError = 0;
    if (isRawPcm(path))
        inPlace = SampleSource::openRaw(path, request.rawRate, request.rawChannels, inPlaceError);
    else if (!g726Bits(path))
        inPlace = SampleSource::openWav(path, inPlaceError);
    // A rate of 0 takes the file as it is. When the format differs or a copy is wanted, inPlace
    // still serves as the source of the loop below: a 44100 Hz WAV wanted at 48000 Hz is read
    // through it and converted, without a decoder.
    if (inPlace && !request.copy && (request.rate == 0 || (inPlace->rate() == request.rate && inPlace->channels() == request.channels))) {
        if (!inPlace->scan(progress))
            return failed(afeDeviceIO, QStringLiteral("The file '%1' could not be read").arg(path));
        result.rate = inPlace->rate();
        result.channels = inPlace->channels();
        result.pieces = PieceList({{inPlace, 0, inPlace->frames()}});
        result.work = request.work;
        return result;
    }

    std::unique_ptr<FrameReader> reader;
    int error = 0;
    QString message;
    if (!inPlace) {
        reader = openReader(path, error, message);
        if (!reader)
            return failed(error ? error : afeInvalidFileFormat, message);
    }
    const int fromRate = inPlace ? inPlace->rate() : reader->rate();
    const int fromChannels = inPlace ? inPlace->channels() : reader->channels();
    result.rate = request.rate ? request.rate : fromRate;
    result.channels = request.channels ? request.channels : fromChannels;
    result.work = request.work;
    // A work file made here takes the result's format; for one handed in, that format is the one
    // the converter aims at.
    if (!result.work) {
        result.work = SampleSource::createWork(request.workFolder, result.rate, result.channels, error);
        if (!result.work)
            return failed(error, QStringLiteral("No work file can be made in '%1'").arg(request.workFolder));
    }
    Conversion conversion(fromRate, fromChannels, result.rate, result.channels);
    if (!conversion.ok())
        return failed(afeInvalidFileFormat, QStringLiteral("The audio cannot be converted"));
    WorkWriter writer(result.work);
    const int64_t expected = inPlace ? inPlace->frames() : reader->expected();
    // The file is read a few blocks ahead of converting and writing.
    int64_t read = 0;
    // Answers as FrameReader::read does: frames read, 0 at the end, below 0 on failure. What it
    // captures is declared before `ahead` and so outlives it.
    ReadAhead ahead([&](std::vector<int16_t> &block) -> int64_t {
        if (!inPlace)
            return reader->read(kReadFrames, block);
        // For 70000 frames the blocks are 32768, 32768 and 4464, then 0, which ends the loop.
        const int64_t n = std::min(kReadFrames, expected - read);
        block.resize(size_t(std::max<int64_t>(n, 0)) * size_t(fromChannels));
        if (n > 0 && !inPlace->read(read, n, block.data()))
            return -1;
        read += std::max<int64_t>(n, 0);
        return std::max<int64_t>(n, 0);
    });
    std::vector<int16_t> block;
    int64_t done = 0;
    for (;;) {
        const int64_t got = ahead.next(block);
        if (got < 0)
            return failed(afeInvalidFileFormat, QStringLiteral("The file '%1' could not be decoded to its end").arg(path));
        if (got == 0)
            break;
        // Counted in source frames, before conversion, so it can be compared with `expected`.
        done += got;
        if (!conversion.put(block, writer))
            return failed(afeDiskFull, QStringLiteral("The work file could not be written"));
        // Hands the buffer back for reuse; the next call to next() fills `block` again.
        ahead.recycle(std::move(block));
        // A decoder can give more than the stated length, hence the cap at 1.0.
        if (expected > 0 && !progress(std::min(1.0, double(done) / double(expected))))
            return failed(afeInvalidArgument, QStringLiteral("Stopped"));
    }
    // Some encoders pad their last block (WMA a whole block of silence):
    // where the file states its length and the decoder gave a little more,
    // the stated length holds.
    const int64_t padding = result.rate / 2;
    // The stated length is in source frames and the writer counts converted ones: 441000 frames at
    // 44100 Hz become 480000 at 48000 Hz. The 0.5 rounds to the nearest frame.
    if (!inPlace && expected > 0 && done > expected && done - expected < padding)
        writer.keepFirst(int64_t(double(expected) * result.rate / fromRate + 0.5));
    // A decoder that gave nothing is an error, while an empty file copied through inPlace is let
    // through as an empty piece.
    if (done == 0 && !inPlace)
        return failed(afeInvalidFileFormat, QStringLiteral("The file '%1' holds no audio that can be decoded").arg(path));
    if (!conversion.finish(writer))
        return failed(afeDiskFull, QStringLiteral("The work file could not be written"));
    const Piece piece = writer.finish();
    if (pieceFailed(piece))
        return failed(afeDiskFull, QStringLiteral("The work file could not be written"));
    result.pieces = PieceList({piece});
    return result;
}

} // namespace audioedit
