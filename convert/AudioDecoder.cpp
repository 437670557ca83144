/*
 * Pulls decoded frames out of FFmpeg's send and receive interface. nextFrame() asks the codec for
 * a frame and calls feed() for another packet whenever the codec wants input. Both count damaged
 * data instead of stopping at it, and endOfInput() weighs those counts once the input is used up.
 * open() must succeed before the first nextFrame().
 */
#include "AudioDecoder.h"

#include "MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace sonmere {

AudioDecoder::AudioDecoder(MediaInput &input) : input_(input) {}

AudioDecoder::~AudioDecoder()
{
    av_packet_free(&packet_);
    avcodec_free_context(&codec_);
}

int AudioDecoder::open()
{
    const AVStream *stream = input_.audioStream();
    if (!stream)
        return AVERROR_STREAM_NOT_FOUND;
    const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return AVERROR_DECODER_NOT_FOUND;
    codec_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    if (!codec_ || !packet_)
        return AVERROR(ENOMEM);
    int result = avcodec_parameters_to_context(codec_, stream->codecpar);
    if (result < 0)
        return result;
    codec_->pkt_timebase = stream->time_base;
    return avcodec_open2(codec_, codec, nullptr);
}

int AudioDecoder::nextFrame(AVFrame *frame)
{
    if (!codec_)
        return AVERROR(EINVAL);
    for (;;) {
        const int result = avcodec_receive_frame(codec_, frame);
        if (result == 0) {
            ++goodFrames_;
            return 0;
        }
        if (result == AVERROR_EOF)
            return endOfInput();
        if (result == AVERROR(EAGAIN)) {
            const int fed = feed();
            if (fed == AVERROR_EOF)
                return endOfInput();
            if (fed < 0)
                return fed;
            continue;
        }
        if (result != AVERROR_INVALIDDATA)
            return result;
        ++brokenPackets_;
    }
}

int AudioDecoder::endOfInput() const
{
    // 10 good frames with 10 broken packets still end normally; an 11th broken packet, or no good
    // frame at all, makes the input undecodable.
    return goodFrames_ > 0 && brokenPackets_ <= goodFrames_ ? AVERROR_EOF : AVERROR_INVALIDDATA;
}

int AudioDecoder::feed()
{
    if (flushed_)
        return AVERROR_EOF;
    int result = input_.readPacket(packet_);
    if (result == AVERROR_EOF) {
        // The null packet switches the codec to draining, so frames it still holds come out. It is
        // sent only once.
        flushed_ = true;
        return avcodec_send_packet(codec_, nullptr);
    }
    if (result < 0)
        return result;
    result = avcodec_send_packet(codec_, packet_);
    av_packet_unref(packet_);
    if (result == AVERROR_INVALIDDATA) {
        // Answering 0 makes nextFrame() carry on with the following packet.
        ++brokenPackets_;
        return 0;
    }
    return result;
}

} // namespace sonmere
