/*
 * Wraps FFmpeg's resampler to change the rate and channel count of interleaved 16-bit audio.
 * SetInput and SetOutput only store numbers; Open builds the resampler context from them, and the
 * presence of that context is what IsOpen and run test. Convert and Flush both go through run,
 * which returns nothing without a context. Open and the destructor call Close, so at most one
 * context exists per object.
 */
#include "SampleFormatConverter.h"

#include "AudioFileErrors.h"
#include "FfmpegSupport.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace audiofile {

using namespace detail;

namespace {

constexpr int kChunkFrames = 4096;

} // namespace

SampleFormatConverter::SampleFormatConverter() = default;

SampleFormatConverter::~SampleFormatConverter()
{
    Close();
}

// Takes effect at the next Open. run also uses m_inChannels to step through the samples, so the
// count must not change while a context is open.
void SampleFormatConverter::SetInput(int32_t sampleRate, int16_t channels)
{
    m_inRate = sampleRate;
    m_inChannels = channels;
}

void SampleFormatConverter::SetOutput(int32_t sampleRate, int16_t channels, int16_t bitsPerSample)
{
    m_outRate = sampleRate;
    m_outChannels = channels;
    m_outBits = bitsPerSample;
}

int32_t SampleFormatConverter::Open()
{
    int32_t result = 0;
    return Open(1, result);
}

int32_t SampleFormatConverter::Open(int32_t, int32_t &result)
{
    Close();
    if (m_inRate <= 0 || m_outRate <= 0 || m_inChannels <= 0 || m_outChannels <= 0 || m_outBits != 16) {
        m_lastError = QStringLiteral("The converter cannot take %1 Hz, %2 channels to %3 Hz, %4 channels, %5 bits")
                          .arg(m_inRate)
                          .arg(m_inChannels)
                          .arg(m_outRate)
                          .arg(m_outChannels)
                          .arg(m_outBits);
        return result = afeInvalidArgument;
    }
    AVChannelLayout in{}, out{};
    av_channel_layout_default(&in, m_inChannels);
    av_channel_layout_default(&out, m_outChannels);
    int rc = swr_alloc_set_opts2(&m_swr, &out, AV_SAMPLE_FMT_S16, m_outRate, &in, AV_SAMPLE_FMT_S16, m_inRate, 0,
                                 nullptr);
    if (rc >= 0 && m_inChannels != m_outChannels && (m_inChannels <= 2 && m_outChannels <= 2)) {
        // Mono to stereo copies the channel; stereo to mono takes the average,
        // so neither gets louder or quieter.
        const double toStereo[2] = {1.0, 1.0};
        const double toMono[2] = {0.5, 0.5};
        // The matrix has to be set before swr_init. The last argument is the number of inputs per
        // output row: 1 for mono input, 2 for stereo.
        rc = swr_set_matrix(m_swr, m_inChannels == 1 ? toStereo : toMono, m_inChannels == 1 ? 1 : 2);
    }
    if (rc >= 0)
        rc = swr_init(m_swr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (rc < 0) {
        m_lastError = errorText(rc);
        // Also sets the pointer to null; otherwise IsOpen would report true after a failed Open.
        swr_free(&m_swr);
        return result = afeInvalidArgument;
    }
    return result = afeNone;
}

std::vector<int16_t> SampleFormatConverter::run(const int16_t *samples, int frames)
{
    std::vector<int16_t> out;
    if (!m_swr)
        return out;
    // An upper bound that includes what earlier calls left in the resampler; the vector is cut to
    // the real count at the end.
    const int capacity = swr_get_out_samples(m_swr, frames);
    if (capacity <= 0)
        return out;
    out.resize(size_t(capacity) * size_t(m_outChannels));
    // A few thousand frames at a time: the resampler's own buffers grow to
    // the size of what it is given, so a minute of speech in one piece would
    // have it allocate (and the system map) megabytes, and work outside the
    // processor's cache.
    int done = 0;
    int taken = 0;
    // The body runs at least once, which Flush needs: with null samples, one swr_convert call
    // drains the resampler. With 10000 frames the chunks are 4096, 4096 and 1808.
    do {
        const int chunk = samples ? std::min(frames - taken, kChunkFrames) : 0;
        uint8_t *outPlanes[1] = {reinterpret_cast<uint8_t *>(out.data() + size_t(done) * size_t(m_outChannels))};
        const uint8_t *inPlanes[1] = {
            reinterpret_cast<const uint8_t *>(samples ? samples + size_t(taken) * size_t(m_inChannels) : nullptr)};
        const int converted = swr_convert(m_swr, outPlanes, capacity - done, samples ? inPlanes : nullptr, chunk);
        if (converted < 0) {
            m_lastError = errorText(converted);
            break;
        }
        done += converted;
        taken += chunk;
    } while (samples && taken < frames);
    out.resize(size_t(done) * size_t(m_outChannels));
    return out;
}

std::vector<int16_t> SampleFormatConverter::Convert(const std::vector<int16_t> &samples)
{
    // Counts whole frames: five stereo samples give two frames and the fifth is left out. The max
    // keeps a channel count of zero from dividing.
    const int frames = static_cast<int>(samples.size() / size_t(std::max<int16_t>(m_inChannels, 1)));
    if (frames <= 0)
        return {};
    return run(samples.data(), frames);
}

std::vector<int16_t> SampleFormatConverter::Flush()
{
    return run(nullptr, 0);
}

void SampleFormatConverter::Close()
{
    if (m_swr)
        swr_free(&m_swr);
}

} // namespace audiofile
