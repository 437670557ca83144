/*
 * Encodes interleaved 16-bit samples into a new audio file. write() converts them to the encoder's
 * sample format and queues them in m_fifo, encodeFrames() cuts the queue into frames of the size
 * the encoder wants, and drainPackets() passes the resulting packets to the muxer. The calls have
 * to run create(), write() as often as needed, then finish(), which encodes the remainder and
 * completes the file. A non-null m_output is what marks the writer as open.
 */
#include "MediaWriter.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <QFile>
#include <algorithm>

namespace audiofile::detail {

namespace {

// Frames handed to an encoder that takes any number at once.
constexpr int kFreeFrameSize = 4096;

// Whatever is chosen here is what m_converter produces and m_fifo stores. When the encoder's list
// has no 16-bit entry, its first format is used.
AVSampleFormat chooseSampleFormat(const AVCodec *codec)
{
    if (!codec->sample_fmts)
        return AV_SAMPLE_FMT_S16;
    // 16-bit samples go in unchanged when the encoder takes them.
    for (const AVSampleFormat *f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_S16P)
            return *f;
    return codec->sample_fmts[0];
}

// The list ends with a zero; an encoder without a list is taken to accept the rate.
bool supportsRate(const AVCodec *codec, int rate)
{
    if (!codec->supported_samplerates)
        return true;
    for (const int *r = codec->supported_samplerates; *r; ++r)
        if (*r == rate)
            return true;
    return false;
}

} // namespace

// An error from this finish() is lost, so a caller who needs to know that the file is complete has
// to call finish() itself.
MediaWriter::~MediaWriter()
{
    if (isOpen())
        finish();
    release();
}

// Frees without encoding or writing a trailer. m_spec and m_framesWritten are kept, so
// framesWritten() still answers after finish().
void MediaWriter::release()
{
    if (m_fifo) {
        av_audio_fifo_free(m_fifo);
        m_fifo = nullptr;
    }
    if (m_output) {
        // avformat_free_context() does not close the file, so that has to come first. The stream
        // is freed with its context, which is why m_stream is merely set to null.
        if (m_output->pb)
            avio_closep(&m_output->pb);
        avformat_free_context(m_output);
        m_output = nullptr;
    }
    m_stream = nullptr;
    m_codec.reset();
    m_converter.reset();
    m_frame.reset();
    m_packet.reset();
    m_headerWritten = false;
}

int MediaWriter::create(const QString &path, const WriterSpec &spec)
{
    quietenLogging();
    release();
    m_spec = spec;
    m_path = path;
    m_framesWritten = 0;
    m_nextPts = 0;
    if (!spec.container || !spec.encoder || spec.sampleRate <= 0 || spec.channels <= 0)
        return AVERROR(EINVAL);

    const AVCodec *encoder = avcodec_find_encoder_by_name(spec.encoder);
    if (!encoder)
        return AVERROR_ENCODER_NOT_FOUND;
    // The converter changes only the sample format, never the rate, so a rate the encoder does not
    // take is refused.
    if (!supportsRate(encoder, spec.sampleRate))
        return AVERROR(EINVAL);

    const QByteArray name = encodedPath(path);
    int rc = avformat_alloc_output_context2(&m_output, nullptr, spec.container, name.constData());
    if (rc < 0 || !m_output) {
        m_output = nullptr;
        return rc < 0 ? rc : AVERROR_MUXER_NOT_FOUND;
    }
    // No encoder-name tags: the file holds what was asked for and nothing else.
    m_output->flags |= AVFMT_FLAG_BITEXACT;

    m_codec.reset(avcodec_alloc_context3(encoder));
    if (!m_codec) {
        release();
        return AVERROR(ENOMEM);
    }
    AVCodecContext *c = m_codec.get();
    c->sample_rate = spec.sampleRate;
    av_channel_layout_default(&c->ch_layout, spec.channels);
    c->sample_fmt = chooseSampleFormat(encoder);
    c->time_base = AVRational{1, spec.sampleRate};
    c->flags |= AV_CODEC_FLAG_BITEXACT;
    if (spec.bitRate > 0)
        c->bit_rate = spec.bitRate;
    if (spec.blockAlign > 0)
        av_opt_set_int(c->priv_data, "block_size", spec.blockAlign, 0);
    // Some containers keep the codec's headers in the file header instead of in the packets. The
    // encoder has to know before it is opened.
    if (m_output->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(c, encoder, nullptr);
    if (rc < 0) {
        release();
        return rc;
    }

    m_stream = avformat_new_stream(m_output, nullptr);
    if (!m_stream) {
        release();
        return AVERROR(ENOMEM);
    }
    m_stream->time_base = c->time_base;
    rc = avcodec_parameters_from_context(m_stream->codecpar, c);
    if (rc < 0) {
        release();
        return rc;
    }

    SwrContext *swr = nullptr;
    rc = swr_alloc_set_opts2(&swr, &c->ch_layout, c->sample_fmt, spec.sampleRate, &c->ch_layout, AV_SAMPLE_FMT_S16,
                             spec.sampleRate, 0, nullptr);
    m_converter.reset(swr);
    if (rc >= 0)
        rc = swr_init(swr);
    if (rc < 0) {
        release();
        return rc;
    }
    m_fifo = av_audio_fifo_alloc(c->sample_fmt, spec.channels, kFreeFrameSize);
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_fifo || !m_frame || !m_packet) {
        release();
        return AVERROR(ENOMEM);
    }

    // Opening the file comes after the encoder, converter and queue are ready, so a failure in
    // those steps leaves an existing file of that name untouched.
    rc = avio_open(&m_output->pb, name.constData(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        release();
        return rc;
    }
    rc = avformat_write_header(m_output, nullptr);
    if (rc < 0) {
        // This closes the file before it is removed; some platforms refuse to delete an open one.
        release();
        QFile::remove(path);
        return rc;
    }
    m_headerWritten = true;
    return 0;
}

int MediaWriter::write(const int16_t *samples, int64_t frames)
{
    if (!isOpen())
        return AVERROR(EINVAL);
    if (frames <= 0)
        return 0;
    AVCodecContext *c = m_codec.get();
    while (frames > 0) {
        // 10000 frames go through as 4096, 4096 and 1808, which bounds the temporary buffer.
        const int chunk = static_cast<int>(std::min<int64_t>(frames, kFreeFrameSize));
        uint8_t **converted = nullptr;
        int rc = av_samples_alloc_array_and_samples(&converted, nullptr, m_spec.channels, chunk, c->sample_fmt, 0);
        if (rc < 0)
            return rc;
        const uint8_t *in[1] = {reinterpret_cast<const uint8_t *>(samples)};
        rc = swr_convert(m_converter.get(), converted, chunk, in, chunk);
        if (rc >= 0)
            rc = av_audio_fifo_write(m_fifo, reinterpret_cast<void **>(converted), rc);
        // The samples of all channels lie in one block that starts at converted[0], and the array
        // of pointers is a second allocation, so there are two frees in this order.
        av_freep(&converted[0]);
        av_freep(&converted);
        if (rc < 0)
            return rc;
        samples += size_t(chunk) * size_t(m_spec.channels);
        frames -= chunk;
        // Counts frames once they are queued, before they are encoded.
        m_framesWritten += chunk;
        rc = encodeFrames(false);
        if (rc < 0)
            return rc;
    }
    return 0;
}

// Without flush, less than a full frame stays queued. With a frame size of 1152, a chunk of 4096
// gives three frames and leaves 640; the next chunk makes that 4736, which gives four and leaves
// 128. Flushing sends such a short frame, which a fixed-size encoder accepts only as its last, so
// only finish() asks for it.
int MediaWriter::encodeFrames(bool flush)
{
    AVCodecContext *c = m_codec.get();
    const int frameSize = c->frame_size > 0 ? c->frame_size : kFreeFrameSize;
    while (av_audio_fifo_size(m_fifo) >= frameSize || (flush && av_audio_fifo_size(m_fifo) > 0)) {
        const int n = std::min(frameSize, av_audio_fifo_size(m_fifo));
        AVFrame *frame = m_frame.get();
        av_frame_unref(frame);
        // av_frame_unref() cleared these fields, so they are filled in again for each frame.
        frame->nb_samples = n;
        frame->format = c->sample_fmt;
        frame->sample_rate = c->sample_rate;
        int rc = av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        if (rc >= 0)
            rc = av_frame_get_buffer(frame, 0);
        if (rc >= 0)
            rc = av_audio_fifo_read(m_fifo, reinterpret_cast<void **>(frame->data), n);
        if (rc < 0)
            return rc;
        // The encoder's time base is one frame of audio, so the timestamp is simply the number of
        // frames sent before this one.
        frame->pts = m_nextPts;
        m_nextPts += n;
        rc = avcodec_send_frame(c, frame);
        av_frame_unref(frame);
        if (rc < 0)
            return rc;
        rc = drainPackets();
        if (rc < 0)
            return rc;
    }
    return 0;
}

int MediaWriter::drainPackets()
{
    for (;;) {
        int rc = avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return 0;
        if (rc < 0)
            return rc;
        m_packet->stream_index = m_stream->index;
        // Writing the header may have changed the stream's time base. Were it 1/1000, a timestamp
        // of 44100 at 44100 Hz would become 1000.
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        // Takes over the packet's data and leaves the packet blank for the next round.
        rc = av_interleaved_write_frame(m_output, m_packet.get());
        if (rc < 0)
            return rc;
    }
}

int MediaWriter::finish()
{
    if (!isOpen())
        return 0;
    int rc = 0;
    // The Windows Media and Vorbis decoders give back less than was encoded
    // (a frame held for overlap that the container cannot signal): a little
    // silence at the end keeps the last of the audio written.
    const AVCodecID id = m_codec->codec_id;
    if (id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2 || id == AV_CODEC_ID_VORBIS) {
        // Counted in frames per channel: a WMA frame size of 2048 gives 4096 frames of silence.
        const int64_t pad = id == AV_CODEC_ID_VORBIS ? 256 : 2 * int64_t(m_codec->frame_size);
        const std::vector<int16_t> silence(size_t(pad) * size_t(m_spec.channels), 0);
        const int64_t written = m_framesWritten;
        rc = write(silence.data(), pad);
        // The padding is not the caller's audio, so it is taken out of the count again.
        m_framesWritten = written;
    }
    if (rc >= 0)
        rc = encodeFrames(true);
    if (rc >= 0) {
        // A null frame tells the encoder that no more input follows, so drainPackets() then
        // receives what it still held back.
        rc = avcodec_send_frame(m_codec.get(), nullptr);
        if (rc >= 0)
            rc = drainPackets();
    }
    // The trailer and the close are carried out even after an encoding error, and the earliest
    // failure is the one returned. Closing has a result of its own because buffered data may reach
    // the disk only then.
    int trailer = m_headerWritten ? av_write_trailer(m_output) : 0;
    int closed = avio_closep(&m_output->pb);
    release();
    if (rc < 0)
        return rc;
    if (trailer < 0)
        return trailer;
    return closed < 0 ? closed : 0;
}

} // namespace audiofile::detail
