#pragma once
// What the audio file objects share of FFmpeg: owning pointers, error texts
// and numbers, opening an input and telling what kind of container it is.
// Private to this library.

#include "AudioFileErrors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <QString>
#include <memory>

namespace audiofile::detail {

struct InputCloser {
    void operator()(AVFormatContext *c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
    void operator()(AVFrame *f) const { av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket *p) const { av_packet_free(&p); }
};
struct ResamplerFreer {
    void operator()(SwrContext *s) const { swr_free(&s); }
};
using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFreer>;

// Keeps FFmpeg's own messages about odd files off the console: this layer
// reports every failure itself. Called before the first use; leaves a level
// someone else in the process chose.
void quietenLogging();

// The most FFmpeg may allocate at once in this process (a picture in a tag,
// a packet, a chunk's contents): far above what an audio file needs, far
// below what a damaged file's chunk sizes can claim.
inline constexpr size_t kLargestAllocation = size_t(64) << 20;
// Sets that bound; called before a file is opened.
void boundAllocations();

QString errorText(int averror);
// The run time's number closest to an FFmpeg or errno failure.
AudioFileError errorNumberOf(int averror);
// The number for a failure of the system call that just failed (errno).
AudioFileError errorNumberOfErrno(int error);

QByteArray encodedPath(const QString &path);

// What holds the audio, by content (never by the file's name). The numbers are
// the probe's ContainerType.
enum ContainerKind : int16_t {
    ckOther = 0,        // not a container this layer knows (or not recognised)
    ckWave = 1,         // RIFF WAVE holding PCM, ADPCM or another wave encoding
    ckMpegAudio = 2,    // an MPEG audio stream (layer 1, 2 or 3), tags allowed
    ckOgg = 3,          // Ogg
    ckWaveMpeg3 = 4,    // RIFF WAVE holding MPEG layer 3
    ckWaveMpeg12 = 5,   // RIFF WAVE holding MPEG layer 1 or 2
    ckWindowsMedia = 6, // ASF holding Windows Media Audio
};

// An open input with its best audio stream.
struct OpenedInput {
    InputPtr context;
    AVStream *stream = nullptr; // null when the file holds no audio stream
    int64_t fileSize = -1;
};

// Opens the file and finds its audio stream; `analyse` also reads the start
// of the stream for what the headers leave out. 0 or an AVERROR.
int openInput(const QString &path, bool analyse, OpenedInput &input);

ContainerKind containerKindOf(const OpenedInput &input);
bool isMpegAudioCodec(AVCodecID id);
bool isWindowsMediaCodec(AVCodecID id);

// The wave format tag an encoding has in a RIFF WAVE file (0 when none).
int16_t waveFormatTagOf(const AVCodecParameters *par);

// The audio frames the data chunk of a WAV file really holds: its declared
// size cut to what the file has (a file cut short while recording still
// reads up to its end). -1 when the file is not a plain RIFF WAVE file.
int64_t waveFramesAvailable(const QString &path, const AVCodecParameters *par);
// The audio frames the data chunk's header declares, whatever the file
// holds (what it holds when the header declares no size). -1 when the file
// is not a plain RIFF WAVE file.
int64_t waveFramesDeclared(const QString &path, const AVCodecParameters *par);

// The frames an MP3 file decodes to, from the LAME tag of its first frame:
// the frame count less the encoder's delay and padding. -1 without one.
int64_t mp3TaggedFrames(const QString &path);

// The length of the audio stream in frames as the file states it: for a WAV
// file what its data chunk really holds, elsewhere the stream's or the
// container's duration; 0 when the file states none.
int64_t statedLength(const OpenedInput &input, const QString &path);

} // namespace audiofile::detail
