#pragma once

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace sonmere {

class MediaInput;

// Decodes the audio stream of a MediaInput frame by frame. A damaged packet is
// skipped, as players do, so a file with a glitch or a cut-off last frame still
// converts; an input that yields no audio at all, or more broken packets than
// good frames, counts as undecodable.
class AudioDecoder
{
public:
    explicit AudioDecoder(MediaInput &input);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    // 0, or a negative FFmpeg error code when no decoder is available.
    int open();

    // Next decoded frame: 0, AVERROR_EOF after the last one, or an error
    // (reading failed, or the input is undecodable as above).
    int nextFrame(AVFrame *frame);

private:
    int feed();
    int endOfInput() const;

    MediaInput &input_;
    AVCodecContext *codec_ = nullptr;
    AVPacket *packet_ = nullptr;
    bool flushed_ = false;
    long goodFrames_ = 0;
    long brokenPackets_ = 0;
};

} // namespace sonmere
