#include "FfmpegSupport.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace audiofile::detail {

namespace {

// Less than a WAV reader's packet: probing ends with the first.
constexpr int64_t kProbedPcmBytes = 32;

} // namespace

void quietenLogging()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Only when nobody in the process chose a level of their own.
        if (av_log_get_level() == AV_LOG_INFO)
            av_log_set_level(AV_LOG_FATAL);
    });
}

void boundAllocations()
{
    // A chunk that claims gigabytes (a WAV's LIST chunk of 2 GB in a file of
    // 170 bytes) would otherwise be allocated whole while the file is opened.
    // The bound is the process's: set once.
    static std::once_flag once;
    std::call_once(once, [] { av_max_alloc(kLargestAllocation); });
}

QString errorText(int averror)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(averror, text, sizeof text);
    return QString::fromUtf8(text);
}

AudioFileError errorNumberOfErrno(int error)
{
    return errorNumberOfSystemError(error);
}

AudioFileError errorNumberOf(int averror)
{
    if (averror >= 0)
        return afeNone;
    if (averror == AVERROR_INVALIDDATA || averror == AVERROR_DECODER_NOT_FOUND || averror == AVERROR_DEMUXER_NOT_FOUND
        || averror == AVERROR_STREAM_NOT_FOUND || averror == AVERROR_ENCODER_NOT_FOUND
        || averror == AVERROR_MUXER_NOT_FOUND || averror == AVERROR_PATCHWELCOME)
        return afeInvalidFileFormat;
    if (averror == AVERROR_EOF)
        return afeDeviceIO;
    // AVERROR(e) is -e for the system's errors.
    if (averror > -4096)
        return errorNumberOfErrno(-averror);
    return afePathFileAccess;
}

QByteArray encodedPath(const QString &path)
{
    return QFile::encodeName(path);
}

int openInput(const QString &path, bool analyse, OpenedInput &input)
{
    quietenLogging();
    boundAllocations();
    input = OpenedInput();
    AVFormatContext *raw = nullptr;
    const QByteArray name = encodedPath(path);
    int rc = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
    if (rc < 0)
        return rc;
    input.context.reset(raw);
    // The WAV reader has the content of a 16-bit PCM stream probed for other
    // audio dressed as PCM over its first 32 packets, every format's probe
    // again at each doubling of the data: far more than opening the rest of
    // a short file costs. The first packet is probed; the header tells the
    // rest.
    if (std::strcmp(raw->iformat->name, "wav") == 0 && raw->nb_streams == 1 &&
        raw->streams[0]->codecpar->codec_id == AV_CODEC_ID_PCM_S16LE)
        raw->probesize = kProbedPcmBytes;
    if (analyse) {
        rc = avformat_find_stream_info(raw, nullptr);
        if (rc < 0)
            return rc;
    }
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index >= 0)
        input.stream = raw->streams[index];
    input.fileSize = raw->pb ? avio_size(raw->pb) : -1;
    return 0;
}

bool isMpegAudioCodec(AVCodecID id)
{
    return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3;
}

bool isWindowsMediaCodec(AVCodecID id)
{
    return id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2 || id == AV_CODEC_ID_WMAPRO
           || id == AV_CODEC_ID_WMALOSSLESS || id == AV_CODEC_ID_WMAVOICE;
}

ContainerKind containerKindOf(const OpenedInput &input)
{
    if (!input.context || !input.stream)
        return ckOther;
    const char *name = input.context->iformat ? input.context->iformat->name : "";
    const AVCodecID codec = input.stream->codecpar->codec_id;
    if (std::strcmp(name, "wav") == 0) {
        if (codec == AV_CODEC_ID_MP3)
            return ckWaveMpeg3;
        if (codec == AV_CODEC_ID_MP1 || codec == AV_CODEC_ID_MP2)
            return ckWaveMpeg12;
        return ckWave;
    }
    if (std::strcmp(name, "mp3") == 0 && isMpegAudioCodec(codec))
        return ckMpegAudio;
    if (std::strcmp(name, "ogg") == 0)
        return ckOgg;
    if (std::strcmp(name, "asf") == 0 && isWindowsMediaCodec(codec))
        return ckWindowsMedia;
    return ckOther;
}

int16_t waveFormatTagOf(const AVCodecParameters *par)
{
    if (!par)
        return 0;
    const AVCodecTag *const tables[] = {avformat_get_riff_audio_tags(), nullptr};
    unsigned int tag = par->codec_tag;
    if (tag == 0 || tag > 0xFFFF)
        tag = av_codec_get_tag(tables, par->codec_id);
    // PCM wider than 16 bits is WAVE_FORMAT_PCM too; FFmpeg keeps the
    // extensible tag for some of them.
    if (tag == 0xFFFE)
        tag = par->codec_id == AV_CODEC_ID_PCM_F32LE || par->codec_id == AV_CODEC_ID_PCM_F64LE ? 3 : 1;
    return static_cast<int16_t>(tag);
}

namespace {

uint32_t le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

} // namespace

