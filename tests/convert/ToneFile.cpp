/*
 * Produces audio files for the tests in two ways. writeToneFile generates a sine block by block,
 * sends each block through an FFmpeg encoder and lets drain() move finished packets into the
 * container, then flushes the encoder before the trailer. writeSparseWav writes a WAV header by
 * hand and extends the file without writing samples. Both report failure as text, with an empty
 * string for success.
 */
#include "ToneFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <numbers>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace {

std::string ffError(const char *what, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

struct OutputCloser
{
    // avformat_free_context does not close the file, so pb has to be closed first, while the
    // context still exists. It is null if an error came before avio_open.
    void operator()(AVFormatContext *format) const
    {
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

struct CodecCloser
{
    // The free function wants the address of a pointer so that it can null it; here that is the
    // parameter's own copy.
    void operator()(AVCodecContext *codec) const { avcodec_free_context(&codec); }
};

struct FrameCloser
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};

struct PacketCloser
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};

// Writes one sample, with value running from -1 to 1. Planar formats are mapped to their packed
// twin because a single sample looks the same in both. In U8, silence is 128 and 0.5 becomes
// lround(63.5) + 128 = 192.
void storeSample(std::uint8_t *at, AVSampleFormat format, double value)
{
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        *at = static_cast<std::uint8_t>(std::lround(value * 127.0) + 128);
        break;
    case AV_SAMPLE_FMT_S16: {
        // Scaling by 32767 and not 32768 keeps +1.0 inside the 16-bit range. memcpy avoids any
        // alignment demand on the target.
        const auto v = static_cast<std::int16_t>(std::lround(value * 32767.0));
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case AV_SAMPLE_FMT_S32: {
        const auto v = static_cast<std::int32_t>(std::lround(value * 2147483647.0));
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case AV_SAMPLE_FMT_FLT: {
        const auto v = static_cast<float>(value);
        std::memcpy(at, &v, sizeof v);
        break;
    }
    case AV_SAMPLE_FMT_DBL:
        std::memcpy(at, &value, sizeof value);
        break;
    default:
        break;
    }
}

// Fills the whole frame: the first count samples with tone, the rest with silence as padding.
void fillTone(AVFrame *frame, const ToneSpec &spec, std::int64_t first, int count)
{
    const auto format = static_cast<AVSampleFormat>(frame->format);
    const int bytes = av_get_bytes_per_sample(format);
    const bool planar = av_sample_fmt_is_planar(format);
    for (int i = 0; i < frame->nb_samples; ++i) {
        // Time counts from the start of the file, not of the frame, so the sine runs on without a
        // jump at frame borders.
        const double t = static_cast<double>(first + i) / spec.sampleRate;
        const double value
            = i < count ? spec.amplitude * std::sin(2.0 * std::numbers::pi * spec.frequency * t) : 0.0;
        for (int ch = 0; ch < spec.channels; ++ch) {
            // Planar audio has one buffer per channel, packed audio interleaves them in the first.
            // For packed stereo S16, sample 3 of channel 1 lies at (3 * 2 + 1) * 2 = byte 14.
            std::uint8_t *at = planar ? frame->extended_data[ch] + i * bytes
                                      : frame->extended_data[0] + (i * spec.channels + ch) * bytes;
            storeSample(at, format, value);
        }
    }
}

// Writes out every packet the encoder has ready. EAGAIN means it wants more input and EOF that the
// flush is complete; both are a normal end, so the same loop serves during encoding and after it.
std::string drain(AVCodecContext *codec, AVFormatContext *format, AVStream *stream, AVPacket *packet)
{
    for (;;) {
        int result = avcodec_receive_packet(codec, packet);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return "";
        if (result < 0)
            return ffError("receive packet", result);
        // The encoder stamps packets in its own time base, while the muxer expects the stream's,
        // which avformat_write_header may have changed.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        result = av_interleaved_write_frame(format, packet);
        if (result < 0)
            return ffError("write packet", result);
    }
}

} // namespace

bool hasEncoder(const std::string &name)
{
    return avcodec_find_encoder_by_name(name.c_str()) != nullptr;
}

std::string writeToneFile(const std::string &path, const ToneSpec &spec)
{
    const AVCodec *encoder = avcodec_find_encoder_by_name(spec.encoder.c_str());
    if (!encoder)
        return "no encoder " + spec.encoder;

    AVFormatContext *rawFormat = nullptr;
    int result = avformat_alloc_output_context2(&rawFormat, nullptr, nullptr, path.c_str());
    if (result < 0)
        return ffError("output format", result);
    // From here on each early return releases the context and closes the file if it is open.
    std::unique_ptr<AVFormatContext, OutputCloser> format(rawFormat);
    // Keeps library version strings out of the file.
    format->flags |= AVFMT_FLAG_BITEXACT;

    std::unique_ptr<AVCodecContext, CodecCloser> codec(avcodec_alloc_context3(encoder));
    // Takes the first format the encoder lists, which is why storeSample has to handle several.
    codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    codec->sample_rate = spec.sampleRate;
    av_channel_layout_default(&codec->ch_layout, spec.channels);
    codec->bit_rate = 64000 * spec.channels;
    codec->time_base = AVRational{1, spec.sampleRate};
    codec->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Some containers keep the codec's setup data in their header and not in the packets. The
    // encoder must know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((result = avcodec_open2(codec.get(), encoder, nullptr)) < 0)
        return ffError("open encoder", result);

    AVStream *stream = avformat_new_stream(format.get(), nullptr);
    if (!stream)
        return "no stream";
    stream->time_base = codec->time_base;
    // Must follow avcodec_open2, which fills in the extradata and frame size that the header
    // needs.
    if ((result = avcodec_parameters_from_context(stream->codecpar, codec.get())) < 0)
        return ffError("stream parameters", result);
    if ((result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
        return ffError("open file", result);
    if ((result = avformat_write_header(format.get(), nullptr)) < 0)
        return ffError("write header", result);

    const bool anySize = encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    const bool smallLast = encoder->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    // Encoders with a fixed frame size dictate the block; otherwise 1024 is used. 4410 PCM frames
    // thus go in as four blocks of 1024 and one of 314.
    const int frameSize = codec->frame_size > 0 && !anySize ? codec->frame_size : 1024;

    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    for (std::int64_t done = 0; done < spec.frames;) {
        const int count = static_cast<int>(std::min<std::int64_t>(frameSize, spec.frames - done));
        // The encoder may still hold a reference to the last buffer, so each round drops ours and
        // allocates a new one instead of overwriting it.
        av_frame_unref(frame.get());
        frame->format = codec->sample_fmt;
        frame->sample_rate = spec.sampleRate;
        // Pads the last block when the encoder accepts only full frames. With a frame size of
        // 1152, 4410 frames leave 954 for the fourth block, which is sent as 1152 with 198 silent
        // samples.
        frame->nb_samples = count < frameSize && !anySize && !smallLast ? frameSize : count;
        if ((result = av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout)) < 0
            || (result = av_frame_get_buffer(frame.get(), 0)) < 0)
            return ffError("frame", result);
        fillTone(frame.get(), spec, done, count);
        // The codec's time base is one sample, so the position in samples is the timestamp.
        frame->pts = done;
        if ((result = avcodec_send_frame(codec.get(), frame.get())) < 0)
            return ffError("send frame", result);
        if (std::string error = drain(codec.get(), format.get(), stream, packet.get()); !error.empty())
            return error;
        done += count;
    }
    // A null frame starts the flush; without it the packets the encoder holds back would be
    // missing from the end.
    if ((result = avcodec_send_frame(codec.get(), nullptr)) < 0)
        return ffError("flush encoder", result);
    if (std::string error = drain(codec.get(), format.get(), stream, packet.get()); !error.empty())
        return error;
    // Completes the container, for instance by filling in lengths that were unknown when the
    // header was written.
    if ((result = av_write_trailer(format.get())) < 0)
        return ffError("write trailer", result);
    return "";
}

std::string writeSparseWav(const std::string &path, int sampleRate, int channels, int bits, std::uint64_t dataBytes)
{
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels * bits / 8);
    // The 36 is kept in reserve because the RIFF size below adds it: the largest length written as
    // it is, 4294967259, gives exactly 0xFFFFFFFF there and does not wrap.
    const std::uint32_t size = dataBytes > 0xFFFFFFFFull - 36 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(dataBytes);
    std::vector<std::uint8_t> header;
    auto tag = [&](const char *t) { header.insert(header.end(), t, t + 4); };
    // WAV numbers are little-endian, so the lowest byte goes first whatever the host's byte order.
    auto u32 = [&](std::uint32_t v) {
        for (int s = 0; s < 32; s += 8)
            header.push_back(static_cast<std::uint8_t>(v >> s));
    };
    auto u16 = [&](std::uint16_t v) {
        header.push_back(static_cast<std::uint8_t>(v));
        header.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk's header make 36.
    u32(size == 0xFFFFFFFFu ? size : size + 36);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * blockAlign);
    u16(static_cast<std::uint16_t>(blockAlign));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(size);

    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "cannot create " + path;
    // ftruncate lengthens the file past the header; the added range reads as zeros.
    const bool ok = ::write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size())
                    && ::ftruncate(fd, static_cast<off_t>(header.size() + dataBytes)) == 0;
    ::close(fd);
    return ok ? "" : "cannot write " + path;
}
