/*
 * Turns an audio file into interleaved 16-bit samples that can be read and repositioned by frame
 * number. Reading takes samples from m_buffer, which decodeMore() refills by passing packets
 * through the decoder and then the resampler. The output keeps the rate and channel count found by
 * open(), even when the stream changes format part-way. m_position counts in frames and
 * m_bufferRead in single samples, and a jump has to reset both together with the decoder. Nothing
 * can be read until open() has succeeded.
 */
#include "MediaReader.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace audiofile::detail {

namespace {

// Seeking forward by decoding is quicker than a container seek for short
// distances, and exact everywhere.
constexpr int64_t kDecodeForwardSeconds = 20;

// The result owns its copy, so the caller has to release it with av_channel_layout_uninit(). A
// layout that gives only a channel count, or fails FFmpeg's check, is replaced by the default for
// that count: two unspecified channels become stereo.
AVChannelLayout usableLayout(const AVChannelLayout &layout)
{
    AVChannelLayout result{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&layout) == 0)
        av_channel_layout_default(&result, layout.nb_channels);
    else
        av_channel_layout_copy(&result, const_cast<AVChannelLayout *>(&layout));
    return result;
}

} // namespace

MediaReader::~MediaReader()
{
    close();
}

// Also cleans up after a failed open(), so it has to work from a half-built state. m_path is left
// as it was.
void MediaReader::close()
{
    m_resampler.reset();
    av_channel_layout_uninit(&m_resamplerLayout);
    m_resamplerRate = 0;
    m_resamplerFormat = -1;
    m_codec.reset();
    m_input = OpenedInput();
    m_packet.reset();
    m_frame.reset();
    m_buffer.clear();
    m_bufferRead = 0;
    m_position = 0;
    m_length = 0;
    m_rate = 0;
    m_channels = 0;
    m_container = ckOther;
    m_draining = false;
    m_ended = false;
    m_lastFrameStart = -1;
}

// The result belongs to the open stream, so it must not be kept across close(), open() or a seek
// that reopens the file.
const AVCodecParameters *MediaReader::codecParameters() const
{
    return m_input.stream ? m_input.stream->codecpar : nullptr;
}

int MediaReader::open(const QString &path)
{
    close();
    m_path = path;
    int rc = openInput(path, true, m_input);
    if (rc < 0) {
        close();
        return rc;
    }
    const AVCodecParameters *par = codecParameters();
    // The rate and channel count later serve as divisors and buffer factors, so zero is refused
    // before anything uses them.
    if (!par || par->sample_rate <= 0 || par->ch_layout.nb_channels <= 0) {
        close();
        return AVERROR_INVALIDDATA;
    }
    m_container = containerKindOf(m_input);
    m_rate = par->sample_rate;
    m_channels = par->ch_layout.nb_channels;
    rc = openDecoder();
    if (rc < 0) {
        close();
        return rc;
    }

    // Qualified because the member statedLength() would otherwise hide the free function.
    m_length = detail::statedLength(m_input, path);
    return 0;
}

// Builds a new decoder for the stream in m_input and puts the reading state back to frame 0. Both
// open() and reopen() rely on that, so a new field that depends on the position needs its reset
// here as well as in close().
int MediaReader::openDecoder()
{
    const AVCodecParameters *par = codecParameters();
    const AVCodec *decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder)
        return AVERROR_DECODER_NOT_FOUND;
    m_codec.reset(avcodec_alloc_context3(decoder));
    if (!m_codec)
        return AVERROR(ENOMEM);
    int rc = avcodec_parameters_to_context(m_codec.get(), par);
    if (rc < 0)
        return rc;
    m_codec->pkt_timebase = m_input.stream->time_base;
    rc = avcodec_open2(m_codec.get(), decoder, nullptr);
    if (rc < 0)
        return rc;
    m_packet.reset(av_packet_alloc());
    m_frame.reset(av_frame_alloc());
    if (!m_packet || !m_frame)
        return AVERROR(ENOMEM);
    m_resampler.reset();
    av_channel_layout_uninit(&m_resamplerLayout);
    m_resamplerRate = 0;
    m_resamplerFormat = -1;
    m_buffer.clear();
    m_bufferRead = 0;
    m_position = 0;
    m_draining = false;
    m_ended = false;
    m_lastFrameStart = -1;
    return 0;
}

// Goes back to frame 0 with a new input and decoder. The input is opened into a local first, so
// when that fails the reader still has its old one and its position.
int MediaReader::reopen()
{
    const QString path = m_path;
    const int64_t length = m_length;
    OpenedInput input;
    int rc = openInput(path, true, input);
    if (rc < 0)
        return rc;
    if (!input.stream)
        return AVERROR_STREAM_NOT_FOUND;
    m_input = std::move(input);
    rc = openDecoder();
    m_length = length;
    return rc;
}