namespace {

// The frames of `bytes` of a WAV file's data chunk.
int64_t waveFramesOf(int64_t bytes, const AVCodecParameters *par)
{
    if (bytes <= 0)
        return 0;
    const int blockFrames = av_get_audio_frame_duration2(const_cast<AVCodecParameters *>(par), par->block_align);
    if (blockFrames <= 0)
        return -1;
    int64_t frames = bytes / par->block_align * blockFrames;
    const int rest = static_cast<int>(bytes % par->block_align);
    // A part block counts only for encodings whose frames stand alone.
    const int bits = av_get_bits_per_sample(par->codec_id);
    if (rest > 0 && bits > 0 && par->ch_layout.nb_channels > 0)
        frames += int64_t(rest) * 8 / (int64_t(bits) * par->ch_layout.nb_channels);
    return frames;
}

// The data chunk of a WAV file: the size its header declares (-1 for a
// writer that never finished its header) and the bytes the file holds after
// the chunk's start. False when the file is no plain RIFF WAVE file.
bool waveDataChunk(const QString &path, int64_t *declared, int64_t *held)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const int64_t fileSize = file.size();
    char header[12];
    if (file.read(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
        return false;
    int64_t pos = 12;
    for (;;) {
        char chunk[8];
        if (!file.seek(pos) || file.read(chunk, 8) != 8)
            return false;
        const uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // A size of 0 or all ones is what a writer leaves that never
            // finished its header: the data runs to the end of the file.
            *declared = size != 0 && size != 0xFFFFFFFFu ? int64_t(size) : -1;
            *held = fileSize - (pos + 8);
            return true;
        }
        pos += 8 + int64_t(size) + (size & 1);
    }
}

// The frames of a WAV file's data chunk: what its header declares, or
// that cut to what the file holds.
int64_t waveFrames(const QString &path, const AVCodecParameters *par, bool asDeclared)
{
    if (!par || par->block_align <= 0)
        return -1;
    int64_t declared = -1;
    int64_t held = 0;
    if (!waveDataChunk(path, &declared, &held))
        return -1;
    return waveFramesOf(declared < 0 ? held : asDeclared ? declared : std::min(declared, held), par);
}

} // namespace

int64_t waveFramesAvailable(const QString &path, const AVCodecParameters *par)
{
    return waveFrames(path, par, false);
}

int64_t waveFramesDeclared(const QString &path, const AVCodecParameters *par)
{
    return waveFrames(path, par, true);
}

int64_t mp3TaggedFrames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Past an ID3v2 tag (its size is four 7-bit bytes).
    int64_t start = 0;
    QByteArray head = file.read(10);
    if (head.size() == 10 && head.startsWith("ID3")) {
        const auto *u = reinterpret_cast<const unsigned char *>(head.constData());
        start = 10 + (int64_t(u[6] & 0x7F) << 21 | int64_t(u[7] & 0x7F) << 14 | int64_t(u[8] & 0x7F) << 7 | (u[9] & 0x7F));
        if (u[5] & 0x10)
            start += 10;
    }
    if (!file.seek(start))
        return -1;
    const QByteArray frame = file.read(2048);
    const auto *b = reinterpret_cast<const unsigned char *>(frame.constData());
    if (frame.size() < 200 || b[0] != 0xFF || (b[1] & 0xE0) != 0xE0 || ((b[1] >> 1) & 3) != 1)
        return -1; // not a layer 3 frame header
    const bool mpeg1 = ((b[1] >> 3) & 3) == 3;
    const bool mono = ((b[3] >> 6) & 3) == 3;
    const int sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    const int at = 4 + ((b[1] & 1) ? 0 : 2) + sideInfo;
    if (std::memcmp(b + at, "Xing", 4) != 0 && std::memcmp(b + at, "Info", 4) != 0)
        return -1;
    const uint32_t flags = uint32_t(b[at + 4]) << 24 | uint32_t(b[at + 5]) << 16 | uint32_t(b[at + 6]) << 8 | b[at + 7];
    if (!(flags & 1))
        return -1;
    int p = at + 8;
    const int64_t frames = int64_t(b[p]) << 24 | int64_t(b[p + 1]) << 16 | int64_t(b[p + 2]) << 8 | b[p + 3];
    p += 4;
    if (flags & 2)
        p += 4;
    if (flags & 4)
        p += 100;
    if (flags & 8)
        p += 4;
    if (p + 24 > frame.size())
        return -1;
    if (std::memcmp(b + p, "LAME", 4) != 0 && std::memcmp(b + p, "Lavf", 4) != 0 && std::memcmp(b + p, "Lavc", 4) != 0)
        return -1;
    const int delay = b[p + 21] << 4 | b[p + 22] >> 4;
    const int padding = (b[p + 22] & 0x0F) << 8 | b[p + 23];
    const int64_t total = frames * (mpeg1 ? 1152 : 576) - delay - padding;
    return total >= 0 ? total : -1;
}

int64_t statedLength(const OpenedInput &input, const QString &path)
{
    if (!input.context || !input.stream || input.stream->codecpar->sample_rate <= 0)
        return 0;
    const AVStream *stream = input.stream;
    const AVRational frames{1, stream->codecpar->sample_rate};
    const ContainerKind kind = containerKindOf(input);
    if (kind == ckWave) {
        const int64_t available = waveFramesAvailable(path, stream->codecpar);
        if (available >= 0)
            return available;
    }
    if (kind == ckMpegAudio && stream->codecpar->codec_id == AV_CODEC_ID_MP3) {
        const int64_t tagged = mp3TaggedFrames(path);
        if (tagged >= 0)
            return tagged;
    }
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        return av_rescale_q(stream->duration, stream->time_base, frames);
    if (input.context->duration > 0 && input.context->duration != AV_NOPTS_VALUE)
        return av_rescale_q(input.context->duration, AVRational{1, AV_TIME_BASE}, frames);
    return 0;
}

} // namespace audiofile::detail
