#pragma once

#include <atomic>
#include <string>

struct AVFormatContext;
struct AVPacket;
struct AVStream;

namespace sonmere {

// An input file opened with libavformat, reduced to its first audio stream:
// every other stream is discarded by the demuxer. Only plain files are opened
// (no network or other protocols, whatever the path looks like), and a cancel
// flag, when given, interrupts blocking reads.
class MediaInput
{
public:
    explicit MediaInput(const std::atomic<bool> *cancel = nullptr);
    ~MediaInput();
    MediaInput(const MediaInput &) = delete;
    MediaInput &operator=(const MediaInput &) = delete;

    // 0, or a negative FFmpeg error code (AVERROR_STREAM_NOT_FOUND when the
    // file holds no audio).
    int open(const std::string &path);

    // Length of the audio in seconds; negative when the file does not tell.
    double durationSeconds() const;

    AVStream *audioStream() const { return stream_; }

    // Next packet of the audio stream: 0, AVERROR_EOF at the end, or an error.
    int readPacket(AVPacket *packet);

private:
    static int interrupted(void *opaque);

    const std::atomic<bool> *cancel_;
    AVFormatContext *format_ = nullptr;
    AVStream *stream_ = nullptr;
};

} // namespace sonmere
