#pragma once
// Encodes interleaved signed 16-bit samples into a new file: one encoder,
// one container. Private to this library; AudioFile and WMAFileWriter are
// its public faces.

#include "FfmpegSupport.h"

#include <QString>
#include <cstdint>
#include <vector>

struct AVAudioFifo;

namespace audiofile::detail {

struct WriterSpec {
    const char *container = nullptr; // FFmpeg muxer name: "wav", "mp3", "ogg", "asf", "mp2"
    const char *encoder = nullptr;   // FFmpeg encoder name: "pcm_s16le", "libmp3lame", ...
    int sampleRate = 0;
    int channels = 0;
    int64_t bitRate = 0;   // bits per second; 0 for encodings without one
    int blockAlign = 0;    // bytes per block of a block encoding (IMA ADPCM), 0 for its default
};

class MediaWriter {
public:
    MediaWriter() = default;
    ~MediaWriter();
    MediaWriter(const MediaWriter &) = delete;
    MediaWriter &operator=(const MediaWriter &) = delete;

    // Creates the file (replacing one of that name) and writes its header.
    // 0 or an AVERROR; on failure nothing is left behind.
    int create(const QString &path, const WriterSpec &spec);
    bool isOpen() const { return m_output != nullptr; }
    int sampleRate() const { return m_spec.sampleRate; }
    int channels() const { return m_spec.channels; }

    // Appends frames of interleaved samples in the writer's channel count.
    int write(const int16_t *samples, int64_t frames);
    // Encodes what is held back, writes the trailer and closes the file.
    int finish();

    int64_t framesWritten() const { return m_framesWritten; }

private:
    int encodeFrames(bool flush);
    int drainPackets();
    void release();

    WriterSpec m_spec;
    QString m_path;
    AVFormatContext *m_output = nullptr;
    AVStream *m_stream = nullptr;
    CodecPtr m_codec;
    ResamplerPtr m_converter;
    AVAudioFifo *m_fifo = nullptr;
    FramePtr m_frame;
    PacketPtr m_packet;
    int64_t m_framesWritten = 0;
    int64_t m_nextPts = 0;
    bool m_headerWritten = false;
};

} // namespace audiofile::detail