// Asks the decoder for a frame first and feeds it a packet only when none came out. A return of 0
// means one frame was converted, not that samples were added: the resampler may yield none, so
// read() loops on the buffer's size.
int MediaReader::decodeMore()
{
    if (m_ended)
        return AVERROR_EOF;
    for (;;) {
        int rc = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (rc == 0) {
            AVFrame *frame = m_frame.get();
            rc = followFrameFormat(frame);
            if (rc < 0) {
                av_frame_unref(frame);
                return rc;
            }
            const int64_t ts = frame->best_effort_timestamp;
            // The stream's own start counts as frame 0. With a time base of 1/1000, a start of 25
            // and a timestamp of 1025, the difference of 1000 becomes frame 44100 at 44100 Hz.
            // Without a timestamp the value is -1, which seek() takes as not knowing where it
            // landed.
            m_lastFrameStart = ts == AV_NOPTS_VALUE
                                   ? -1
                                   : av_rescale_q(ts - (m_input.stream->start_time == AV_NOPTS_VALUE
                                                            ? 0
                                                            : m_input.stream->start_time),
                                                  m_input.stream->time_base, AVRational{1, m_rate});
            const int converted =
                resampleIntoBuffer(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame);
            return converted < 0 ? converted : 0;
        }
        if (rc == AVERROR_EOF) {
            m_ended = true;
            return AVERROR_EOF;
        }
        if (rc != AVERROR(EAGAIN)) {
            // A damaged frame: go on with the next packet.
            if (rc != AVERROR_INVALIDDATA && rc != AVERROR(EINVAL))
                return rc;
        }
        // No packets are left to feed while draining, so a decoder that still yields no frame ends
        // the stream here; otherwise the loop would go back to reading the finished input.
        if (m_draining) {
            m_ended = true;
            return AVERROR_EOF;
        }
        rc = av_read_frame(m_input.context.get(), m_packet.get());
        if (rc < 0) {
            // The end of the file, or a file cut short: hand out what the
            // decoder still holds.
            m_draining = true;
            // A null packet makes the decoder give out its delayed frames and then AVERROR_EOF.
            avcodec_send_packet(m_codec.get(), nullptr);
            continue;
        }
        if (m_packet->stream_index != m_input.stream->index) {
            av_packet_unref(m_packet.get());
            continue;
        }
        rc = avcodec_send_packet(m_codec.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA)
            return rc;
    }
}

int MediaReader::followFrameFormat(const AVFrame *frame)
{
    AVChannelLayout in = usableLayout(frame->ch_layout);
    if (m_resampler && frame->sample_rate == m_resamplerRate && frame->format == m_resamplerFormat &&
        av_channel_layout_compare(&in, &m_resamplerLayout) == 0) {
        av_channel_layout_uninit(&in);
        return 0;
    }
    // What the old resampler still holds would be lost with it. It is appended before this frame's
    // samples, which keeps the audio in order.
    if (m_resampler) {
        const int drained = resampleIntoBuffer(nullptr, 0);
        if (drained < 0) {
            av_channel_layout_uninit(&in);
            return drained;
        }
    }
    AVChannelLayout out{};
    // The output side stays at m_channels and m_rate whatever the frame has, so m_buffer holds one
    // format throughout.
    av_channel_layout_default(&out, m_channels);
    SwrContext *swr = nullptr;
    int rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, m_rate, &in,
                                 static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    m_resampler.reset(swr);
    if (rc >= 0 && in.nb_channels == 1 && out.nb_channels == 2) {
        // A mono part goes to both channels at its own level.
        const double toBoth[2] = {1.0, 1.0};
        // Each entry is the weight of the single input channel in one output channel: a sample of
        // 1000 comes out as 1000 left and 1000 right. The matrix has to be set before swr_init().
        rc = swr_set_matrix(swr, toBoth, 1);
    }
    if (rc >= 0)
        rc = swr_init(swr);
    av_channel_layout_uninit(&out);
    av_channel_layout_uninit(&m_resamplerLayout);
    m_resamplerLayout = in; // takes over the copy
    m_resamplerRate = frame->sample_rate;
    m_resamplerFormat = frame->format;
    // With no resampler the comparison at the top fails, so the next frame tries the set-up again
    // despite the fields just stored.
    if (rc < 0)
        m_resampler.reset();
    return rc;
}

int MediaReader::resampleIntoBuffer(const uint8_t **input, int samples)
{
    // Drop what was handed out already, then append.
    if (m_bufferRead > 0) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<ptrdiff_t>(m_bufferRead));
        m_bufferRead = 0;
    }
    // An upper bound that includes samples held from earlier calls. The buffer grows by this much
    // and is then cut to what was really converted: 1152 stereo frames leave 2304 more samples.
    const int capacity = swr_get_out_samples(m_resampler.get(), samples);
    if (capacity <= 0)
        return capacity;
    const size_t old = m_buffer.size();
    m_buffer.resize(old + size_t(capacity) * size_t(m_channels));
    uint8_t *outPlanes[1] = {reinterpret_cast<uint8_t *>(m_buffer.data() + old)};
    const int converted = swr_convert(m_resampler.get(), outPlanes, capacity, input, samples);
    m_buffer.resize(old + size_t(std::max(converted, 0)) * size_t(m_channels));
    return converted;
}

