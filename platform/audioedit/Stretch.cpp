#include "Stretch.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audioedit::effects {

namespace {

constexpr int64_t kProgressFrames = 16384;

QString refuseRatio(double percent)
{
    if (!(percent > 0) || !std::isfinite(percent))
        return QStringLiteral("A speed of %1 percent cannot be applied").arg(percent);
    return {};
}

// A windowed-sinc kernel looked up in a table: `zeros` zero crossings
// either side at the cutoff, sampled `kSteps` times a frame.
class Kernel {
public:
    static constexpr int kSteps = 256;

    Kernel(int zeros, double cutoff)
        : m_cutoff(cutoff)
        , m_half(double(zeros) / cutoff)
    {
        const size_t size = size_t(std::ceil(m_half * kSteps)) + 2;
        m_table.resize(size);
        for (size_t i = 0; i < size; ++i) {
            const double t = double(i) / kSteps;
            const double x = std::numbers::pi * cutoff * t;
            const double sinc = x == 0 ? 1.0 : std::sin(x) / x;
            const double u = std::min(1.0, t / m_half);
            // Blackman window.
            const double window =
                0.42 + 0.5 * std::cos(std::numbers::pi * u) + 0.08 * std::cos(2 * std::numbers::pi * u);
            m_table[i] = float(cutoff * sinc * window);
        }
    }

    double half() const { return m_half; }
    float operator()(double t) const
    {
        const double p = std::fabs(t) * kSteps;
        const size_t i = size_t(p);
        if (i + 1 >= m_table.size())
            return 0;
        const float f = float(p - double(i));
        return m_table[i] + (m_table[i + 1] - m_table[i]) * f;
    }

private:
    double m_cutoff;
    double m_half;
    std::vector<float> m_table;
};

RubberBand::RubberBandStretcher::Options stretcherOptions(int quality)
{
    using S = RubberBand::RubberBandStretcher;
    S::Options options = S::OptionProcessOffline | S::OptionChannelsTogether;
    if (quality >= 3)
        return options | S::OptionEngineFiner;
    if (quality == 2)
        return options | S::OptionEngineFaster | S::OptionTransientsMixed;
    return options | S::OptionEngineFaster | S::OptionTransientsCrisp | S::OptionWindowShort;
}

// Runs the time stretcher over the audio offline (a study pass, then the
// processing pass), the result cut or padded to the expected length.
QString stretch(FloatAudio &audio, double timeRatio, double pitchScale, int quality, const TransformProgress &progress)
{
    const size_t channels = audio.channels.size();
    const int64_t frames = audio.frames();
    if (channels == 0 || frames == 0)
        return {};
    const int64_t expected = std::llround(double(frames) * timeRatio);
    RubberBand::RubberBandStretcher stretcher(size_t(audio.rate), channels, stretcherOptions(quality), timeRatio,
                                              pitchScale);
    constexpr size_t kBlock = 4096;
    stretcher.setExpectedInputDuration(size_t(frames));
    stretcher.setMaxProcessSize(kBlock);
    std::vector<const float *> in(channels);
    for (int64_t at = 0; at < frames; at += int64_t(kBlock)) {
        const size_t n = size_t(std::min<int64_t>(int64_t(kBlock), frames - at));
        for (size_t c = 0; c < channels; ++c)
            in[c] = audio.channels[c].data() + at;
        stretcher.study(in.data(), n, at + int64_t(n) >= frames);
    }
    std::vector<std::vector<float>> out(channels);
    std::vector<std::vector<float>> block(channels, std::vector<float>(kBlock));
    std::vector<float *> blockPointers(channels);
    auto collect = [&] {
        for (int available = stretcher.available(); available > 0; available = stretcher.available()) {
            const size_t n = std::min(size_t(available), kBlock);
            for (size_t c = 0; c < channels; ++c)
                blockPointers[c] = block[c].data();
            const size_t got = stretcher.retrieve(blockPointers.data(), n);
            for (size_t c = 0; c < channels; ++c)
                out[c].insert(out[c].end(), block[c].begin(), block[c].begin() + int64_t(got));
        }
    };
    for (int64_t at = 0; at < frames; at += int64_t(kBlock)) {
        const size_t n = size_t(std::min<int64_t>(int64_t(kBlock), frames - at));
        for (size_t c = 0; c < channels; ++c)
            in[c] = audio.channels[c].data() + at;
        stretcher.process(in.data(), n, at + int64_t(n) >= frames);
        collect();
        if (!progress(double(at + int64_t(n)) / double(frames)))
            return cancelledMessage();
    }
    collect();
    for (size_t c = 0; c < channels; ++c) {
        out[c].resize(size_t(expected), 0.0f);
        audio.channels[c] = std::move(out[c]);
    }
    return {};
}

} // namespace

QString changeSpeed(FloatAudio &audio, double percent, int quality, const TransformProgress &progress)
{
    if (QString refused = refuseRatio(percent); !refused.isEmpty())
        return refused;
    const double step = percent / 100.0; // input frames per output frame
    const int64_t frames = audio.frames();
    const int64_t length = std::llround(double(frames) / step);
    // Faster playing would fold the top of the spectrum back: the cutoff
    // follows the new rate down.
    const Kernel kernel(4 << (std::clamp(quality, 1, 3) - 1), std::min(1.0, 1.0 / step));
    const int64_t reach = int64_t(std::ceil(kernel.half()));
    const double shares = double(audio.channels.size()) * double(std::max<int64_t>(1, length));
    for (size_t c = 0; c < audio.channels.size(); ++c) {
        std::vector<float> &channel = audio.channels[c];
        std::vector<float> out(size_t(std::max<int64_t>(0, length)));
        for (int64_t j = 0; j < length; ++j) {
            const double centre = double(j) * step;
            const int64_t middle = int64_t(std::floor(centre));
            double sum = 0;
            double weights = 0;
            for (int64_t i = std::max<int64_t>(0, middle - reach + 1); i <= std::min(frames - 1, middle + reach); ++i) {
                const double w = kernel(centre - double(i));
                sum += w * channel[size_t(i)];
                weights += w;
            }
            // Normalised, so a steady level stays steady near the edges too.
            out[size_t(j)] = weights != 0 ? float(sum / weights) : 0.0f;
            if (j % kProgressFrames == 0 && !progress((double(c) * double(length) + double(j)) / shares))
                return cancelledMessage();
        }
        channel = std::move(out);
    }
    return {};
}

QString changeTempo(FloatAudio &audio, double percent, int quality, const TransformProgress &progress)
{
    if (QString refused = refuseRatio(percent); !refused.isEmpty())
        return refused;
    return stretch(audio, 100.0 / percent, 1.0, quality, progress);
}

QString changePitch(FloatAudio &audio, double semitones, int quality, const TransformProgress &progress)
{
    if (!std::isfinite(semitones))
        return QStringLiteral("The pitch cannot be moved by %1 semitones").arg(semitones);
    return stretch(audio, 1.0, std::pow(2.0, semitones / 12.0), quality, progress);
}

void reverse(FloatAudio &audio)
{
    for (auto &channel : audio.channels)
        std::reverse(channel.begin(), channel.end());
}

} // namespace audioedit::effects
