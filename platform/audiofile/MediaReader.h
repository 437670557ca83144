#pragma once
// Decodes the audio of a file into interleaved signed 16-bit samples at the
// file's own rate and channel count, with sample-exact seeking. Private to
// this library; AudioFile is its public face.

#include "FfmpegSupport.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace audiofile::detail {

class MediaReader {
public:
    MediaReader() = default;
    ~MediaReader();
    MediaReader(const MediaReader &) = delete;
    MediaReader &operator=(const MediaReader &) = delete;

    // 0 or an AVERROR; a file without a decodable audio stream is
    // AVERROR_INVALIDDATA.
    int open(const QString &path);
    void close();
    bool isOpen() const { return m_input.context != nullptr; }

    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    ContainerKind container() const { return m_container; }
    const AVCodecParameters *codecParameters() const;
    // The length in frames as the file states it (for a WAV file, what its
    // data chunk really holds); 0 when the file states none.
    int64_t statedLength() const { return m_length; }
    // Counts the frames by decoding the whole file, then goes back to where
    // it was. -1 when decoding fails.
    int64_t countFrames();

    // Up to `frames` frames appended to `out`; the number read, 0 at the end,
    // or an AVERROR.
    int read(int64_t frames, std::vector<int16_t> &out);
    // The frame the next read starts at.
    int64_t position() const { return m_position; }
    // 0, or an AVERROR. A frame past the end leaves the reader at the end.
    int seek(int64_t frame);

private:
    int openDecoder();
    // Decodes the next frames into the buffer; 0, AVERROR_EOF at the end, or
    // another AVERROR.
    int decodeMore();
    int skip(int64_t frames);
    int reopen();
    // Sets up the resampler for a frame's layout, rate and sample format; a
    // stream may change them part-way (a stereo jingle cut onto a mono
    // voice), and what the old set-up still holds is handed out first.
    int followFrameFormat(const AVFrame *frame);
    // Converts input samples (none: drains) into the buffer.
    int resampleIntoBuffer(const uint8_t **input, int samples);

    QString m_path;
    OpenedInput m_input;
    CodecPtr m_codec;
    ResamplerPtr m_resampler;
    AVChannelLayout m_resamplerLayout{};
    int m_resamplerRate = 0;
    int m_resamplerFormat = -1;
    PacketPtr m_packet;
    FramePtr m_frame;
    ContainerKind m_container = ckOther;
    int m_rate = 0;
    int m_channels = 0;
    int64_t m_length = 0;
    int64_t m_position = 0;
    bool m_draining = false;
    bool m_ended = false;
    // Decoded samples not yet handed out, interleaved; m_bufferStart is the
    // frame of the first of them, -1 while not known after a seek.
    std::vector<int16_t> m_buffer;
    size_t m_bufferRead = 0;
    int64_t m_lastFrameStart = -1;
};

} // namespace audiofile::detail
