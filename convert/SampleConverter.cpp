#include "SampleConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace sonmere {

namespace {

// No recording is made at fewer or more samples a second. A header claiming
// fewer (1 Hz, say) would have each sample become thousands at the output
// rate, output without bound for the size of the file; one claiming far more
// (hundreds of megahertz) would have the resampler build a filter of
// thousands of millions of taps before the first sample.
constexpr int kLowestInputRate = 1000;
constexpr int kHighestInputRate = 768000;

} // namespace

SampleConverter::SampleConverter(int sampleRate, int bitsPerSample, int channels)
    : outRate_(sampleRate),
      outFormat_(bitsPerSample == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16),
      bytesPerFrame_(channels * bitsPerSample / 8)
{
    av_channel_layout_default(&outLayout_, channels);
}

SampleConverter::~SampleConverter()
{
    swr_free(&swr_);
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_uninit(&outLayout_);
}

int SampleConverter::convert(const AVFrame *frame, std::vector<std::uint8_t> &out)
{
    out.clear();
    int result = configure(frame, out);
    if (result < 0)
        return result;
    return run(frame->extended_data, frame->nb_samples, out);
}

int SampleConverter::drain(std::vector<std::uint8_t> &out)
{
    out.clear();
    return swr_ ? run(nullptr, 0, out) : 0;
}

int SampleConverter::configure(const AVFrame *frame, std::vector<std::uint8_t> &out)
{
    AVChannelLayout layout{};
    int result = 0;
    if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
        av_channel_layout_default(&layout, frame->ch_layout.nb_channels > 0 ? frame->ch_layout.nb_channels : 1);
    else
        result = av_channel_layout_copy(&layout, &frame->ch_layout);
    if (result < 0)
        return result;

    if (frame->sample_rate < kLowestInputRate || frame->sample_rate > kHighestInputRate) {
        av_channel_layout_uninit(&layout);
        return AVERROR_INVALIDDATA;
    }
    const auto format = static_cast<AVSampleFormat>(frame->format);
    if (swr_ && frame->sample_rate == inRate_ && format == inFormat_
        && av_channel_layout_compare(&layout, &inLayout_) == 0) {
        av_channel_layout_uninit(&layout);
        return 0;
    }

    // The input changed its format: hand out what the old setup still holds.
    if (swr_ && (result = run(nullptr, 0, out)) < 0) {
        av_channel_layout_uninit(&layout);
        return result;
    }
    swr_free(&swr_);
    av_channel_layout_uninit(&inLayout_);
    inLayout_ = layout; // takes over the copy
    inRate_ = frame->sample_rate;
    inFormat_ = format;

    result = swr_alloc_set_opts2(&swr_, &outLayout_, outFormat_, outRate_, &inLayout_, inFormat_, inRate_, 0,
                                 nullptr);
    if (result < 0)
        return result;
    if (inLayout_.nb_channels == 1 && outLayout_.nb_channels == 2) {
        // A mono source goes to both channels at its own level.
        const double toBoth[2] = {1.0, 1.0};
        if ((result = swr_set_matrix(swr_, toBoth, 1)) < 0)
            return result;
    }
    return swr_init(swr_);
}

int SampleConverter::run(const std::uint8_t *const *input, int inputSamples, std::vector<std::uint8_t> &out)
{
    const int room = swr_get_out_samples(swr_, inputSamples);
    if (room < 0)
        return room;
    if (room == 0 && !input)
        return 0;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(room) * static_cast<std::size_t>(bytesPerFrame_));
    std::uint8_t *target = out.data() + start;
    const int produced = swr_convert(swr_, &target, room, const_cast<const std::uint8_t **>(input), inputSamples);
    if (produced < 0) {
        out.resize(start);
        return produced;
    }
    out.resize(start + static_cast<std::size_t>(produced) * static_cast<std::size_t>(bytesPerFrame_));
    return 0;
}

} // namespace sonmere