int MediaReader::read(int64_t frames, std::vector<int16_t> &out)
{
    if (!isOpen())
        return AVERROR(EINVAL);
    if (frames <= 0)
        return 0;
    // The buffer is measured in single samples. A read of 1000 stereo frames wants 2000; if one
    // decoded frame brings 2304, the other 304 wait for the next call.
    const size_t wanted = size_t(frames) * size_t(m_channels);
    while (m_buffer.size() - m_bufferRead < wanted && !m_ended) {
        const int rc = decodeMore();
        if (rc == AVERROR_EOF)
            break;
        // Nothing has been handed out yet, so what was decoded before the error stays buffered and
        // m_position still matches it.
        if (rc < 0)
            return rc;
    }
    const size_t available = std::min(wanted, m_buffer.size() - m_bufferRead);
    out.insert(out.end(), m_buffer.begin() + static_cast<ptrdiff_t>(m_bufferRead),
               m_buffer.begin() + static_cast<ptrdiff_t>(m_bufferRead + available));
    m_bufferRead += available;
    const int64_t got = int64_t(available / size_t(m_channels));
    m_position += got;
    return static_cast<int>(got);
}

// Reads and discards in pieces, so a long skip needs little memory. Running out of audio is not an
// error; m_position then stays where the audio ended.
int MediaReader::skip(int64_t frames)
{
    std::vector<int16_t> scratch;
    while (frames > 0) {
        scratch.clear();
        const int got = read(std::min<int64_t>(frames, 65536), scratch);
        if (got < 0)
            return got;
        if (got == 0)
            break;
        frames -= got;
    }
    return 0;
}

int MediaReader::seek(int64_t frame)
{
    if (!isOpen())
        return AVERROR(EINVAL);
    if (frame < 0)
        frame = 0;
    if (frame == m_position)
        return 0;
    // At 44100 Hz this covers targets up to 882000 frames ahead.
    if (frame > m_position && frame - m_position <= kDecodeForwardSeconds * m_rate)
        return skip(frame - m_position);
    if (frame < kDecodeForwardSeconds * m_rate) {
        const int rc = reopen();
        return rc < 0 ? rc : skip(frame);
    }

    // A container seek to a little before the frame (a decoder needs some
    // frames to settle: the bit reservoir of MP3, the overlap of the others),
    // then decode up to it. The first frame decoded after the seek tells
    // where the seek landed; when it cannot tell, or landed after the frame,
    // start again from the top.
    AVStream *stream = m_input.stream;
    const int64_t start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const int64_t preroll = m_rate / 4;
    const int64_t ts = av_rescale_q(frame - preroll, AVRational{1, m_rate}, stream->time_base) + start;
    int rc = avformat_seek_file(m_input.context.get(), stream->index, INT64_MIN, ts, ts, 0);
    if (rc >= 0) {
        // Decoder state and samples from the old place have to go before the next decode, or they
        // would pass for audio at the new one.
        avcodec_flush_buffers(m_codec.get());
        m_buffer.clear();
        m_bufferRead = 0;
        m_draining = false;
        m_ended = false;
        m_lastFrameStart = -1;
        rc = decodeMore();
        if (rc == 0 && m_lastFrameStart >= 0 && m_lastFrameStart <= frame) {
            // The buffer now begins with this frame, so skip() drops only the remainder. For frame
            // 1000000 at 44100 Hz the seek aims at 988975; landing at 988416 leaves 11584 frames
            // to drop.
            m_position = m_lastFrameStart;
            return skip(frame - m_position);
        }
        if (rc == AVERROR_EOF) {
            // Past the end: the reader stands at the end.
            m_position = m_length > 0 ? std::min(frame, m_length) : frame;
            return 0;
        }
    }
    rc = reopen();
    return rc < 0 ? rc : skip(frame);
}

int64_t MediaReader::countFrames()
{
    if (!isOpen())
        return -1;
    const int64_t back = m_position;
    if (reopen() < 0)
        return -1;
    int64_t total = 0;
    for (;;) {
        const int rc = decodeMore();
        if (rc == AVERROR_EOF)
            break;
        if (rc < 0)
            return -1;
        total += int64_t(m_buffer.size() - m_bufferRead) / m_channels;
        // Emptied after each step, so its samples are counted once and memory does not grow with
        // the file.
        m_buffer.clear();
        m_bufferRead = 0;
    }
    // The first reopen() set m_position to 0, so the saved position is reached by decoding forward
    // again.
    if (reopen() < 0 || skip(back) < 0)
        return -1;
    return total;
}

} // namespace audiofile::detail
