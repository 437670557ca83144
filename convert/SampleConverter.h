#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

struct AVFrame;
struct SwrContext;

namespace sonmere {

// Turns decoded frames of any layout, rate and sample format into interleaved
// PCM of one fixed format (unsigned 8-bit or signed 16-bit, mono or stereo)
// with libswresample. Follows a change of the input's format mid-stream.
// Input below 1000 or above 768000 samples a second is refused
// (AVERROR_INVALIDDATA).
class SampleConverter
{
public:
    SampleConverter(int sampleRate, int bitsPerSample, int channels);
    ~SampleConverter();
    SampleConverter(const SampleConverter &) = delete;
    SampleConverter &operator=(const SampleConverter &) = delete;

    // Converts one frame; out receives the resulting bytes (possibly none).
    // 0, or a negative FFmpeg error code.
    int convert(const AVFrame *frame, std::vector<std::uint8_t> &out);

    // Hands out what the resampler still holds at the end of the input.
    int drain(std::vector<std::uint8_t> &out);

private:
    int configure(const AVFrame *frame, std::vector<std::uint8_t> &out);
    int run(const std::uint8_t *const *input, int inputSamples, std::vector<std::uint8_t> &out);

    int outRate_;
    AVSampleFormat outFormat_;
    AVChannelLayout outLayout_{};
    int bytesPerFrame_;

    SwrContext *swr_ = nullptr;
    int inRate_ = 0;
    AVSampleFormat inFormat_ = AV_SAMPLE_FMT_NONE;
    AVChannelLayout inLayout_{};
};

} // namespace sonmere
