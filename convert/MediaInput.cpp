#include "MediaInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/mem.h>
}

namespace sonmere {

MediaInput::MediaInput(const std::atomic<bool> *cancel) : cancel_(cancel) {}

MediaInput::~MediaInput()
{
    avformat_close_input(&format_);
}

int MediaInput::interrupted(void *opaque)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(opaque);
    return cancel && cancel->load() ? 1 : 0;
}

int MediaInput::open(const std::string &path)
{
    avformat_close_input(&format_);
    stream_ = nullptr;

    // The most FFmpeg may allocate at once: a chunk that claims gigabytes (a
    // WAV's LIST chunk of 2 GB in a file of 170 bytes) is then refused
    // instead of allocated whole.
    av_max_alloc(size_t(64) << 20);
    format_ = avformat_alloc_context();
    if (!format_)
        return AVERROR(ENOMEM);
    format_->interrupt_callback.callback = &MediaInput::interrupted;
    format_->interrupt_callback.opaque = const_cast<std::atomic<bool> *>(cancel_);

    // The argument is a file path: the "file:" prefix keeps FFmpeg from reading
    // "http:", "pipe:" and the like in it, and the whitelist keeps playlists and
    // other container files from reaching beyond the file system.
    AVDictionary *options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + path;
    int result = avformat_open_input(&format_, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0)
        return result; // avformat_open_input freed the context
    result = avformat_find_stream_info(format_, nullptr);
    if (result < 0)
        return result;

    // The first audio stream in file order is converted; the rest are dropped.
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        AVStream *stream = format_->streams[i];
        if (!stream_ && stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            stream_ = stream;
        else
            stream->discard = AVDISCARD_ALL;
    }
    return stream_ ? 0 : AVERROR_STREAM_NOT_FOUND;
}

double MediaInput::durationSeconds() const
{
    if (!stream_)
        return -1.0;
    if (stream_->duration != AV_NOPTS_VALUE && stream_->duration > 0)
        return static_cast<double>(stream_->duration) * av_q2d(stream_->time_base);
    if (format_->duration != AV_NOPTS_VALUE && format_->duration >= 0)
        return static_cast<double>(format_->duration) / AV_TIME_BASE;
    return -1.0;
}

int MediaInput::readPacket(AVPacket *packet)
{
    if (!stream_)
        return AVERROR_EOF;
    for (;;) {
        const int result = av_read_frame(format_, packet);
        if (result < 0)
            return result;
        if (packet->stream_index == stream_->index)
            return 0;
        av_packet_unref(packet);
    }
}

} // namespace sonmere
